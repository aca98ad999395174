/*
 * Builds and runs a tabbed menu whose pages come from the current game services. BuildDebugMenu
 * creates the fixed parts (canvas, shade, panel, close button) once, while Rebuild replaces
 * everything under the panel's body whenever the page or the list of pages changes. Update ties
 * them together: it handles the key, compares the live page titles with m_Tabs to decide on a
 * rebuild, and otherwise refreshes only the label texts. Clicks on rows go through Run, which
 * passes the current page and the entry's title to the services.
 */
#include "ui/DebugMenuView.hpp"

#include <algorithm>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasScaler.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/InputField.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "platform/DebugMenu.hpp"
#include "ui/UiStyle.hpp"

namespace Pelmar::UISystem {

namespace {


// Above every screen, popup and the loading curtain (all under the UI root's canvas), so a
// tester opens it over anything; below the launch screen, which covers the whole start-up.
constexpr int kSortingOrder = 50;
// The layout is measured from the panel's centre with y upwards. The panel reaches 850 above it,
// so tabs 100 high centred at 760 span 710 to 810 and leave 50 free above the first row at 660.
constexpr float kPanelWidth = 980;
constexpr float kPanelHeight = 1700;
constexpr float kRowWidth = 900;
constexpr float kRowGap = 14;
constexpr float kRowHeight = 96;
constexpr float kTabsY = 760;
constexpr float kRowsTop = 660;     // the first row's top edge
constexpr float kRowsBottom = -800;  // the last row's bottom edge at most

// The cast is unchecked, so the object must have a RectTransform, as those made by CreateUiObject
// do here.
engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

// Anchors on opposite corners with a zero size delta make the object fill its parent and follow
// the parent's size.
void Stretch(engine::GameObject& obj) {
    RectOf(obj).SetAnchors({0, 0}, {1, 1});
    RectOf(obj).SetSizeDelta({0, 0});
    RectOf(obj).SetAnchoredPosition({0, 0});
}

}  // namespace

// The window's own active flag is the only record of the open state, so there is no second flag to
// keep in step.
bool DebugMenuView::IsOpen() const {
    return window && window->ActiveSelf();
}

// Each opening rebuilds the body, so pages registered while the menu was closed appear and input
// fields start from their defaults again.
void DebugMenuView::Open() {
    if (!window) return;
    window->SetActive(true);
    Rebuild();
}

void DebugMenuView::Close() {
    if (window) window->SetActive(false);
}

// While closed only the title is stored; the next Open builds that page.
void DebugMenuView::ShowPage(std::string_view title) {
    m_Page = std::string(title);
    if (IsOpen()) Rebuild();
}

void DebugMenuView::VisitRefs(engine::RefVisitor& visit) {
    visit("window", window);
    visit("panel", panel);
    visit("body", body);
}

void DebugMenuView::Update() {
    if (GetEngine().GetInput().GetKeyDown(OpenKey)) {
        if (IsOpen()) Close();
        else Open();
    }
    // The key is handled above this test because it must also work while the menu is closed.
    if (!IsOpen()) return;
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!services) return;
    // A page registered while the menu is open (the race scene's, as it loads) gets its tab.
    if (services->DebugPageTitles() != m_Tabs) {
        // Rebuild also creates the labels with their current texts, so nothing is left to refresh
        // in this frame.
        Rebuild();
        return;
    }
    if (m_Labels.empty()) return;
    const std::vector<platform::DebugEntryView> entries = services->DebugPageEntries(m_Page);
    for (const LabelRow& row : m_Labels) {
        // The page may return fewer entries than when the rows were built, so the stored index is
        // checked before use.
        if (row.index >= entries.size() || !row.text) continue;
        const std::string& text = entries[row.index].text;
        // Unchanged text is left alone; changed text gets its font size fitted again first, as a
        // longer line may no longer fit the row width.
        if (row.text->GetText() == text) continue;
        row.text->SetFontSize(Style::FittingSize(text, Style::Type::Body, kRowWidth));
        row.text->SetText(text);
    }
}

void DebugMenuView::Run(const std::string& entry, const engine::InputField* field) {
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!services) return;
    // A plain button passes no field, and its entry runs with empty input.
    services->RunDebugEntry(m_Page, entry, field ? std::string_view(field->GetText()) : std::string_view());
}

// Replaces the body with a new one for m_Page, taking a fresh list of titles. An unknown or
// outdated m_Page falls back to the first tab.
void DebugMenuView::Rebuild() {
    engine::Engine& e = GetEngine();
    // Cleared before any early return, so Update never refreshes rows of the body being removed.
    m_Labels.clear();
    if (body) {
        // Hidden first, so the old rows stop showing whenever the destruction itself takes effect.
        body->SetActive(false);
        e.Destroy(*body);
    }
    if (!panel) return;
    engine::GameObject& next = engine::CreateUiObject(e, "Body", &panel->GetTransform());
    Stretch(next);
    body = &next;
    engine::Transform* parent = &next.GetTransform();

    platform::IGameServices* services = foundation::CurrentGameServices();
    m_Tabs = services ? services->DebugPageTitles() : std::vector<std::string>();
    // This return also covers missing services, since m_Tabs is then empty; below it, services is
    // not null.
    if (m_Tabs.empty()) {
        Style::Label(e, "Empty", parent, "No pages", Style::Type::Body, Style::Palette::InkSoft, {0, 0}, kRowWidth);
        return;
    }
    if (std::find(m_Tabs.begin(), m_Tabs.end(), m_Page) == m_Tabs.end()) m_Page = m_Tabs.front();

    // The tabs share the heading's width left of the close button.
    const float tabsLeft = -kPanelWidth / 2 + 40, tabsRight = kPanelWidth / 2 - 150, tabGap = 16;
    const float n = static_cast<float>(m_Tabs.size());
    // The tabs have 790 units, from -450 to 340. Two tabs could be 387 wide and are capped at 300;
    // four get (790 - 48) / 4 = 185.5 each.
    const float tabWidth = std::min(300.0f, (tabsRight - tabsLeft - tabGap * (n - 1)) / n);
    for (std::size_t i = 0; i < m_Tabs.size(); ++i) {
        const std::string& title = m_Tabs[i];
        // x is the tab's centre: with four tabs the first is at -450 + 92.75 = -357.25 and the
        // next 201.5 further right.
        const float x = tabsLeft + tabWidth / 2 + static_cast<float>(i) * (tabWidth + tabGap);
        const bool selected = title == m_Page;
        engine::Button& tab =
            Style::Button(e, "Tab_" + title, parent, {tabWidth, 100}, {x, kTabsY}, title,
                          selected ? Style::ButtonKind::Secondary : Style::ButtonKind::Light);
        // The page is built on the next frame, so the tab tapped is not taken away under the tap.
        tab.onClick.Add(this, [this, title] {
            m_Page = title;
            // The emptied list no longer matches the live titles, which is what makes Update call
            // Rebuild.
            m_Tabs.clear();
        });
    }

    const std::vector<platform::DebugEntryView> entries = services->DebugPageEntries(m_Page);
    // Counting at least one row keeps the division below valid on a page without entries.
    const float count = static_cast<float>(std::max<std::size_t>(entries.size(), 1));
    // Rows shrink once they no longer fit the 1460 units available. Up to 13 rows keep the full
    // 96; 20 rows get (1460 - 14 * 19) / 20 = 59.7 each.
    const float rowHeight =
        std::min(kRowHeight, (kRowsTop - kRowsBottom - kRowGap * (count - 1)) / count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const platform::DebugEntryView& entry = entries[i];
        // y is the row's centre: at full height the first row sits at 660 - 48 = 612 and the
        // second 110 lower, at 502.
        const float y = kRowsTop - rowHeight / 2 - static_cast<float>(i) * (rowHeight + kRowGap);
        const std::string name = "Row" + std::to_string(i);
        switch (entry.kind) {
            case platform::DebugEntry::Kind::Label: {
                engine::Text& text = Style::Label(e, name, parent, entry.text,
                                                  Style::FittingSize(entry.text, Style::Type::Body, kRowWidth),
                                                  Style::Palette::Ink, {0, y}, kRowWidth);
                // The entry index is kept, not the label's own count, because buttons and inputs
                // on the page take up indices too.
                m_Labels.push_back({i, &text});
                break;
            }
            case platform::DebugEntry::Kind::Button: {
                // The click handler captures its own copy of the title, as entries is gone once
                // Rebuild returns.
                const std::string title = entry.text;
                engine::Button& button = Style::Button(e, name, parent, {kRowWidth, rowHeight}, {0, y}, title,
                                                       Style::ButtonKind::Secondary);
                button.onClick.Add(this, [this, title] { Run(title, nullptr); });
                break;
            }
            case platform::DebugEntry::Kind::Input: {
                // The button runs the entry with what the field holds; the field starts with the
                // entry's default, so a click alone runs it as most testers want it.
                const float fieldWidth = 330, buttonWidth = kRowWidth - fieldWidth - 20;
                const std::string title = entry.text;
                engine::Button& button =
                    Style::Button(e, name, parent, {buttonWidth, rowHeight},
                                  {-kRowWidth / 2 + buttonWidth / 2, y}, title, Style::ButtonKind::Secondary);
                // The button takes 550 units, from -450 to 100, and the field 330, from 120 to
                // 450, which leaves the gap of 20 between them.
                engine::Image& fieldImage =
                    Style::Panel(e, name + "Field", parent, {fieldWidth, rowHeight},
                                 {kRowWidth / 2 - fieldWidth / 2, y}, Style::Sprites::Pill);
                fieldImage.SetRaycastTarget(true);
                auto& field = fieldImage.GetGameObject().AddComponent<engine::InputField>();
                field.SetCharacterLimit(24);
                engine::Text& fieldText = Style::Label(e, "Text", &fieldImage.GetTransform(), "", Style::Type::Body,
                                                       Style::Palette::White, {0, 0}, fieldWidth - 40);
                field.SetTextComponent(&fieldText);
                field.SetText(entry.defaultInput);
                // The raw pointer is enough because the button and the field sit under the same
                // body and are removed together.
                engine::InputField* fieldPtr = &field;
                button.onClick.Add(this, [this, title, fieldPtr] { Run(title, fieldPtr); });
                break;
            }
        }
    }
}

// Builds the canvas with the hidden window under it, and the shade and panel inside that window.
// The body is left to the first Rebuild.
DebugMenuView& BuildDebugMenu(engine::Engine& e) {
    engine::GameObject& root = engine::CreateUiObject(e, "DebugMenu");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.0f);

    engine::GameObject& window = engine::CreateUiObject(e, "Window", &root.GetTransform());
    Stretch(window);
    window.SetActive(false);
    engine::GameObject& shade = engine::CreateUiObject(e, "Shade", &window.GetTransform());
    Stretch(shade);
    auto& shadeImage = shade.AddComponent<engine::Image>();
    shadeImage.SetColor(Style::Palette::Shade);
    auto& shadeButton = shade.AddComponent<engine::Button>();
    shadeButton.SetTargetGraphic(&shadeImage);

    engine::Image& panelImage = Style::Panel(e, "Panel", &window.GetTransform(), {kPanelWidth, kPanelHeight});
    panelImage.SetRaycastTarget(true);  // taps on the panel stay on it
    engine::Button& close = Style::IconButton(e, "CloseButton", &panelImage.GetTransform(), Style::Sprites::Close,
                                              {104, 104}, {kPanelWidth / 2 - 80, kTabsY});

    // The view sits on the root, not on the window it hides, so its Update can still see the
    // opening key while the menu is closed.
    auto& view = root.AddComponent<DebugMenuView>();
    view.window = &window;
    view.panel = &panelImage.GetGameObject();
    // view is a reference, so the handler refers to the component itself and stays valid after
    // this function returns. The component is also passed as the handler's owner.
    shadeButton.onClick.Add(&view, [&view] { view.Close(); });
    close.onClick.Add(&view, [&view] { view.Close(); });
    return view;
}

}  // namespace Pelmar::UISystem
