/*
 * Builds the game's interface in code: it creates the objects, lays them out and hands the
 * component that runs each piece back to the caller. The larger pieces follow one pattern: the
 * root is switched off, children and components are added, their pointers are filled in, and the
 * root is switched on, so the components wake with everything they refer to in place. Order of
 * creation is also order of drawing, so backgrounds come first. Sizes are in units of a canvas
 * 1080 wide. No state is kept here between calls.
 */
#include "ui/UiBuilders.hpp"

#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasScaler.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/canvas/VerticalLayoutGroup.hpp"
#include "engine/canvas/ToggleGroup.hpp"
#include "foundation/localization/LocalizationKeys.hpp"
#include "foundation/localization/Translator.hpp"
#include "ui/CircularTransition.hpp"
#include "ui/LoadingCanvas.hpp"
#include "ui/LoadingView.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/SettingsPopup.hpp"
#include "ui/TabBarView.hpp"
#include "ui/Transitions.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiStyle.hpp"

namespace Pelmar::UISystem::Builders {

namespace {
void Stretch(engine::RectTransform& rt) {
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // fills it exactly. BuildTabStrip uses the same rule with -160 to keep a page short of its
    // parent's height.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}
engine::RectTransform& RectOf(engine::GameObject& obj) {
    // The cast is unchecked, so the object's transform must really be a RectTransform. Pass
    // objects made by CreateUiObject, not plain ones such as the manager's object in BuildUiRoot.
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}
// A centred label under `parent` that shows `key` in the player's language.
engine::Text& TranslatedLabel(engine::Engine& engine, engine::Transform* parent, std::string_view key,
                              int size) {
    engine::GameObject& obj = engine::CreateUiObject(engine, "Label", parent);
    Stretch(RectOf(obj));
    auto& text = obj.AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    // No text is set here; the words are left to the translator. The key is copied into a string,
    // so the caller's view need not outlive the call.
    obj.AddComponent<Nimbari::Distribution::Translator>().key = std::string(key);
    return text;
}
}  // namespace

engine::GameObject& CreateElement(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                  engine::Vec2 size, engine::Vec2 position) {
    engine::GameObject& obj = engine::CreateUiObject(e, name, parent);
    RectOf(obj).SetSizeDelta(size);
    RectOf(obj).SetAnchoredPosition(position);
    return obj;
}

engine::Text& CreateLabel(engine::Engine& e, const std::string& name, engine::Transform* parent,
                          std::string text, int fontSize, std::string_view key) {
    engine::GameObject& obj = CreateElement(e, name, parent, {0, 0});
    auto& label = obj.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetRaycastTarget(false);
    // Measured after the text and font size are set, since both decide the preferred size. It is
    // taken from the text passed in, before a translator is added, and is not taken again here.
    RectOf(obj).SetSizeDelta({label.PreferredWidth(), label.PreferredHeight()});
    if (!key.empty()) obj.AddComponent<Nimbari::Distribution::Translator>().key = std::string(key);
    return label;
}

engine::Button& CreateButton(engine::Engine& e, const std::string& name, engine::Transform* parent,
                             engine::Vec2 size, engine::Vec2 position, const std::string& caption,
                             std::string_view key) {
    engine::GameObject& obj = CreateElement(e, name, parent, size, position);
    auto& image = obj.AddComponent<engine::Image>();
    auto& button = obj.AddComponent<engine::Button>();
    // The image just added is both the button's face and its target graphic. An empty caption
    // leaves the button without a label, and the key is then not used.
    button.SetTargetGraphic(&image);
    if (!caption.empty()) CreateLabel(e, "Label", &obj.GetTransform(), caption, 48, key);
    return button;
}

// The screens are laid out on a 1080-pixel-wide phone; narrower or wider screens scale them by
// width (a taller screen gets more room below and above), so a desktop window of any size
// shows the layout as a phone of its shape would.
static void AddPhoneScaler(engine::GameObject& canvasObj) {
    auto& scaler = canvasObj.AddComponent<engine::CanvasScaler>();
    scaler.SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    // Zero matches the width alone. A 540 by 1200 screen gives a scale of 540 / 1080 = 0.5, so the
    // canvas measures 1080 by 2400 units.
    scaler.SetMatchWidthOrHeight(0.0f);
}

// Call this before any screen or popup is built: their Awake looks the manager up, and without one
// they log a warning and stay unregistered. The manager sits on an object of its own, outside the
// canvas.
UiRoot BuildUiRoot(engine::Engine& engine) {
    UiRoot root;
    engine::GameObject& canvasObj = engine::CreateUiObject(engine, "UICanvas");
    root.canvas = &canvasObj.AddComponent<engine::Canvas>();
    AddPhoneScaler(canvasObj);
    engine::GameObject& managerObj = engine.CreateObject("UIManager");
    managerObj.GetTransform().SetPosition({0, 0, 0});
    root.manager = &managerObj.AddComponent<UIManager>();
    return root;
}

engine::GameObject& CreateViewObject(engine::Engine& engine, const std::string& name,
                                     engine::Transform* parent) {
    engine::GameObject& obj = engine::CreateUiObject(engine, name, parent);
    Stretch(RectOf(obj));
    // UIView's Awake looks for both components on its own object. Adding the canvas group here
    // spares the view from adding one with a warning; the view component itself is left to the
    // caller.
    obj.AddComponent<engine::Canvas>();
    obj.AddComponent<engine::CanvasGroup>();
    return obj;
}

Pelmar::Common::View::LoadingView& BuildLoadingCurtain(engine::Engine& engine, engine::Transform* parent,
                                                       float duration) {
    engine::GameObject& obj = CreateViewObject(engine, "LoadingView", parent);
    obj.SetActive(false);
    engine::GameObject& wipeObj = engine::CreateUiObject(engine, "Wipe", &obj.GetTransform());
    Stretch(RectOf(wipeObj));
    auto& image = wipeObj.AddComponent<engine::Image>();
    // The launch screen's colour, so the first reveal reads as one move from it to the menu.
    image.SetColor(Style::Palette::Night);
    auto& wipe = wipeObj.AddComponent<CircularTransition>();
    auto& view = obj.AddComponent<Pelmar::Common::View::LoadingView>();
    // Made for this view alone rather than shared, so setting its duration changes no other view.
    auto transition = std::make_shared<Transitions::UILoadingTransition>();
    transition->Duration = duration;
    view.transition = transition;
    view._transition = &wipe;
    obj.SetActive(true);
    return view;
}

Navigation::NavigationBar& BuildNavigationBar(engine::Engine& engine, engine::Transform* parent,
                                              const std::vector<NavigationTabSpec>& tabs) {
    using namespace Navigation;
    engine::GameObject& barObj = engine::CreateUiObject(engine, "NavigationBar", parent);
    barObj.SetActive(false);
    auto& barRect = RectOf(barObj);
    // Anchored along the bottom edge: the zero in the size delta means as wide as the parent,
    // while kNavigationBarHeight is the real height because both anchors share one y. The bottom
    // pivot keeps the lower edge in place if the height changes.
    barRect.SetAnchors({0, 0}, {1, 0});
    barRect.SetPivot({0.5f, 0});
    barRect.SetSizeDelta({0, kNavigationBarHeight});
    barRect.SetAnchoredPosition({0, 0});
    barObj.AddComponent<engine::Canvas>();
    barObj.AddComponent<engine::CanvasGroup>();
    auto& group = barObj.AddComponent<engine::ToggleGroup>();
    barObj.AddComponent<NavigationBarHeightAdjuster>();
    // The bar's plate, then the highlight, so both draw under the tabs.
    engine::GameObject& plate = engine::CreateUiObject(engine, "Plate", &barObj.GetTransform());
    Stretch(RectOf(plate));
    auto& plateImage = plate.AddComponent<engine::Image>();
    plateImage.SetSprite(Style::Sprites::TabBar);
    plateImage.SetRaycastTarget(false);

    // An empty list counts as one tab, which avoids dividing by zero. Five tabs give 1080 / 5 =
    // 216 units each, and the highlight below, 12 narrower, is 204 wide.
    const float n = static_cast<float>(tabs.empty() ? 1 : tabs.size());
    const float tabWidth = 1080.0f / n;
    engine::Image& selImage = Style::Panel(engine, "Selection", &barObj.GetTransform(),
                                           {tabWidth - 12, kNavigationBarHeight - 20}, {0, 0},
                                           Style::Sprites::TabSelected);
    engine::GameObject& selObj = selImage.GetGameObject();
    auto& selection = selObj.AddComponent<NavigationBarSelection>();
    auto arrow = [&](const char* name, const char* symbol, float x) {
        engine::Text& label = Style::Label(engine, name, &selObj.GetTransform(), symbol, Style::Type::Caption,
                                           Style::Hex(0xFFFFFF, 0.7f), {x, 0});
        return &label.GetGameObject();
    };
    // Half a tab from the centre, then 20 back in: for a tab 216 wide the arrows sit at -88 and
    // 88. As children of the highlight they move along with it.
    selection.LeftArrow = arrow("LeftArrow", "\u2039", -tabWidth * 0.5f + 20);
    selection.RightArrow = arrow("RightArrow", "\u203A", tabWidth * 0.5f - 20);

    // The tab opened first starts switched on, so the group's own check finds one on and
    // switches nothing else.
    std::size_t first = 0;
    // The first flagged tab wins and later flags are not looked at; with none flagged, index 0
    // stands. Flags at indices 2 and 3 give 2.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].activateOnStart) {
            first = i;
            break;
        }

    std::vector<NavigationSet> sets;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const NavigationTabSpec& spec = tabs[i];
        engine::GameObject& tabObj = engine::CreateUiObject(engine, spec.name + "Tab", &barObj.GetTransform());
        auto& rt = RectOf(tabObj);
        // The centre of the tab's share of the bar: with five tabs u is 0.1 for the first and 0.9
        // for the last. Both anchors sit on that one point, so the tab keeps its size and its
        // relative place when the bar is not 1080 wide.
        const float u = (static_cast<float>(i) + 0.5f) / n;
        rt.SetAnchors({u, 0.5f}, {u, 0.5f});
        rt.SetSizeDelta({tabWidth, kNavigationBarHeight});
        // The tab's hit area: clear, so the plate shows through.
        auto& background = tabObj.AddComponent<engine::Image>();
        background.SetColor({1, 1, 1, 0});
        auto& toggle = tabObj.AddComponent<engine::Toggle>();
        toggle.SetTargetGraphic(&background);
        // Done before the toggle joins the group, so the group receives it already on, and without
        // notification, so no listener hears a switch while the bar is being built.
        if (i == first) toggle.SetIsOnWithoutNotify(true);
        toggle.SetGroup(&group);
        auto child = [&](const char* name) -> engine::GameObject& {
            return engine::CreateUiObject(engine, name, &tabObj.GetTransform());
        };
        // A tab carries two looks, each with its own copy of the icon. Both are handed to the tab
        // below, and nothing here chooses between them. The title hangs on the tab itself, so it
        // belongs to neither look.
        engine::GameObject& unlocked = child("Unlocked");
        engine::Image& iconImage = Style::Icon(engine, "Icon", &unlocked.GetTransform(), spec.icon, {104, 104}, {0, 22});
        // Locked: the icon greyed, with a lock over its corner.
        engine::GameObject& locked = child("Locked");
        Style::Icon(engine, "Icon", &locked.GetTransform(), spec.icon, {104, 104}, {0, 22})
            .SetColor(Style::Hex(0x9AA7B4, 0.55f));
        Style::Icon(engine, "Lock", &locked.GetTransform(), Style::Sprites::Lock, {58, 58}, {38, -6});
        // The dot belongs to the unlocked look: a locked tab has nothing to tell yet.
        engine::Image& dotImage =
            Style::Icon(engine, "Notification", &unlocked.GetTransform(), Style::Sprites::Dot, {44, 44}, {46, 64});
        engine::Text& title = Style::Label(engine, "Title", &tabObj.GetTransform(), spec.title, 28,
                                           Style::Palette::White, {0, -70}, tabWidth - 8, true, spec.titleKey);

        auto& tab = tabObj.AddComponent<NavigationTab>();
        tab.image = &iconImage;
        tab.notification = &dotImage;
        tab.title = &title;
        tab.unlockedState = &unlocked;
        tab.lockedState = &locked;
        sets.push_back(NavigationSet{spec.title, spec.activateOnStart, &tab, spec.screen});
    }
    auto& bar = barObj.AddComponent<NavigationBar>();
    bar.navigationSets = std::move(sets);
    bar.selection = &selection;
    barObj.SetActive(true);
    return bar;
}

Pelmar::Features::MainMenu::SettingsPopup& BuildSettingsPopup(engine::Engine& engine,
                                                              engine::Transform* parent) {
    namespace Keys = Nimbari::Distribution::Keys;
    using Style::Palette::Ink;
    engine::GameObject& obj = CreateViewObject(engine, "SettingsPopup", parent);
    obj.SetActive(false);
    // The dimmed game behind the panel: a tap on it closes the popup.
    engine::GameObject& shade = engine::CreateUiObject(engine, "Shade", &obj.GetTransform());
    Stretch(RectOf(shade));
    auto& shadeImage = shade.AddComponent<engine::Image>();
    shadeImage.SetColor(Style::Palette::Shade);
    auto& shadeButton = shade.AddComponent<engine::Button>();
    shadeButton.SetTargetGraphic(&shadeImage);

    engine::Image& panelImage = Style::Panel(engine, "Panel", &obj.GetTransform(), {900, 1140});
    panelImage.SetRaycastTarget(true);  // taps on the panel stay on it
    engine::GameObject& panel = panelImage.GetGameObject();
    // TranslatedLabel stretches over its parent, so the title gets a holder of its own, 640 by
    // 100, with the label inside. The switch rows do the same for their names.
    engine::GameObject& titleObj = engine::CreateUiObject(engine, "Title", &panel.GetTransform());
    RectOf(titleObj).SetSizeDelta({640, 100});
    RectOf(titleObj).SetAnchoredPosition({0, 470});
    TranslatedLabel(engine, &titleObj.GetTransform(), Keys::SettingsTitle, Style::Type::Title)
        .SetColor(Ink);
    engine::Button& close =
        Style::IconButton(engine, "CloseButton", &panel.GetTransform(), Style::Sprites::Close, {112, 112}, {410, 530});

    // The rows stack from the top; a button the popup hides (privacy, where no rules apply)
    // leaves no gap.
    engine::GameObject& rows = engine::CreateUiObject(engine, "Rows", &panel.GetTransform());
    RectOf(rows).SetSizeDelta({800, 960});
    RectOf(rows).SetAnchoredPosition({0, -70});
    // The layout group places the rows, so the y values passed to them below do not decide where
    // they end up. Four switch rows of 150, two buttons of 120 and five gaps of 22 take 950 of the
    // 960 available. Hiding one button frees 120 + 22 = 142.
    auto& list = rows.AddComponent<engine::VerticalLayoutGroup>();
    list.SetSpacing(22);
    list.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // With size control and forced expansion off, the rows keep the sizes they are built with, and
    // spare height stays empty at the bottom.
    list.SetChildControlWidth(false);
    list.SetChildControlHeight(false);
    list.SetChildForceExpandWidth(false);
    list.SetChildForceExpandHeight(false);
    // A switch row: its icon, its name and the switch, the whole row one button.
    auto toggle = [&](const std::string& name, float y, std::string_view key, const char* icon) -> Game::SettingsToggle& {
        engine::Button& row = Style::Button(engine, name, &rows.GetTransform(), {780, 150}, {0, y}, "",
                                            Style::ButtonKind::Light);
        // Places are measured from the row's centre, 390 from either end: the icon covers -358 to
        // -262, the name -250 to 130 and the switch 194 to 356, so none overlap.
        Style::Icon(engine, "Icon", &row.GetTransform(), icon, {96, 96}, {-310, 4});
        engine::GameObject& labelObj = engine::CreateUiObject(engine, "Name", &row.GetTransform());
        RectOf(labelObj).SetSizeDelta({380, 60});
        RectOf(labelObj).SetAnchoredPosition({-60, 4});
        engine::Text& label = TranslatedLabel(engine, &labelObj.GetTransform(), key, Style::Type::Body);
        label.SetColor(Ink);
        label.SetFontStyle(engine::FontStyle::Bold);
        label.SetAlignment(engine::TextAnchor::MiddleLeft);
        auto& t = row.GetGameObject().AddComponent<Game::SettingsToggle>();
        t.button = &row;
        // Both pictures of the switch have the same size and place, so showing one and hiding the
        // other flips it without a shift. Which one shows is left to SettingsToggle.
        t.on = &Style::Icon(engine, "On", &row.GetTransform(), Style::Sprites::ToggleOn, {162, 90}, {275, 4})
                    .GetGameObject();
        t.off = &Style::Icon(engine, "Off", &row.GetTransform(), Style::Sprites::ToggleOff, {162, 90}, {275, 4})
                     .GetGameObject();
        return t;
    };
    auto& sound = toggle("Sound", 350, Keys::SettingsSound, "icon_sound");
    auto& music = toggle("Music", 185, Keys::SettingsMusic, "icon_music");
    auto& vibration = toggle("Vibration", 20, Keys::SettingsVibration, "icon_vibration");
    auto& notifications = toggle("Notifications", -145, Keys::SettingsNotifications, "icon_notifications");
    engine::Button& chat = Style::Button(engine, "Chat", &rows.GetTransform(), {600, 120}, {0, -330}, "Join the chat",
                                         Style::ButtonKind::Primary, Keys::SettingsChat, "icon_chat");
    engine::Button& privacy = Style::Button(engine, "Privacy", &rows.GetTransform(), {600, 120}, {0, -480}, "Privacy",
                                            Style::ButtonKind::Secondary, Keys::SettingsPrivacy, "icon_privacy");
    engine::GameObject& profile = engine::CreateUiObject(engine, "PlayerProfile", &panel.GetTransform());

    auto& popup = obj.AddComponent<Pelmar::Features::MainMenu::SettingsPopup>();
    popup.Popup = &RectOf(panel);
    popup.soundToggle = &sound;
    popup.musicToggle = &music;
    popup.vibrationToggle = &vibration;
    popup.notificationToggle = &notifications;
    popup.gdprButton = &privacy;
    popup.chatButton = &chat;
    popup.playerProfile = &RectOf(profile);
    popup.title = &RectOf(titleObj);
    // Both handlers hold a reference to the component itself, not to a local, so they remain
    // usable after this function returns, for as long as the popup exists.
    shadeButton.onClick.Add(&popup, [&popup] { popup.Close(); });
    close.onClick.Add(&popup, [&popup] { popup.Close(); });
    auto transition = std::make_shared<Transitions::UIPopupTransition>();
    transition->Duration = 0.25f;
    popup.transition = transition;
    obj.SetActive(true);
    return popup;
}

Pelmar::Common::View::TabBarView& BuildTabStrip(engine::Engine& engine, engine::Transform* parent,
                                                const std::vector<std::string>& tabNames) {
    using namespace Pelmar::Common::View;
    // The root holds the row of tabs and the pages, while the strip that is returned sits on the
    // row. To move or remove the whole piece, a caller needs the row's parent.
    engine::GameObject& root = engine::CreateUiObject(engine, "TabStrip", parent);
    root.SetActive(false);
    Stretch(RectOf(root));
    engine::GameObject& row = engine::CreateUiObject(engine, "Tabs", &root.GetTransform());
    RectOf(row).SetAnchors({0, 1}, {1, 1});
    RectOf(row).SetPivot({0.5f, 1});
    RectOf(row).SetSizeDelta({0, 160});
    // The group first, so it wakes first: the strip must still win the first frame.
    auto& group = row.AddComponent<engine::ToggleGroup>();
    auto& strip = row.AddComponent<TabBarView>();
    const float n = static_cast<float>(tabNames.empty() ? 1 : tabNames.size());
    for (std::size_t i = 0; i < tabNames.size(); ++i) {
        engine::GameObject& tabObj = engine::CreateUiObject(engine, tabNames[i] + "Tab", &row.GetTransform());
        const float u = (static_cast<float>(i) + 0.5f) / n;
        RectOf(tabObj).SetAnchors({u, 0.5f}, {u, 0.5f});
        RectOf(tabObj).SetSizeDelta({1080.0f / n, 160});
        auto& background = tabObj.AddComponent<engine::Image>();
        background.SetColor({1, 1, 1, 0});
        auto& toggle = tabObj.AddComponent<engine::Toggle>();
        toggle.SetTargetGraphic(&background);
        toggle.SetGroup(&group);
        engine::GameObject& view = engine::CreateUiObject(engine, "View", &tabObj.GetTransform());
        // Raycasts are off on the tab's pictures, so a tap on one of them falls through to the
        // clear background that belongs to the toggle.
        view.AddComponent<engine::Image>().SetRaycastTarget(false);
        engine::GameObject& selection = engine::CreateUiObject(engine, "Selection", &tabObj.GetTransform());
        selection.AddComponent<engine::Image>().SetRaycastTarget(false);
        engine::GameObject& dot = engine::CreateUiObject(engine, "Notification", &tabObj.GetTransform());
        auto& dotImage = dot.AddComponent<engine::Image>();
        dotImage.SetSprite(Style::Sprites::Dot);
        dotImage.SetRaycastTarget(false);
        auto& tab = tabObj.AddComponent<TabView>();
        tab.view = &view;
        tab.selection = &selection;
        tab.notification = &dot;

        engine::GameObject& pageObj =
            engine::CreateUiObject(engine, tabNames[i] + "Page", &root.GetTransform());
        Stretch(RectOf(pageObj));
        // The page is 160 shorter than the root and its centre is 80 lower, which leaves exactly
        // the tab row free at the top. In a root 1920 high it reaches from the bottom up to 1760.
        RectOf(pageObj).SetSizeDelta({0, -160});
        RectOf(pageObj).SetAnchoredPosition({0, -80});
        auto& page = pageObj.AddComponent<engine::CanvasGroup>();
        // Every page starts hidden. Alpha 0 alone would leave it unseen but still able to catch
        // taps, so interaction and raycast blocking go off too.
        page.SetAlpha(0);
        page.SetInteractable(false);
        page.SetBlocksRaycasts(false);
        strip.tabBarSets.push_back(TabBarSet{&tab, &page});
    }
    root.SetActive(true);
    return strip;
}

Game::LoadingCanvas& BuildLaunchCanvas(engine::Engine& engine) {
    // Made without a parent, as a canvas of its own; it therefore needs its own scaler, set like
    // the main one so that sizes mean the same on both.
    engine::GameObject& root = engine::CreateUiObject(engine, "LoadingCanvas");
    root.SetActive(false);
    // Above every other canvas and opaque: what the game builds behind it while it loads (the
    // menu, the first track, the camera finding its place) stays hidden until the curtain
    // reveals the menu.
    root.AddComponent<engine::Canvas>().SetSortingOrder(100);
    AddPhoneScaler(root);
    engine::GameObject& backdrop = engine::CreateUiObject(engine, "Backdrop", &root.GetTransform());
    Stretch(RectOf(backdrop));
    backdrop.AddComponent<engine::Image>().SetColor(Style::Palette::Night);
    Style::Icon(engine, "Logo", &root.GetTransform(), "icon_floatie", {300, 300}, {0, 240});
    Style::Label(engine, "Title", &root.GetTransform(), "FLOATRACE", Style::Type::Display, Style::Palette::White,
                 {0, 0});
    engine::Image& track = Style::Panel(engine, "Progress", &root.GetTransform(), {800, 48}, {0, -600},
                                        Style::Sprites::Bar);
    engine::GameObject& sliderObj = track.GetGameObject();
    engine::GameObject& fill = engine::CreateUiObject(engine, "Fill", &sliderObj.GetTransform());
    RectOf(fill).SetSizeDelta({0, 0});  // the slider's anchors alone size the fill to the bar
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.SetSprite(Style::Sprites::BarFill);
    fillImage.SetRaycastTarget(false);
    // The fill is built before the slider that drives it. The slider is not interactable: the bar
    // shows progress and the player cannot drag it.
    auto& slider = sliderObj.AddComponent<engine::Slider>();
    slider.SetFillRect(&RectOf(fill));
    slider.SetInteractable(false);
    engine::Text& version = Style::Label(engine, "Version", &root.GetTransform(), "v0.0.0 (0)", Style::Type::Caption,
                                         Style::Hex(0xFFFFFF, 0.7f), {0, -800}, 600, false);
    auto& canvas = root.AddComponent<Game::LoadingCanvas>();
    canvas.slider = &slider;
    canvas.versionText = &version;
    root.SetActive(true);
    return canvas;
}

}  // namespace Pelmar::UISystem::Builders
