#pragma once
// The developer menu as testers use it at a desktop: F1 opens and closes it over whatever the
// game shows (its own canvas, sorted above every screen and popup). A tab per page the platform's
// developer menu holds, in its order; the open page's entries as rows: a label (its text asked
// again every frame, so a status line follows the game), a button, or a button with a text field
// that starts with the entry's default input. The close button or a tap beside the panel closes it.
//
// The menu reads pages and runs entries through the game services only: it knows no page, so
// every page a game area registers shows here as it is registered.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Engine;
class InputField;
class Text;
}  // namespace engine

namespace Pelmar::UISystem {

class DebugMenuView : public engine::Component {
public:
    // The key that opens and closes the menu (the window's lower-case key name).
    static constexpr const char* OpenKey = "f1";

    DebugMenuView() = default;
    DebugMenuView(const DebugMenuView& o) : Component(o), window(o.window), panel(o.panel), body(o.body) {}

    engine::Ref<engine::GameObject> window;  // shade and panel, shown while open
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> body;    // tabs and rows, built again for each page

    bool IsOpen() const;
    void Open();
    void Close();
    // Shows that page (an unknown title shows the first page).
    void ShowPage(std::string_view title);
    const std::string& Page() const { return m_Page; }

    void VisitRefs(engine::RefVisitor& visit) override;
private:
    void Update() override;
    void Rebuild();
    void Run(const std::string& entry, const engine::InputField* field);

    struct LabelRow {
        std::size_t index;  // the entry's place on the page
        engine::Ref<engine::Text> text;
    };
    std::string m_Page;
    std::vector<std::string> m_Tabs;  // the pages the tabs show; cleared to have them built again
    std::vector<LabelRow> m_Labels;
};

// Builds the menu, closed, on its own canvas of the "UI" scene.
DebugMenuView& BuildDebugMenu(engine::Engine& engine);

}  // namespace Pelmar::UISystem
