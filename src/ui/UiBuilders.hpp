#pragma once
// Builders of the generic pieces of the game's "UI" scene, made in code, piece by
// piece: the UI root (overlay canvas and the UI manager at the centre of the screen),
// a full-screen view element, the loading curtain, the navigation bar, the settings popup and the
// launch canvas of the first scene. Scene builders call these; each returns the component the
// caller wires further. Each piece is built with its root inactive and switched on once every
// reference is set, so the components wake with their fields in place.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"

class CircularTransition;
namespace engine {
class Button;
class Text;
}  // namespace engine
namespace Game {
class LoadingCanvas;
}
namespace Pelmar::Features::MainMenu {
class SettingsPopup;
}
namespace Pelmar::Common::View {
class LoadingView;
class TabBarView;
}  // namespace Pelmar::Common::View
namespace Pelmar::UISystem {
class UIManager;
class UIScreen;
namespace Transitions {
class UITransition;
}
namespace Navigation {
class NavigationBar;
}
}  // namespace Pelmar::UISystem

namespace Pelmar::UISystem::Builders {

struct UiRoot {
    engine::Canvas* canvas = nullptr;  // the overlay canvas every view sits under
    UIManager* manager = nullptr;      // on its own object at the screen's centre
};

// The overlay canvas (reference height 1920) and the UI manager.
UiRoot BuildUiRoot(engine::Engine& engine);

// A full-screen element under `parent` with its own canvas and canvas group, ready for a view
// component (AddComponent<T>() on the returned object).
engine::GameObject& CreateViewObject(engine::Engine& engine, const std::string& name,
                                     engine::Transform* parent);

// Small pieces every screen builder uses. An element: a rect of `size` at `position` from the
// parent's centre. A label sized to its text; with a translation key it shows the key's text in
// the player's language. A button with an image and, when given, a caption label.
engine::GameObject& CreateElement(engine::Engine& engine, const std::string& name, engine::Transform* parent,
                                  engine::Vec2 size, engine::Vec2 position = {0, 0});
engine::Text& CreateLabel(engine::Engine& engine, const std::string& name, engine::Transform* parent,
                          std::string text, int fontSize = 48, std::string_view key = {});
engine::Button& CreateButton(engine::Engine& engine, const std::string& name, engine::Transform* parent,
                             engine::Vec2 size, engine::Vec2 position, const std::string& caption,
                             std::string_view key = {});

// The curtain: a full-screen view with the wipe image and its loading transition.
Pelmar::Common::View::LoadingView& BuildLoadingCurtain(engine::Engine& engine, engine::Transform* parent,
                                                       float duration = 0.5f);

// The navigation bar's height, which the menu screens keep clear at the bottom.
inline constexpr float kNavigationBarHeight = 200;

struct NavigationTabSpec {
    std::string name;  // the tab's object is "<name>Tab"
    UIScreen* screen = nullptr;
    bool activateOnStart = false;
    std::string title;  // what the tab shows under its icon while it is active
    std::string_view titleKey;
    std::string icon;  // the tab's sprite
};
// The bottom bar: one tab per spec, left to right, in one toggle group, with the highlight; a
// locked tab shows its icon greyed under a lock.
Navigation::NavigationBar& BuildNavigationBar(engine::Engine& engine, engine::Transform* parent,
                                              const std::vector<NavigationTabSpec>& tabs);

// The settings popup with its four switches, privacy and chat buttons and the popup transition;
// its close button and a tap on the dimmed game around it close it.
Pelmar::Features::MainMenu::SettingsPopup& BuildSettingsPopup(engine::Engine& engine,
                                                              engine::Transform* parent);

// A tab strip under `parent`: one tab per name, left to right, in the strip's toggle group, each
// with its view, selection mark and dot, and one full-size page per tab (a sibling of the row).
// Every toggle starts off; the strip switches the first one on on its first frame.
Pelmar::Common::View::TabBarView& BuildTabStrip(engine::Engine& engine, engine::Transform* parent,
                                                const std::vector<std::string>& tabNames);

// The first scene's canvas: progress slider and version label.
Game::LoadingCanvas& BuildLaunchCanvas(engine::Engine& engine);

}  // namespace Pelmar::UISystem::Builders
