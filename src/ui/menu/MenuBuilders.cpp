/*
 * Assembles the menu's object tree in code and wires it up: the tab screens, the currency bar, the
 * cup panel and list, and the skip-it and currency effects. The larger builders share one pattern:
 * switch the root object off, add children and components, store pointers to them in the
 * component's fields, then switch the root on, so the component goes live with its fields filled
 * in. BuildMenus is the entry that ties the tabs together, making the five screens first and then
 * the navigation bar that points at them. Templates for repeated rows, dots and icons are left
 * inactive.
 */
#include "ui/menu/MenuBuilders.hpp"

#include <iterator>

#include "economy/CurrencyBarView.hpp"
#include "economy/IAPShopScreen.hpp"
#include "economy/PowerUpData.hpp"
#include "economy/PowerUpWidget.hpp"
#include "economy/PowerUpsScreen.hpp"
#include "economy/SkipItsIntroPopup.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/InputField.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/VerticalLayoutGroup.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/LocalizationKeys.hpp"
#include "foundation/PlayerProfilePicker.hpp"
#include "foundation/PlayerProfileView.hpp"
#include "foundation/Translator.hpp"
#include "meta/CardBuilders.hpp"
#include "meta/CardScreen.hpp"
#include "meta/CupHUD.hpp"
#include "meta/CupScreen.hpp"
#include "meta/CupView.hpp"
#include "ui/Grayscale.hpp"
#include "ui/MultiText.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/Transitions.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/menu/CurrencyParticlesAnimator.hpp"
#include "ui/menu/MainMenuLink.hpp"
#include "ui/menu/MainMenuScreen.hpp"
#include "ui/menu/NewsTicker.hpp"
#include "ui/menu/RVButton.hpp"

namespace Pelmar::UISystem::Builders {

namespace {

namespace Keys = Nimbari::Distribution::Keys;

// The cast is unchecked, so pass just objects whose transform is a RectTransform, as UI objects
// have.
engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

engine::GameObject& Element(engine::Engine& e, const std::string& name, engine::Transform* parent,
                            engine::Vec2 size, engine::Vec2 position = {0, 0}) {
    return CreateElement(e, name, parent, size, position);
}

// Takes no position, so callers that want the label elsewhere move its rectangle after it is made.
engine::Text& Label(engine::Engine& e, const std::string& name, engine::Transform* parent, std::string text,
                    int fontSize = 48, std::string_view key = {}) {
    return CreateLabel(e, name, parent, std::move(text), fontSize, key);
}

engine::Button& MakeButton(engine::Engine& e, const std::string& name, engine::Transform* parent,
                           engine::Vec2 size, engine::Vec2 position, const std::string& caption,
                           std::string_view key = {}) {
    return CreateButton(e, name, parent, size, position, caption, key);
}

// Makes a tab's screen of class T, using the name both for the object and as the title text. The
// object is switched on again before returning, so whatever a caller adds afterwards, as
// PowerUpWidgets does, joins a screen that is already active.
template <class T>
T& TabScreen(engine::Engine& e, const std::string& name, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, name, parent);
    obj.SetActive(false);
    T& screen = obj.AddComponent<T>();
    Label(e, "Title", &obj.GetTransform(), name, 64);
    obj.SetActive(true);
    return screen;
}

// One upgrade widget per power-up of the race, stacked down a vertical scroll view of the
// power-ups tab (the view is shorter than the list, so opening the tab can scroll to a widget).
void PowerUpWidgets(engine::Engine& e, PowerUpsScreen& screen) {
    // Each row pairs the power-up's type with the value the widget uses for its show item. The two
    // enums do not name things alike (Giant goes with Shield), so neither can be worked out from
    // the other.
    const std::pair<PowerUpType, PowerUpEnum> kinds[] = {{PowerUpType::Freezer, PowerUpEnum::Freeze},
                                                         {PowerUpType::RubberDuck, PowerUpEnum::RubberDuck},
                                                         {PowerUpType::Electric, PowerUpEnum::Electric},
                                                         {PowerUpType::Giant, PowerUpEnum::Shield}};
    // Rows are 220 high, so a step of 260 leaves 40 between them. Four rows make a list of 1040 in
    // a view of 900, which leaves 140 to scroll.
    constexpr float rowStep = 260;
    const float listHeight = rowStep * static_cast<float>(std::size(kinds));
    engine::GameObject& viewObj = Element(e, "Scroll", &screen.GetTransform(), {1000, 900}, {0, -40});
    auto& scroll = viewObj.AddComponent<engine::ScrollRect>();
    engine::GameObject& contentObj = engine::CreateUiObject(e, "Content", &viewObj.GetTransform());
    engine::RectTransform& content = RectOf(contentObj);
    // Anchored and pivoted at the view's top edge, the content hangs down from there and a greater
    // height grows it downwards. The zero in its size makes it exactly as wide as the view.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, listHeight});
    scroll.SetContent(&content);
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    screen.scrollView = &scroll;
    // Rows are placed from the content's centre, top row first: (1040 - 260) / 2 = 390, then 130,
    // -130 and -390. The first row's top edge is at 500, 20 below the content's top at 520. A new
    // table row keeps this even, since the height comes from the table's size.
    float y = (listHeight - rowStep) / 2;
    for (auto [type, kind] : kinds) {
        const std::string name(PowerUpTypeName(type));
        engine::GameObject& row = Element(e, "PowerUp" + name, &content, {900, 220}, {0, y});
        y -= rowStep;
        auto& widget = row.AddComponent<PowerUpWidget>();
        widget.powerUpType = type;
        widget.powerUpShowItemType = kind;
        // The data is looked up by the same type the widget carries, so the two have to change
        // together.
        widget.powerUpData = PowerUpData::Default(type);
        row.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.35f});
        engine::Text& title = Label(e, "Title", &row.GetTransform(), name, 44);
        RectOf(title.GetGameObject()).SetAnchoredPosition({-250, 60});
        engine::GameObject& description =
            Element(e, "Description", &row.GetTransform(), {400, 60}, {-250, 0});
        widget.descriptionTransform = &RectOf(description);
        engine::GameObject& bar = Element(e, "FillBar", &row.GetTransform(), {400, 30}, {-250, -60});
        widget.fillBarTransform = &RectOf(bar);
        auto& fill = bar.AddComponent<engine::Image>();
        fill.SetType(engine::Image::Type::Filled);
        widget.fillBarImage = &fill;
        widget.fillBarText = &Label(e, "FillText", &bar.GetTransform(), "", 28);
        // The caption is left empty because MakeButton returns the button and not its label. The
        // effect and price texts are made separately so that the widget can hold pointers to them
        // and fill them in.
        engine::Button& buy = MakeButton(e, "UpgradeButton", &row.GetTransform(), {300, 120}, {250, 0}, "");
        widget.upgradeButton = &buy;
        widget.effectText = &Label(e, "Effect", &buy.GetTransform(), "", 32);
        widget.priceText = &Label(e, "Price", &buy.GetTransform(), "", 32);
        // The effect text stays at the button's centre, so the price goes 36 lower to keep the two
        // lines of size 32 apart.
        RectOf(widget.priceText->GetGameObject()).SetAnchoredPosition({0, -36});
        buy.onClick.Add(&widget, &PowerUpWidget::TryUpgrade);
        // This button has the same size and place as the upgrade button, so the two overlap
        // whenever both are active. The widget holds a pointer to each.
        engine::Button& video =
            MakeButton(e, "RVUpgradeButton", &row.GetTransform(), {300, 120}, {250, 0}, "");
        widget.rvUpgradeButton = &video;
        widget.rvEffectText = &Label(e, "Effect", &video.GetTransform(), "", 32);
        video.onClick.Add(&widget, &PowerUpWidget::TryRVUpgrade);
        // A zero-sized object at the fill bar's own position, so the particles start from the
        // middle of the bar.
        widget.upgradeParticleSystem = &Element(e, "UpgradeEffect", &row.GetTransform(), {0, 0}, {-250, -60})
                                            .AddComponent<engine::ParticleSystem>();
    }
}

}  // namespace

// Builds the strip of currency counters along the top of the parent, each with an icon, an amount
// and an add button. The bar object stays off until every counter is in its list.
Pelmar::Features::ShopCurrency::CurrencyBarView& BuildCurrencyBar(engine::Engine& e,
                                                                  engine::Transform* parent) {
    engine::GameObject& barObj = engine::CreateUiObject(e, "CurrencyBar", parent);
    barObj.SetActive(false);
    auto& barRect = RectOf(barObj);
    // Stretched across the parent's width and pivoted at the top, so the strip's upper edge is 40
    // below the parent's top and its lower edge 180 below.
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetSizeDelta({0, 140});
    barRect.SetAnchoredPosition({0, -40});
    auto& bar = barObj.AddComponent<Pelmar::Features::ShopCurrency::CurrencyBarView>();
    const CurrencyType types[] = {CurrencyType::Coins, CurrencyType::Gems, CurrencyType::SkipIts};
    // The count is written out, so another currency needs this bound raised as well as a new entry
    // above. The counters centre on -360, 0 and 360; at 320 wide they leave gaps of 40 and reach
    // 520 to either side, so a fourth would also need new spacing.
    for (int i = 0; i < 3; ++i) {
        const std::string name(CurrencyTypeName(types[i]));
        engine::GameObject& itemObj = Element(e, name + "Counter", &barObj.GetTransform(), {320, 110},
                                              {-360.0f + 360.0f * static_cast<float>(i), 0});
        itemObj.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.4f});
        auto& item = itemObj.AddComponent<CurrencyBarItem>();
        item.currencyType = types[i];
        engine::GameObject& icon = Element(e, "Icon", &itemObj.GetTransform(), {90, 90}, {-110, 0});
        item.currencyImage = &icon.AddComponent<engine::Image>();
        // The sprite name is made from the currency's name, so that name has to match the spelling
        // the picture is registered under, such as icon_Coins.
        item.currencyImage->SetSprite("icon_" + name);
        item.currencyImage->SetRaycastTarget(false);
        item.quantityText = &Label(e, "Quantity", &itemObj.GetTransform(), "0");
        engine::Button& add = MakeButton(e, "AddButton", &itemObj.GetTransform(), {80, 80}, {120, 0}, "+");
        item.addButtonObject = &add.GetGameObject();
        add.onClick.Add(&item, &CurrencyBarItem::OnAddButtonClicked);
        // Hands the counter to the bar; the list keeps the order of types, which is also left to
        // right on screen.
        bar._currencyBarItems.push_back(&item);
    }
    barObj.SetActive(true);
    return bar;
}

// Builds the main menu under one Content object that fills the screen, so that object covers
// everything the menu shows. The nested currency bar and cup panel switch their own objects on
// when they finish, while the menu's root stays off until the last button and the news band are
// wired.
Pelmar::Features::MainMenu::MainMenuScreen& BuildMainMenu(engine::Engine& e, engine::Transform* parent,
                                                          const std::string& news) {
    using Pelmar::Features::MainMenu::MainMenuScreen;
    engine::GameObject& obj = CreateViewObject(e, "MainMenuScreen", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    engine::GameObject& content = engine::CreateUiObject(e, "Content", root);
    RectOf(content).SetAnchors({0, 0}, {1, 1});
    RectOf(content).SetSizeDelta({0, 0});

    auto& screen = obj.AddComponent<MainMenuScreen>();
    screen.Content = &content;
    screen.CurrencyBar = &BuildCurrencyBar(e, &content.GetTransform());

    engine::GameObject& profile = Element(e, "PlayerProfile", &content.GetTransform(), {700, 120}, {0, 620});
    screen.PlayerProfileViewContent = &profile;
    engine::GameObject& field = Element(e, "NicknameField", &profile.GetTransform(), {600, 100});
    field.AddComponent<engine::Image>();
    auto& input = field.AddComponent<engine::InputField>();
    // Limits the nickname to 16 characters; the label made next is where the field shows its text.
    input.SetCharacterLimit(16);
    input.SetTextComponent(&Label(e, "Text", &field.GetTransform(), ""));
    screen.InputField = &input;
    // The player's picture beside the nickname: tapping it picks a new one from the gallery.
    engine::Button& pictureButton =
        MakeButton(e, "ProfilePictureButton", &profile.GetTransform(), {110, 110}, {-420, 0}, "");
    engine::GameObject& pictureObj = Element(e, "ProfilePicture", &pictureButton.GetTransform(), {100, 100});
    auto& picture = pictureObj.AddComponent<engine::Image>();
    // The picture covers most of the button, so it has to let taps through for the button to
    // receive them.
    picture.SetRaycastTarget(false);
    // The profile view and the picker below point at the same image, so what either one sets
    // appears in the same place.
    pictureObj.AddComponent<PlayerProfileView>()._picture = &picture;
    auto& picker = pictureButton.GetGameObject().AddComponent<PlayerProfilePicker>();
    picker.profilePicture = &picture;
    picker.plus = &Label(e, "Plus", &pictureButton.GetTransform(), "+", 48).GetGameObject();
    // Moves the plus from the centre to the button's upper right corner; the button's half size is
    // 55, so 40 keeps the sign's centre inside it.
    RectOf(*picker.plus).SetAnchoredPosition({40, 40});
    pictureButton.onClick.Add(&picker, &PlayerProfilePicker::PickProfilePicture);

    engine::Button& play =
        MakeButton(e, "PlayButton", &content.GetTransform(), {520, 180}, {0, -420}, "PLAY", Keys::MenuPlay);
    play.onClick.Add(&screen, &MainMenuScreen::Callback_OnPlayButtonClicked);
    engine::Button& boost = MakeButton(e, "BoostButton", &content.GetTransform(), {420, 140}, {0, -620},
                                       "PLAY + BOOST", Keys::MenuPlayBoost);
    boost.onClick.Add(&screen, &MainMenuScreen::Callback_OnPlayWithBoosterButtonClicked);
    // With the button 420 wide, an 80 wide icon centred at -170 lies flush with its left edge at
    // -210.
    engine::GameObject& boostIcon = Element(e, "RVIcon", &boost.GetTransform(), {80, 80}, {-170, 0});
    // The RVButton sits on the same object as the engine button. The icon image gets no sprite
    // here; the component is given the image and the three sprite names it can put there.
    auto& rv = boost.GetGameObject().AddComponent<Pelmar::Common::Utils::RVButton>();
    rv._placementId = "start_boost";
    rv._rvImage = &boostIcon.AddComponent<engine::Image>();
    rv._rvIcon = "icon_rv";
    rv._skipItIcon = "icon_SkipIts";
    rv._loadingIcon = "icon_loading";
    // This stores the engine button, not the RVButton component beside it.
    screen.BoostRVButton = &boost;
    engine::Button& settings =
        MakeButton(e, "SettingsButton", &content.GetTransform(), {120, 120}, {440, 480}, "");
    settings.onClick.Add(&screen, &MainMenuScreen::Callback_OnSettingsButtonClicked);
    CupHUD& cupHud = BuildCupHud(e, &content.GetTransform(), {0, 380});
    // The cup panel comes back without a background or a button of its own. The faint image is
    // added first because the button needs it as its target graphic, and together they make the
    // whole panel open the cups.
    auto& cupImage = cupHud.GetGameObject().AddComponent<engine::Image>();
    cupImage.SetColor({0, 0, 0, 0.3f});
    auto& cup = cupHud.GetGameObject().AddComponent<engine::Button>();
    cup.SetTargetGraphic(&cupImage);
    cup.onClick.Add(&screen, &MainMenuScreen::Callback_OnCupHUDButtonClicked);
    screen.CupHUD = &cupHud.GetGameObject();

    // The news band sits just above the navigation bar.
    engine::GameObject& band = engine::CreateUiObject(e, "NewsTicker", &content.GetTransform());
    // Stretched along the bottom edge and pivoted there, so the band covers the heights from 220
    // to 300 above the screen's bottom.
    RectOf(band).SetAnchors({0, 0}, {1, 0});
    RectOf(band).SetPivot({0.5f, 0});
    RectOf(band).SetSizeDelta({0, 80});
    RectOf(band).SetAnchoredPosition({0, 220});
    band.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.5f});
    engine::GameObject& newsObj = engine::CreateUiObject(e, "News", &band.GetTransform());
    // Anchor and pivot are both at the left middle, so the text's x is simply the distance from
    // the band's left edge to the start of the text.
    RectOf(newsObj).SetAnchors({0, 0.5f}, {0, 0.5f});
    RectOf(newsObj).SetPivot({0, 0.5f});
    auto& newsText = newsObj.AddComponent<engine::Text>();
    newsText.SetFontSize(40);
    newsText.SetRaycastTarget(false);
    auto& ticker = band.AddComponent<Lirrow::UI::View::NewsTicker>();
    // The ticker gets the moving text, the band as its container and the news string before the
    // screen is switched on.
    ticker.newsText = &newsText;
    ticker.container = &RectOf(band);
    ticker.content = news;

    obj.SetActive(true);
    return screen;
}

// Builds the five tab screens under one parent and returns the navigation bar that leads to them.
// The screens come first because the bar's list takes their addresses. The main menu is made
// without news, so it uses that parameter's default.
Navigation::NavigationBar& BuildMenus(engine::Engine& e, engine::Transform* parent) {
    auto& shop = TabScreen<IAPShopScreen>(e, "IAPShopScreen", parent);
    auto& powerUps = TabScreen<PowerUpsScreen>(e, "PowerUpsScreen", parent);
    // Fills the screen made just above, adding its scroll view and storing it in the screen.
    PowerUpWidgets(e, powerUps);
    auto& menu = BuildMainMenu(e, parent);
    auto& cards = Pelmar::Features::Cards::Builders::BuildCardScreen(e, parent);
    auto& cups = BuildCupScreen(e, parent);
    Navigation::NavigationBar& bar = BuildNavigationBar(e, parent,
                                                        {{"Shop", &shop},
                                                         {"PowerUps", &powerUps},
                                                         {"MainMenu", &menu, true},
                                                         {"Cards", &cards},
                                                         {"Cups", &cups}});
    // A cup's play button goes back to the main menu's tab and starts the race from there.
    cups.onPlay = [] {
        // The bar is looked up at the time of the tap, and the lambda captures nothing, so it
        // holds no pointer that could go stale. Without a bar the tab change is skipped, but the
        // race is still started.
        if (auto* nav = Navigation::NavigationBar::Instance())
            nav->OpenTab<Pelmar::Features::MainMenu::MainMenuScreen>();
        MainMenuLink::StartRace();
    };
    return bar;
}

// Builds the panel that shows the current cup: its name, an active and a completed state, the
// progress dots and the reward. It returns a plain panel that takes no taps by itself;
// BuildMainMenu adds the background and button on top.
CupHUD& BuildCupHud(engine::Engine& e, engine::Transform* parent, engine::Vec2 position) {
    engine::GameObject& obj = Element(e, "CupHUD", parent, {600, 160}, position);
    obj.SetActive(false);
    auto& hud = obj.AddComponent<CupHUD>();
    engine::Text& name = Label(e, "CupName", &obj.GetTransform(), "", 44);
    RectOf(name.GetGameObject()).SetAnchoredPosition({0, 45});
    hud._cupName = &name;
    // The two states are empty, zero-sized holders, so switching one on or off does the same for
    // whatever hangs under it. The panel starts with the active one on and the completed one off.
    hud._activeState = &Element(e, "ActiveState", &obj.GetTransform(), {0, 0});
    hud._completedState = &Element(e, "CompletedState", &obj.GetTransform(), {0, 0});
    Label(e, "Completed", &hud._completedState->GetTransform(), "COMPLETED", 36);
    hud._completedState->SetActive(false);

    // The dot template: its four looks in the order the dots read them.
    engine::GameObject& dot = Element(e, "Dot", &obj.GetTransform(), {40, 40});
    const char* looks[] = {"Inactive", "Active", "Completed", "Failed"};
    const engine::Color colours[] = {
        {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0.2f, 0.8f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 1}};
    // Names and colours are matched by index, so look 2, Completed, gets the green. A change to
    // the order or number of looks has to be made in both arrays and in this bound.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& look = Element(e, looks[i], &dot.GetTransform(), {40, 40});
        auto& image = look.AddComponent<engine::Image>();
        image.SetColor(colours[i]);
        image.SetRaycastTarget(false);
    }
    dot.SetActive(false);

    engine::GameObject& row = Element(e, "Dots", &obj.GetTransform(), {500, 50}, {0, -30});
    auto& dots = row.AddComponent<CupProgressView>();
    // The progress view gets the hidden dot as its template and a separate row object to work in,
    // so the template itself is never part of the row.
    dots.dotTemplate = &dot;
    dots.dotSpacing = 60;
    hud._progressView = &dots;
    engine::GameObject& reward = Element(e, "Reward", &obj.GetTransform(), {60, 60});
    reward.AddComponent<engine::Image>().SetSprite("icon_cup_reward");
    hud._reward = &reward;
    obj.SetActive(true);
    return hud;
}

// Builds the cups tab: a scrolling list that starts empty, one hidden row that serves as the
// template for its entries, and a single player picture for the whole screen. The row's parts are
// all stored in its CupView, so a new element in the row needs a field there as well.
CupScreen& BuildCupScreen(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, "CupScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<CupScreen>();
    Label(e, "Title", &obj.GetTransform(), "CupScreen", 64);

    engine::GameObject& viewObj = Element(e, "Scroll", &obj.GetTransform(), {1000, 1300}, {0, 0});
    auto& scroll = viewObj.AddComponent<engine::ScrollRect>();
    engine::GameObject& contentObj = engine::CreateUiObject(e, "Content", &viewObj.GetTransform());
    engine::RectTransform& content = RectOf(contentObj);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    // The starting height of the list. At 280 a row with 30 between, seven rows take 2140 of it
    // and eight would take 2450.
    content.SetSizeDelta({0, 2400});
    auto& list = contentObj.AddComponent<engine::VerticalLayoutGroup>();
    list.SetSpacing(30);
    list.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Rows keep their own height instead of being stretched to fill the content.
    list.SetChildForceExpandHeight(false);
    scroll.SetContent(&content);
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    screen._scrollRect = &scroll;

    // The row template, kept hidden beside the list.
    engine::GameObject& rowObj = Element(e, "CupRow", &obj.GetTransform(), {900, 280});
    rowObj.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.3f});
    auto& row = rowObj.AddComponent<CupView>();
    auto& title = rowObj.AddComponent<MultiText>();
    engine::Text& titleText = Label(e, "CupTitle", &rowObj.GetTransform(), "", 48);
    RectOf(titleText.GetGameObject()).SetAnchoredPosition({-150, 90});
    // The title is written through a MultiText, which takes a list of texts; here the list has
    // one.
    title.texts.emplace_back(&titleText);
    row._cupTitle = &title;
    engine::GameObject& world = Element(e, "WorldImage", &rowObj.GetTransform(), {200, 200}, {-330, 0});
    row._worldImage = &world.AddComponent<engine::Image>();
    row._details = &Label(e, "Details", &rowObj.GetTransform(), "", 36);
    RectOf(row._details->GetGameObject()).SetAnchoredPosition({-100, 30});
    // The active, completed and locked holders are all left on, unlike in BuildCupHud, so which of
    // them shows is up to the view.
    row._activeState = &Element(e, "ActiveState", &rowObj.GetTransform(), {0, 0});
    row._completedState = &Element(e, "CompletedState", &rowObj.GetTransform(), {0, 0});
    Label(e, "Completed", &row._completedState->GetTransform(), "COMPLETED", 36);
    row._lockedState = &Element(e, "LockedState", &rowObj.GetTransform(), {0, 0});
    Label(e, "Locked", &row._lockedState->GetTransform(), "LOCKED", 36);
    row._playersTop = &Element(e, "PlayersTop", &rowObj.GetTransform(), {0, 0});
    engine::GameObject& reward = Element(e, "Reward", &rowObj.GetTransform(), {60, 60});
    reward.AddComponent<engine::Image>().SetSprite("icon_cup_reward");
    row._reward = &reward;
    engine::Button& play = MakeButton(e, "CupButton", &rowObj.GetTransform(), {220, 100}, {330, -80}, "PLAY");
    row._cupButton = &play;
    engine::GameObject& dot = Element(e, "Dot", &rowObj.GetTransform(), {40, 40});
    // The names follow the same order as in BuildCupHud, but these looks are given no colour or
    // sprite.
    const char* looks[] = {"Inactive", "Active", "Completed", "Failed"};
    for (const char* name : looks)
        Element(e, name, &dot.GetTransform(), {40, 40}).AddComponent<engine::Image>();
    dot.SetActive(false);
    engine::GameObject& dotsObj = Element(e, "Dots", &rowObj.GetTransform(), {500, 50}, {-50, -80});
    auto& dots = dotsObj.AddComponent<CupProgressView>();
    dots.dotTemplate = &dot;
    dots.dotSpacing = 60;
    row._progressView = &dots;
    // The anchor shares the world image's centre and has the 120 x 120 size of the player picture
    // made below, marking where that picture fits over the row.
    engine::GameObject& anchor = Element(e, "ProfileAnchor", &rowObj.GetTransform(), {120, 120}, {-330, 0});
    row._playerProfileAnchor = &RectOf(anchor);
    auto& grey = rowObj.AddComponent<Pelmar::Common::Utils::Grayscale>();
    // The root is the row's own rectangle, so the grey look is aimed at the whole row and not just
    // its picture.
    grey.roots.emplace_back(&RectOf(rowObj));
    row._grayscale = &grey;
    // Switched off once complete, before the screen receives it as the template.
    rowObj.SetActive(false);
    screen.rowTemplate = &row;

    // There is one player picture, owned by the screen and not by the row template, so copies of
    // the row do not bring their own.
    engine::GameObject& profile = Element(e, "PlayerProfile", &obj.GetTransform(), {120, 120});
    auto& picture = profile.AddComponent<engine::Image>();
    picture.SetSprite("profile_player");
    profile.AddComponent<PlayerProfileView>()._picture = &picture;
    screen._playerProfileView = &profile;
    obj.SetActive(true);
    return screen;
}

// Builds a full-size layer for flying currency icons, with one hidden 80 x 80 icon as the
// template. The icon ignores taps so that it cannot block the buttons it passes over, and it has
// no sprite here because the layer is not tied to one currency.
Pelmar::Common::Animation::CurrencyParticlesAnimator& BuildCurrencyFlyIn(engine::Engine& e,
                                                                         engine::Transform* parent) {
    engine::GameObject& layer = engine::CreateUiObject(e, "CurrencyFlyIn", parent);
    layer.SetActive(false);
    RectOf(layer).SetAnchors({0, 0}, {1, 1});
    RectOf(layer).SetSizeDelta({0, 0});
    engine::GameObject& icon = engine::CreateUiObject(e, "FlyingIcon", &layer.GetTransform());
    RectOf(icon).SetSizeDelta({80, 80});
    auto& image = icon.AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    icon.SetActive(false);
    auto& animator = layer.AddComponent<Pelmar::Common::Animation::CurrencyParticlesAnimator>();
    animator.templateImage = &image;
    layer.SetActive(true);
    return animator;
}

// Builds the object that carries the SkipItsManager, with a hidden "-1" counter for it to use. The
// counter is stored in the manager before the object is switched on.
void BuildSkipIts(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = engine::CreateUiObject(e, "SkipItsManager", parent);
    obj.SetActive(false);
    RectOf(obj).SetAnchors({0, 0}, {1, 1});
    RectOf(obj).SetSizeDelta({0, 0});
    engine::GameObject& counter = Element(e, "SkipItCounter", &obj.GetTransform(), {120, 120});
    counter.AddComponent<engine::Image>().SetSprite("icon_SkipIts");
    Label(e, "Minus", &counter.GetTransform(), "-1");
    counter.SetActive(false);
    obj.AddComponent<SkipItsManager>().skipItCountDownObject = &counter;
    obj.SetActive(true);
}

// Builds the popup that offers a free skip-it: a panel with a title and a claim button, plus two
// confetti objects that stay hidden until used. The popup component is added last, once the parts
// it points at exist, and the object is switched on after its fields are set.
void BuildSkipItsIntroPopup(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, "SkipItsIntroPopup", parent);
    obj.SetActive(false);
    engine::GameObject& panel = Element(e, "Panel", &obj.GetTransform(), {900, 1000});
    panel.AddComponent<engine::Image>();
    Label(e, "Title", &panel.GetTransform(), "SKIP-ITS", 64, Keys::SkipItsTitle);
    engine::Button& claim = MakeButton(e, "GetFreeButton", &panel.GetTransform(), {600, 160}, {0, -300}, "");
    // A label of its own, so the popup can hold a pointer to it and change the text; the button's
    // own caption is empty.
    engine::Text& claimText = Label(e, "Text", &claim.GetTransform(), "");
    // The confetti objects hang beside the panel, not inside it, so moving or scaling the panel
    // leaves them in place. The panel reaches 500 from the centre, so 700 puts them 200 beyond its
    // top and bottom edges.
    engine::GameObject& confettiTop = Element(e, "ConfettiTop", &obj.GetTransform(), {0, 0}, {0, 700});
    engine::GameObject& confettiBot = Element(e, "ConfettiBot", &obj.GetTransform(), {0, 0}, {0, -700});
    confettiTop.SetActive(false);
    confettiBot.SetActive(false);
    auto& popup = obj.AddComponent<SkipItsIntroPopup>();
    popup.Popup = &RectOf(panel);
    popup.getFreeSkipItButton = &claim;
    popup.getFreeSkipItText = &claimText;
    popup.fxConfettiTopObject = &confettiTop;
    popup.fxConfettiBotObject = &confettiBot;
    // A new transition is made for each popup, so its duration of 0.25 is not shared with others.
    // It works alongside the Popup field, which is the panel and not the full-screen root.
    auto transition = std::make_shared<Transitions::UIPopupTransition>();
    transition->Duration = 0.25f;
    popup.transition = transition;
    obj.SetActive(true);
}

}  // namespace Pelmar::UISystem::Builders
