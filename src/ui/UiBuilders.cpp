#include "ui/UiBuilders.hpp"

#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasScaler.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/Text.hpp"
#include "foundation/LocalizationKeys.hpp"
#include "foundation/Translator.hpp"
#include "ui/CircularTransition.hpp"
#include "ui/LoadingCanvas.hpp"
#include "ui/LoadingView.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/SettingsPopup.hpp"
#include "ui/TabBarView.hpp"
#include "ui/Transitions.hpp"
#include "ui/UIManager.hpp"

namespace Pelmar::UISystem::Builders {

namespace {
void Stretch(engine::RectTransform& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}
engine::RectTransform& RectOf(engine::GameObject& obj) {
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
    scaler.SetMatchWidthOrHeight(0.0f);
}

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
    image.SetColor({0, 0, 0, 1});
    auto& wipe = wipeObj.AddComponent<CircularTransition>();
    auto& view = obj.AddComponent<Pelmar::Common::View::LoadingView>();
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
    barRect.SetAnchors({0, 0}, {1, 0});
    barRect.SetPivot({0.5f, 0});
    barRect.SetSizeDelta({0, 200});
    barRect.SetAnchoredPosition({0, 0});
    barObj.AddComponent<engine::Canvas>();
    barObj.AddComponent<engine::CanvasGroup>();
    auto& group = barObj.AddComponent<engine::ToggleGroup>();
    barObj.AddComponent<NavigationBarHeightAdjuster>();

    // The highlight goes first so it draws under the tabs.
    engine::GameObject& selObj = engine::CreateUiObject(engine, "Selection", &barObj.GetTransform());
    RectOf(selObj).SetSizeDelta({200, 200});
    selObj.AddComponent<engine::Image>();
    auto& selection = selObj.AddComponent<NavigationBarSelection>();
    selection.LeftArrow = &engine::CreateUiObject(engine, "LeftArrow", &selObj.GetTransform());
    selection.RightArrow = &engine::CreateUiObject(engine, "RightArrow", &selObj.GetTransform());

    // The tab opened first starts switched on, so the group's own check finds one on and
    // switches nothing else.
    std::size_t first = 0;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].activateOnStart) {
            first = i;
            break;
        }

    std::vector<NavigationSet> sets;
    const float n = static_cast<float>(tabs.empty() ? 1 : tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        engine::GameObject& tabObj =
            engine::CreateUiObject(engine, tabs[i].name + "Tab", &barObj.GetTransform());
        auto& rt = RectOf(tabObj);
        const float u = (static_cast<float>(i) + 0.5f) / n;
        rt.SetAnchors({u, 0.5f}, {u, 0.5f});
        rt.SetSizeDelta({1080.0f / n, 200});
        auto& background = tabObj.AddComponent<engine::Image>();
        background.SetColor({1, 1, 1, 0});
        auto& toggle = tabObj.AddComponent<engine::Toggle>();
        toggle.SetTargetGraphic(&background);
        if (i == first) toggle.SetIsOnWithoutNotify(true);
        toggle.SetGroup(&group);
        auto child = [&](const char* name) -> engine::GameObject& {
            return engine::CreateUiObject(engine, name, &tabObj.GetTransform());
        };
        engine::GameObject& unlocked = child("Unlocked");
        engine::GameObject& icon = engine::CreateUiObject(engine, "Icon", &unlocked.GetTransform());
        auto& iconImage = icon.AddComponent<engine::Image>();
        iconImage.SetRaycastTarget(false);
        engine::GameObject& locked = child("Locked");
        locked.AddComponent<engine::Image>().SetRaycastTarget(false);
        engine::GameObject& dot = child("Notification");
        auto& dotImage = dot.AddComponent<engine::Image>();
        dotImage.SetRaycastTarget(false);
        engine::GameObject& titleObj = child("Title");
        auto& title = titleObj.AddComponent<engine::Text>();
        title.SetRaycastTarget(false);

        auto& tab = tabObj.AddComponent<NavigationTab>();
        tab.image = &iconImage;
        tab.notification = &dotImage;
        tab.title = &title;
        tab.unlockedState = &unlocked;
        tab.lockedState = &locked;
        sets.push_back(NavigationSet{tabs[i].name, tabs[i].activateOnStart, &tab, tabs[i].screen});
    }
    auto& bar = barObj.AddComponent<NavigationBar>();
    bar.navigationSets = std::move(sets);
    bar.selection = &selection;
    barObj.SetActive(true);
    return bar;
}

Pelmar::Features::MainMenu::SettingsPopup& BuildSettingsPopup(engine::Engine& engine,
                                                              engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(engine, "SettingsPopup", parent);
    obj.SetActive(false);
    engine::GameObject& panel = engine::CreateUiObject(engine, "Panel", &obj.GetTransform());
    RectOf(panel).SetSizeDelta({900, 1200});
    panel.AddComponent<engine::Image>();
    namespace Keys = Nimbari::Distribution::Keys;
    engine::GameObject& titleObj = engine::CreateUiObject(engine, "Title", &panel.GetTransform());
    RectOf(titleObj).SetSizeDelta({800, 140});
    RectOf(titleObj).SetAnchoredPosition({0, 520});
    TranslatedLabel(engine, &titleObj.GetTransform(), Keys::SettingsTitle, 72);
    auto button = [&](const std::string& name, float y, std::string_view key) -> engine::Button& {
        engine::GameObject& b = engine::CreateUiObject(engine, name, &panel.GetTransform());
        RectOf(b).SetSizeDelta({600, 120});
        RectOf(b).SetAnchoredPosition({0, y});
        auto& image = b.AddComponent<engine::Image>();
        auto& control = b.AddComponent<engine::Button>();
        control.SetTargetGraphic(&image);
        TranslatedLabel(engine, &b.GetTransform(), key, 48);
        return control;
    };
    auto toggle = [&](const std::string& name, float y, std::string_view key) -> Game::SettingsToggle& {
        engine::Button& b = button(name, y, key);
        auto& t = b.GetGameObject().AddComponent<Game::SettingsToggle>();
        t.button = &b;
        t.on = &engine::CreateUiObject(engine, "On", &b.GetTransform());
        t.off = &engine::CreateUiObject(engine, "Off", &b.GetTransform());
        return t;
    };
    auto& sound = toggle("Sound", 400, Keys::SettingsSound);
    auto& music = toggle("Music", 250, Keys::SettingsMusic);
    auto& vibration = toggle("Vibration", 100, Keys::SettingsVibration);
    auto& notifications = toggle("Notifications", -50, Keys::SettingsNotifications);
    auto& privacy = button("Privacy", -250, Keys::SettingsPrivacy);
    auto& chat = button("Chat", -400, Keys::SettingsChat);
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
    auto transition = std::make_shared<Transitions::UIPopupTransition>();
    transition->Duration = 0.25f;
    popup.transition = transition;
    obj.SetActive(true);
    return popup;
}

Pelmar::Common::View::TabBarView& BuildTabStrip(engine::Engine& engine, engine::Transform* parent,
                                                const std::vector<std::string>& tabNames) {
    using namespace Pelmar::Common::View;
    engine::GameObject& root = engine::CreateUiObject(engine, "TabStrip", parent);
    root.SetActive(false);
    Stretch(RectOf(root));
    engine::GameObject& row = engine::CreateUiObject(engine, "Tabs", &root.GetTransform());
    RectOf(row).SetAnchors({0, 1}, {1, 1});
    RectOf(row).SetPivot({0.5f, 1});
    RectOf(row).SetSizeDelta({0, 160});
    // The group first, as an editor would lay it out: the strip must still win the first frame.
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
        view.AddComponent<engine::Image>().SetRaycastTarget(false);
        engine::GameObject& selection = engine::CreateUiObject(engine, "Selection", &tabObj.GetTransform());
        selection.AddComponent<engine::Image>().SetRaycastTarget(false);
        engine::GameObject& dot = engine::CreateUiObject(engine, "Notification", &tabObj.GetTransform());
        dot.AddComponent<engine::Image>().SetRaycastTarget(false);
        auto& tab = tabObj.AddComponent<TabView>();
        tab.view = &view;
        tab.selection = &selection;
        tab.notification = &dot;

        engine::GameObject& pageObj =
            engine::CreateUiObject(engine, tabNames[i] + "Page", &root.GetTransform());
        Stretch(RectOf(pageObj));
        RectOf(pageObj).SetSizeDelta({0, -160});
        RectOf(pageObj).SetAnchoredPosition({0, -80});
        auto& page = pageObj.AddComponent<engine::CanvasGroup>();
        page.SetAlpha(0);
        page.SetInteractable(false);
        page.SetBlocksRaycasts(false);
        strip.tabBarSets.push_back(TabBarSet{&tab, &page});
    }
    root.SetActive(true);
    return strip;
}

Game::LoadingCanvas& BuildLaunchCanvas(engine::Engine& engine) {
    engine::GameObject& root = engine::CreateUiObject(engine, "LoadingCanvas");
    root.SetActive(false);
    root.AddComponent<engine::Canvas>();
    AddPhoneScaler(root);
    engine::GameObject& sliderObj = engine::CreateUiObject(engine, "Progress", &root.GetTransform());
    RectOf(sliderObj).SetSizeDelta({800, 40});
    RectOf(sliderObj).SetAnchoredPosition({0, -600});
    engine::GameObject& fill = engine::CreateUiObject(engine, "Fill", &sliderObj.GetTransform());
    RectOf(fill).SetSizeDelta({0, 0});  // the slider's anchors alone size the fill to the bar
    fill.AddComponent<engine::Image>();
    auto& slider = sliderObj.AddComponent<engine::Slider>();
    slider.SetFillRect(&RectOf(fill));
    slider.SetInteractable(false);
    engine::GameObject& versionObj = engine::CreateUiObject(engine, "Version", &root.GetTransform());
    RectOf(versionObj).SetAnchoredPosition({0, -800});
    auto& version = versionObj.AddComponent<engine::Text>();
    auto& canvas = root.AddComponent<Game::LoadingCanvas>();
    canvas.slider = &slider;
    canvas.versionText = &version;
    root.SetActive(true);
    return canvas;
}

}  // namespace Pelmar::UISystem::Builders
