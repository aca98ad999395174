/*
 * Builds the menu's object trees in code. BuildMenus makes the five tab screens and hands them to
 * the navigation bar; the fly-in layer and the skip-it objects come from separate calls. The
 * larger builders follow one order: create the root, switch it off, add components and fill in
 * their links, then switch it on, so the links are in place before the object goes live.
 * Components are joined by pointers to each other's objects, and button clicks are bound to
 * methods of the screen or widget that handles them.
 */
#include "menu/MenuBuilders.hpp"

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
#include "ui/UiStyle.hpp"
#include "engine/canvas/LayoutElement.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/VerticalLayoutGroup.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/localization/LocalizationKeys.hpp"
#include "foundation/profiles/PlayerProfilePicker.hpp"
#include "foundation/profiles/PlayerProfileView.hpp"
#include "foundation/localization/Translator.hpp"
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
#include "menu/CurrencyParticlesAnimator.hpp"
#include "menu/MainMenuLink.hpp"
#include "menu/MainMenuScreen.hpp"
#include "menu/NewsTicker.hpp"
#include "menu/RVButton.hpp"
#include "menu/ShopBuilders.hpp"

namespace Pelmar::UISystem::Builders {

namespace {

namespace Keys = Nimbari::Distribution::Keys;
namespace Style = Pelmar::UISystem::Style;

// The cast is unchecked: pass only objects whose transform is a RectTransform, such as those
// CreateUiObject makes. With any other transform the result would be undefined.
engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

engine::GameObject& Element(engine::Engine& e, const std::string& name, engine::Transform* parent,
                            engine::Vec2 size, engine::Vec2 position = {0, 0}) {
    return CreateElement(e, name, parent, size, position);
}

// A screen's title in the band under the currency bar.
engine::Text& ScreenTitle(engine::Engine& e, engine::Transform* parent, const std::string& title,
                          std::string_view key) {
    return Style::Label(e, "Title", parent, title, Style::Type::Title, Style::Palette::White, {0, 690}, 900, true,
                        key);
}

// A scroll view of `size` at `position` whose rows are clipped to it.
engine::ScrollRect& ScrollView(engine::Engine& e, engine::Transform* parent, engine::Vec2 size,
                               engine::Vec2 position, float contentHeight) {
    engine::GameObject& viewObj = Element(e, "Scroll", parent, size, position);
    viewObj.AddComponent<engine::RectMask>();
    // The view's hit area, so a drag anywhere on it scrolls.
    viewObj.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
    auto& scroll = viewObj.AddComponent<engine::ScrollRect>();
    engine::GameObject& contentObj = engine::CreateUiObject(e, "Content", &viewObj.GetTransform());
    engine::RectTransform& content = RectOf(contentObj);
    // Anchors and pivot on the view's top edge make the content take the view's width, hence the 0
    // in the size delta, and extend downwards by contentHeight from the top.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, contentHeight});
    scroll.SetContent(&content);
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    // A list shorter than its view rests at the top at once, whatever the frame times.
    scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
    return scroll;
}

engine::Text& Label(engine::Engine& e, const std::string& name, engine::Transform* parent, std::string text,
                    int fontSize = 48, std::string_view key = {}) {
    return CreateLabel(e, name, parent, std::move(text), fontSize, key);
}

engine::Button& MakeButton(engine::Engine& e, const std::string& name, engine::Transform* parent,
                           engine::Vec2 size, engine::Vec2 position, const std::string& caption,
                           std::string_view key = {}) {
    return CreateButton(e, name, parent, size, position, caption, key);
}

// A tab's screen: the style's backdrop behind it (its rows read on one calm colour, as the shop's
// and the cups' do, not over the bright scene), its title at the top, in the player's language;
// the screen's own builder fills the rest.
template <class T>
T& TabScreen(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& title,
             std::string_view titleKey) {
    engine::GameObject& obj = CreateViewObject(e, name, parent);
    // Only the backdrop and the title are built while the screen is off. The caller gets it back
    // switched on and adds its own rows after that.
    obj.SetActive(false);
    T& screen = obj.AddComponent<T>();
    // Made before the title, so it comes earlier among the siblings and the title draws over it.
    engine::GameObject& backdrop = engine::CreateUiObject(e, "Backdrop", &obj.GetTransform());
    RectOf(backdrop).SetAnchors({0, 0}, {1, 1});
    RectOf(backdrop).SetSizeDelta({0, 0});
    backdrop.AddComponent<engine::Image>().SetSprite("ui_backdrop");
    ScreenTitle(e, &obj.GetTransform(), title, titleKey);
    obj.SetActive(true);
    return screen;
}

// One upgrade widget per power-up of the race, stacked down a vertical scroll view of the
// power-ups tab (the view is shorter than the list, so opening the tab can scroll to a widget).
void PowerUpWidgets(engine::Engine& e, PowerUpsScreen& screen) {
    // The two enums name the same power-ups differently: Freezer goes with Freeze and Giant with
    // Shield. The pairs therefore have to be written out by hand and cannot be derived from the
    // names.
    struct Kind {
        PowerUpType type;
        PowerUpEnum show;
        const char* title;
        std::string_view key;
        const char* icon;
    };
    const Kind kinds[] = {
        {PowerUpType::Freezer, PowerUpEnum::Freeze, "Freeze", Keys::PowerUpFreeze, "PowerUpFreeze"},
        {PowerUpType::RubberDuck, PowerUpEnum::RubberDuck, "Rubber Duck", Keys::PowerUpRubberDuck, "PowerUpRubberDuck"},
        {PowerUpType::Electric, PowerUpEnum::Electric, "Spark", Keys::PowerUpElectric, "PowerUpElectric"},
        {PowerUpType::Giant, PowerUpEnum::Shield, "Giant", Keys::PowerUpGiant, "PowerUpGiant"}};
    // Panels are 270 high in a step of 300, which leaves 30 between them. Four rows give 4 * 300 +
    // 20 = 1220 against a view of 1080, so 140 can be scrolled. A new entry in the table raises
    // the height by itself.
    constexpr float rowStep = 300;
    const float listHeight = rowStep * static_cast<float>(std::size(kinds)) + 20;
    // The list sits between the title and the navigation bar, and is taller than its view, so
    // opening the tab can scroll to a widget.
    engine::ScrollRect& scroll = ScrollView(e, &screen.GetTransform(), {1000, 1080}, {0, -30}, listHeight);
    engine::RectTransform& content = *scroll.Content();
    screen.scrollView = &scroll;
    // Row centres count from the middle of the content. With four rows the first is at (1220 -
    // 300) / 2 = 460, then 160, -140 and -440. The first panel's top is at 595, 15 under the
    // content's top at 610, and the last one ends 35 above the bottom.
    float y = (listHeight - rowStep) / 2;
    for (const Kind& kind : kinds) {
        const std::string name(PowerUpTypeName(kind.type));
        engine::Image& panel = Style::Panel(e, "PowerUp" + name, &content, {960, 270}, {0, y});
        engine::GameObject& row = panel.GetGameObject();
        y -= rowStep;
        // TabScreen has already switched the screen on, so the widget receives its links just
        // after it is added and not while its screen is off, as the main menu's parts do.
        auto& widget = row.AddComponent<PowerUpWidget>();
        widget.powerUpType = kind.type;
        widget.powerUpShowItemType = kind.show;
        widget.powerUpData = PowerUpData::Default(kind.type);
        Style::Panel(e, "IconPlate", &row.GetTransform(), {190, 190}, {-360, 0}, Style::Sprites::PanelDark);
        Style::Icon(e, "Icon", &row.GetTransform(), kind.icon, {150, 150}, {-360, 4});
        engine::Text& title = Style::Label(e, "Title", &row.GetTransform(), kind.title, Style::Type::Heading,
                                           Style::Palette::Ink, {-60, 70}, 380, true, kind.key);
        title.SetAlignment(engine::TextAnchor::MiddleLeft);
        engine::GameObject& description = Element(e, "Description", &row.GetTransform(), {380, 60}, {-60, 0});
        widget.descriptionTransform = &RectOf(description);
        engine::Image& bar = Style::Panel(e, "FillBar", &row.GetTransform(), {380, 48}, {-60, -70}, Style::Sprites::Bar);
        widget.fillBarTransform = &RectOf(bar.GetGameObject());
        engine::Image& fill = Style::Icon(e, "Fill", &bar.GetTransform(), Style::Sprites::BarFill, {380, 48});
        // Anchoring to the bar's corners with a zero size delta replaces the 380 x 48 given above,
        // so the fill follows the bar if the bar's size is changed.
        fill.GetGameObject().GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        fill.GetGameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
        // A filled image shows a horizontal share of itself, so progress is drawn by changing the
        // fill amount while the rect keeps the bar's full width.
        fill.SetType(engine::Image::Type::Filled);
        fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
        widget.fillBarImage = &fill;
        // Made after the fill, so the figures draw over it and stay readable at any progress.
        widget.fillBarText = &Style::Label(e, "FillText", &bar.GetTransform(), "", Style::Type::Small,
                                           Style::Palette::White, {0, 0}, 360);
        // This button and the video button below have the same size and place, {300, 150} at {300,
        // 0}. They cover each other exactly, so a row has room for just one of them at a time, and
        // moving one means moving the other.
        engine::Button& buy = Style::Button(e, "UpgradeButton", &row.GetTransform(), {300, 150}, {300, 0}, "",
                                            Style::ButtonKind::Primary);
        widget.upgradeButton = &buy;
        widget.effectText = &Style::Label(e, "Effect", &buy.GetTransform(), "", Style::Type::Caption,
                                          Style::Palette::White, {0, 28}, 270);
        Style::Icon(e, "Coin", &buy.GetTransform(), Style::Sprites::Coins, {48, 48}, {-60, -26});
        widget.priceText = &Style::Label(e, "Price", &buy.GetTransform(), "", Style::Type::Caption,
                                         Style::Palette::White, {30, -26}, 140);
        widget.priceText->SetAlignment(engine::TextAnchor::MiddleLeft);
        buy.onClick.Add(&widget, &PowerUpWidget::TryUpgrade);
        engine::Button& video = Style::Button(e, "RVUpgradeButton", &row.GetTransform(), {300, 150}, {300, 0}, "",
                                              Style::ButtonKind::Offer);
        widget.rvUpgradeButton = &video;
        widget.rvEffectText = &Style::Label(e, "Effect", &video.GetTransform(), "", Style::Type::Caption,
                                            Style::Palette::White, {0, 28}, 270);
        Style::Icon(e, "Video", &video.GetTransform(), Style::Sprites::Video, {60, 60}, {0, -28});
        video.onClick.Add(&widget, &PowerUpWidget::TryRVUpgrade);
        // Sits at {-60, -70}, the centre of the fill bar, so the effect has to be moved along with
        // the bar.
        widget.upgradeParticleSystem = &Element(e, "UpgradeEffect", &row.GetTransform(), {0, 0}, {-60, -70})
                                            .AddComponent<engine::ParticleSystem>();
    }
}

}  // namespace

Pelmar::Features::ShopCurrency::CurrencyBarView& BuildCurrencyBar(engine::Engine& e,
                                                                  engine::Transform* parent) {
    engine::GameObject& barObj = engine::CreateUiObject(e, "CurrencyBar", parent);
    barObj.SetActive(false);
    auto& barRect = RectOf(barObj);
    // Stretched along the parent's top edge with the pivot on that edge, so the bar covers the
    // strip from 36 to 166 below the top at any screen width.
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetSizeDelta({0, 130});
    barRect.SetAnchoredPosition({0, -36});
    auto& bar = barObj.AddComponent<Pelmar::Features::ShopCurrency::CurrencyBarView>();
    const CurrencyType types[] = {CurrencyType::Coins, CurrencyType::Gems, CurrencyType::SkipIts};
    // Pills 300 wide are centred at -350, 0 and 350. The picture overhangs its pill by 36 on the
    // left and the add button by 7 on the right, so of the gap of 50 only 7 stays free between
    // neighbours; widening any part makes them touch. The bound 3 must match the length of types.
    for (int i = 0; i < 3; ++i) {
        // The name forms both the object's name and the sprite's, "icon_" plus the name, so a
        // changed currency name needs a sprite to match.
        const std::string name(CurrencyTypeName(types[i]));
        // A dark pill with the currency's picture over its left end and the shop's "+" at its right.
        engine::Image& pill = Style::Panel(e, name + "Counter", &barObj.GetTransform(), {300, 92},
                                           {-350.0f + 350.0f * static_cast<float>(i), 0}, Style::Sprites::Pill);
        engine::GameObject& itemObj = pill.GetGameObject();
        auto& item = itemObj.AddComponent<CurrencyBarItem>();
        item.currencyType = types[i];
        item.currencyImage = &Style::Icon(e, "Icon", &itemObj.GetTransform(), "icon_" + name, {104, 104}, {-134, 2});
        item.quantityText = &Style::Label(e, "Quantity", &itemObj.GetTransform(), "0", Style::Type::Body,
                                          Style::Palette::White, {-6, 0}, 150);
        engine::Button& add =
            Style::IconButton(e, "AddButton", &itemObj.GetTransform(), Style::Sprites::Plus, {78, 78}, {118, 0});
        item.addButtonObject = &add.GetGameObject();
        add.onClick.Add(&item, &CurrencyBarItem::OnAddButtonClicked);
        bar._currencyBarItems.push_back(&item);
    }
    barObj.SetActive(true);
    return bar;
}

Pelmar::Features::MainMenu::MainMenuScreen& BuildMainMenu(engine::Engine& e, engine::Transform* parent,
                                                          const std::string& news) {
    using Pelmar::Features::MainMenu::MainMenuScreen;
    engine::GameObject& obj = CreateViewObject(e, "MainMenuScreen", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    // The menu's visible parts all hang under this full-size object and not directly under the
    // root, so they can be handled together through the screen's Content link.
    engine::GameObject& content = engine::CreateUiObject(e, "Content", root);
    RectOf(content).SetAnchors({0, 0}, {1, 1});
    RectOf(content).SetSizeDelta({0, 0});

    auto& screen = obj.AddComponent<MainMenuScreen>();
    screen.Content = &content;
    // BuildCurrencyBar switches its bar on before it returns, as BuildCupHud does with the widget
    // further down. The root above them is still off, so neither is live until the last step here,
    // and parts can still be added to them.
    screen.CurrencyBar = &BuildCurrencyBar(e, &content.GetTransform());

    // The player: picture, nickname; the settings at the row's right end.
    engine::GameObject& profile = Element(e, "PlayerProfile", &content.GetTransform(), {900, 130}, {-40, 670});
    screen.PlayerProfileViewContent = &profile;
    engine::Image& fieldImage = Style::Panel(e, "NicknameField", &profile.GetTransform(), {560, 104}, {40, 0},
                                             Style::Sprites::Pill);
    // The pill is the graphic that a tap on the field must hit, since the InputField sits on the
    // same object.
    fieldImage.SetRaycastTarget(true);
    engine::GameObject& field = fieldImage.GetGameObject();
    auto& input = field.AddComponent<engine::InputField>();
    // The length is limited only here: OnInputFieldEndEdit saves whatever text it is handed.
    input.SetCharacterLimit(16);
    engine::Text& fieldText =
        Style::Label(e, "Text", &field.GetTransform(), "", Style::Type::Body, Style::Palette::White, {10, 0}, 500);
    fieldText.SetAlignment(engine::TextAnchor::MiddleLeft);
    input.SetTextComponent(&fieldText);
    Style::Icon(e, "Edit", &field.GetTransform(), "icon_edit", {52, 52}, {238, 0});
    screen.InputField = &input;
    // The player's picture beside the nickname: tapping it picks a new one from the gallery.
    engine::Button& pictureButton = Style::IconButton(e, "ProfilePictureButton", &profile.GetTransform(),
                                                      "ui_avatar_frame", {136, 136}, {-330, 0});
    engine::GameObject& pictureObj = Element(e, "ProfilePicture", &pictureButton.GetTransform(), {116, 116});
    auto& picture = pictureObj.AddComponent<engine::Image>();
    // The picture covers most of its button, so it must not catch the tap meant for the button's
    // own graphic.
    picture.SetRaycastTarget(false);
    pictureObj.AddComponent<PlayerProfileView>()._picture = &picture;
    // The picker gets the same image as the PlayerProfileView above, so both work on the one
    // picture shown here.
    auto& picker = pictureButton.GetGameObject().AddComponent<PlayerProfilePicker>();
    picker.profilePicture = &picture;
    picker.plus = &Style::Icon(e, "Plus", &pictureButton.GetTransform(), Style::Sprites::Plus, {48, 48}, {46, -46})
                       .GetGameObject();
    pictureButton.onClick.Add(&picker, &PlayerProfilePicker::PickProfilePicture);
    // Hangs on Content and not in the profile row, so it is placed to match by hand: same height,
    // 670, and a left edge at 450 - 62 = 388, clear of the nickname pill, which ends at -40 + 40 +
    // 280 = 280.
    engine::Button& settings = Style::IconButton(e, "SettingsButton", &content.GetTransform(), Style::Sprites::Settings,
                                                 {124, 124}, {450, 670});
    settings.onClick.Add(&screen, &MainMenuScreen::Callback_OnSettingsButtonClicked);

    CupHUD& cupHud = BuildCupHud(e, &content.GetTransform(), {0, 470});
    // BuildCupHud makes a plain display. The image and button added here turn the whole widget
    // into a way to the cups tab, and the image doubles as its panel and as the graphic the button
    // tints.
    auto& cupImage = cupHud.GetGameObject().AddComponent<engine::Image>();
    cupImage.SetSprite(Style::Sprites::PanelDark);
    auto& cup = cupHud.GetGameObject().AddComponent<engine::Button>();
    cup.SetTargetGraphic(&cupImage);
    Style::ApplyTints(cup);
    cup.onClick.Add(&screen, &MainMenuScreen::Callback_OnCupHUDButtonClicked);
    screen.CupHUD = &cupHud.GetGameObject();

    engine::Button& play = Style::Button(e, "PlayButton", &content.GetTransform(), {560, 190}, {0, -400}, "PLAY",
                                         Style::ButtonKind::Primary, Keys::MenuPlay);
    play.onClick.Add(&screen, &MainMenuScreen::Callback_OnPlayButtonClicked);
    // Play ends at -400 - 95 = -495 and this button starts at -580 + 65 = -515, a gap of 20.
    // ApplyFlowLevel may switch this one off; both places are fixed, so Play does not move when it
    // does.
    engine::Button& boost = Style::Button(e, "BoostButton", &content.GetTransform(), {500, 130}, {0, -580},
                                          "PLAY + BOOST", Style::ButtonKind::Offer, Keys::MenuPlayBoost,
                                          Style::Sprites::Video);
    boost.onClick.Add(&screen, &MainMenuScreen::Callback_OnPlayWithBoosterButtonClicked);
    auto& rv = boost.GetGameObject().AddComponent<Pelmar::Common::Utils::RVButton>();
    rv._placementId = "start_boost";
    // The lookup needs the button's picture to be a child named "Icon"; the sprite passed to
    // Style::Button above is what puts a picture there. RVButton is given this image together with
    // the three sprites it can show.
    rv._rvImage = boost.GetTransform().Find("Icon")->GetGameObject().GetComponent<engine::Image>();
    rv._rvIcon = Style::Sprites::Video;
    rv._skipItIcon = Style::Sprites::SkipIts;
    rv._loadingIcon = Style::Sprites::Loading;
    screen.BoostRVButton = &boost;

    // The news band sits just above the navigation bar; its text runs through it, clipped.
    engine::GameObject& band = engine::CreateUiObject(e, "NewsTicker", &content.GetTransform());
    RectOf(band).SetAnchors({0, 0}, {1, 0});
    RectOf(band).SetPivot({0.5f, 0});
    RectOf(band).SetSizeDelta({0, 76});
    // Measured from the navigation bar's height, so the band moves with it. Its top edge is 14 +
    // 76 = 90 above the bar, which is the room to keep free of other parts.
    RectOf(band).SetAnchoredPosition({0, kNavigationBarHeight + 14});
    band.AddComponent<engine::Image>().SetSprite("ui_band");
    band.AddComponent<engine::RectMask>();
    engine::GameObject& newsObj = engine::CreateUiObject(e, "News", &band.GetTransform());
    // Anchor and pivot are at the band's left end, half way up, so the text's x is the distance of
    // its left edge from the band's left edge whatever the screen width. The width is 0 because
    // the length of the news is not known here.
    RectOf(newsObj).SetAnchors({0, 0.5f}, {0, 0.5f});
    RectOf(newsObj).SetPivot({0, 0.5f});
    RectOf(newsObj).SetSizeDelta({0, 44});
    auto& newsText = newsObj.AddComponent<engine::Text>();
    newsText.SetFontSize(Style::Type::Caption);
    newsText.SetFontStyle(engine::FontStyle::Bold);
    newsText.SetAlignment(engine::TextAnchor::MiddleLeft);
    newsText.SetRaycastTarget(false);
    auto& ticker = band.AddComponent<Lirrow::UI::View::NewsTicker>();
    ticker.newsText = &newsText;
    ticker.container = &RectOf(band);
    ticker.content = news;

    obj.SetActive(true);
    return screen;
}

Navigation::NavigationBar& BuildMenus(engine::Engine& e, engine::Transform* parent) {
    // The screens come first because the bar is given pointers to them. Made last under the same
    // parent, the bar also follows them in the build order.
    auto& shop = BuildShop(e, parent);
    auto& powerUps = TabScreen<PowerUpsScreen>(e, "PowerUpsScreen", parent, "POWER-UPS", Keys::TabPowerUps);
    PowerUpWidgets(e, powerUps);
    // No news text is passed, so the menu takes the default from the function's declaration.
    auto& menu = BuildMainMenu(e, parent);
    auto& cards = Pelmar::Features::Cards::Builders::BuildCardScreen(e, parent);
    auto& cups = BuildCupScreen(e, parent);
    // Tabs are later found by the class of their screen, as in OpenTab<MainMenuScreen> below and
    // in SetUnlockedState on the main menu, so each tab needs a screen class of its own.
    Navigation::NavigationBar& bar =
        BuildNavigationBar(e, parent,
                           {{"Shop", &shop, false, "SHOP", Keys::TabShop, Style::Sprites::TabShop},
                            {"PowerUps", &powerUps, false, "POWER-UPS", Keys::TabPowerUps, Style::Sprites::TabPowerUps},
                            {"MainMenu", &menu, true, "HOME", Keys::TabHome, Style::Sprites::TabHome},
                            {"Cards", &cards, false, "CARDS", Keys::TabCards, Style::Sprites::TabCards},
                            {"Cups", &cups, false, "CUPS", Keys::TabCups, Style::Sprites::TabCups}});
    // A cup's play button goes back to the main menu's tab and starts the race from there.
    cups.onPlay = [] {
        // The bar is looked up when the button is tapped, so the lambda captures nothing and keeps
        // no reference to this function's locals. If there is no bar, the tab change is skipped
        // and the race is still started.
        if (auto* nav = Navigation::NavigationBar::Instance())
            nav->OpenTab<Pelmar::Features::MainMenu::MainMenuScreen>();
        MainMenuLink::StartRace();
    };
    return bar;
}

namespace {

// A cup's race dot: its four looks in the order the dots read them (inactive, active,
// completed, failed).
engine::GameObject& CupDot(engine::Engine& e, engine::Transform* parent, float side) {
    engine::GameObject& dot = Element(e, "Dot", parent, {side, side});
    // All four looks lie on the same spot at full size. Each child is named after its sprite
    // without the first four characters: "dot_active" + 4 gives "active". Their order is part of
    // the contract with the code that reads the dots, so a new look must not be put between them.
    for (const char* look : {"dot_inactive", "dot_active", "dot_completed", "dot_failed"})
        Style::Icon(e, look + 4, &dot.GetTransform(), look, {side, side});
    // Left off because it is a template, handed on as dotTemplate, and should not show as a dot
    // itself.
    dot.SetActive(false);
    return dot;
}

}  // namespace

CupHUD& BuildCupHud(engine::Engine& e, engine::Transform* parent, engine::Vec2 position) {
    engine::GameObject& obj = Element(e, "CupHUD", parent, {640, 180}, position);
    obj.SetActive(false);
    auto& hud = obj.AddComponent<CupHUD>();
    hud._cupName = &Style::Label(e, "CupName", &obj.GetTransform(), "", Style::Type::Heading, Style::Palette::White,
                                 {0, 40}, 560);
    // Both states are empty groups of zero size at the widget's centre, so their children's
    // positions count from there. The active one is left on and the completed one goes off below,
    // which makes a cup in progress the starting look.
    hud._activeState = &Element(e, "ActiveState", &obj.GetTransform(), {0, 0});
    hud._completedState = &Element(e, "CompletedState", &obj.GetTransform(), {0, 0});
    Style::Label(e, "Completed", &hud._completedState->GetTransform(), "COMPLETED", Style::Type::Caption,
                 Style::Palette::Gold, {0, -40}, 400);
    hud._completedState->SetActive(false);
    // Placed beside the Dots row and not inside it, so the template is not counted among the row's
    // own children.
    engine::GameObject& dot = CupDot(e, &obj.GetTransform(), 36);
    engine::GameObject& row = Element(e, "Dots", &obj.GetTransform(), {460, 50}, {-20, -40});
    auto& dots = row.AddComponent<CupProgressView>();
    dots.dotTemplate = &dot;
    dots.dotSpacing = 60;
    hud._progressView = &dots;
    hud._reward = &Style::Icon(e, "Reward", &obj.GetTransform(), "icon_cup_reward", {44, 44}, {250, -36})
                       .GetGameObject();
    obj.SetActive(true);
    return hud;
}

CupScreen& BuildCupScreen(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, "CupScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<CupScreen>();
    // The race camera is off while the cups show: the screen brings its own backdrop.
    engine::GameObject& backdrop = engine::CreateUiObject(e, "Backdrop", &obj.GetTransform());
    RectOf(backdrop).SetAnchors({0, 0}, {1, 1});
    RectOf(backdrop).SetSizeDelta({0, 0});
    backdrop.AddComponent<engine::Image>().SetSprite("ui_backdrop");
    ScreenTitle(e, &obj.GetTransform(), "CUPS", Keys::TabCups);

    // Covers 590 down to -670 about the centre, below the title at 690. The content height is
    // given as 0 because the number of cups is not known here.
    engine::ScrollRect& scroll = ScrollView(e, &obj.GetTransform(), {1000, 1260}, {0, -40}, 0);
    engine::RectTransform& content = *scroll.Content();
    // A layout group stacks the rows, unlike the power-ups list, whose row positions are computed,
    // so rows can be added without working out where each one goes.
    auto& list = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    list.SetSpacing(30);
    list.SetPadding({0, 0, 20, 20});
    list.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Without forced expansion the rows keep their own size; with it, spare room in the list would
    // be shared out among them and pull a short list apart.
    list.SetChildForceExpandHeight(false);
    list.SetChildForceExpandWidth(false);
    screen._scrollRect = &scroll;

    // The row template, kept hidden beside the list.
    engine::Image& rowImage = Style::Panel(e, "CupRow", &obj.GetTransform(), {940, 300});
    engine::GameObject& rowObj = rowImage.GetGameObject();
    // The layout group goes by this preferred size. It repeats the panel's 940 x 300, so the two
    // must be changed together.
    auto& size = rowObj.AddComponent<engine::LayoutElement>();
    size.SetPreferredWidth(940);
    size.SetPreferredHeight(300);
    auto& row = rowObj.AddComponent<CupView>();
    auto& title = rowObj.AddComponent<MultiText>();
    engine::Text& titleText = Style::Label(e, "CupTitle", &rowObj.GetTransform(), "", Style::Type::Heading,
                                           Style::Palette::Ink, {20, 90}, 420);
    titleText.SetAlignment(engine::TextAnchor::MiddleLeft);
    title.texts.emplace_back(&titleText);
    row._cupTitle = &title;
    row._worldImage = &Style::Icon(e, "WorldImage", &rowObj.GetTransform(), "", {220, 220}, {-330, 0});
    row._playersTop = &Element(e, "PlayersTop", &rowObj.GetTransform(), {0, 0});
    // Hangs under PlayersTop, so switching that object off hides the details without touching the
    // title or the dots.
    row._details = &Style::Label(e, "Details", &row._playersTop->GetTransform(), "", Style::Type::Caption,
                                 Style::Palette::InkSoft, {20, 30}, 420, false);
    row._details->SetAlignment(engine::TextAnchor::MiddleLeft);
    // The active look carries the play button (only the current cup's answers taps); a locked cup
    // shows it greyed with a lock on its world, a completed one a check in its place.
    row._activeState = &Element(e, "ActiveState", &rowObj.GetTransform(), {0, 0});
    engine::Button& play = Style::Button(e, "CupButton", &row._activeState->GetTransform(), {220, 104}, {330, -80},
                                         "PLAY", Style::ButtonKind::Primary, Keys::MenuPlay);
    row._cupButton = &play;
    row._completedState = &Element(e, "CompletedState", &rowObj.GetTransform(), {0, 0});
    Style::Icon(e, "Check", &row._completedState->GetTransform(), "dot_completed", {80, 80}, {330, -40});
    Style::Label(e, "Completed", &row._completedState->GetTransform(), "COMPLETED", Style::Type::Small,
                 Style::Palette::Grass, {330, -110}, 220);
    row._lockedState = &Element(e, "LockedState", &rowObj.GetTransform(), {0, 0});
    // Centred on the world picture at {-330, 0} and made after it, so the lock draws on top; the
    // two have to be moved together.
    Style::Icon(e, "Lock", &row._lockedState->GetTransform(), Style::Sprites::Lock, {100, 100}, {-330, 0});
    // Takes the same place and width as Details, {20, 30} and 420, so the two texts would overlap
    // if they were shown together.
    Style::Label(e, "Locked", &row._lockedState->GetTransform(), "LOCKED", Style::Type::Caption,
                 Style::Palette::InkSoft, {20, 30}, 420)
        .SetAlignment(engine::TextAnchor::MiddleLeft);
    row._reward = &Style::Icon(e, "Reward", &rowObj.GetTransform(), "icon_cup_reward", {56, 56}, {140, -80})
                       .GetGameObject();
    // Kept inside the row template, so a copy of the row brings its own hidden dot along.
    engine::GameObject& dot = CupDot(e, &rowObj.GetTransform(), 36);
    engine::GameObject& dotsObj = Element(e, "Dots", &rowObj.GetTransform(), {360, 50}, {-50, -80});
    auto& dots = dotsObj.AddComponent<CupProgressView>();
    dots.dotTemplate = &dot;
    dots.dotSpacing = 58;
    row._progressView = &dots;
    // An empty square of 120 that marks the place for the player's picture, which measures 100.
    // Its position is relative to the row, so the spot travels with the row as the list scrolls.
    engine::GameObject& anchor = Element(e, "ProfileAnchor", &rowObj.GetTransform(), {120, 120}, {-250, -80});
    row._playerProfileAnchor = &RectOf(anchor);
    auto& grey = rowObj.AddComponent<Pelmar::Common::Utils::Grayscale>();
    grey.material = Style::GreyMaterial();
    grey.roots.emplace_back(&RectOf(rowObj));
    // The greyed play button keeps a readable caption.
    if (engine::Transform* caption = play.GetTransform().Find("Label"))
        grey.exceptions.emplace_back(caption->GetGameObject().GetComponent<engine::Text>());
    row._grayscale = &grey;
    // Switched off before the screen goes on, so the template never shows as a row of its own
    // beside the list.
    rowObj.SetActive(false);
    screen.rowTemplate = &row;

    // The player's picture, which sits on the current cup's row.
    engine::GameObject& profile = Element(e, "PlayerProfile", &obj.GetTransform(), {100, 100});
    Style::Icon(e, "Frame", &profile.GetTransform(), "ui_avatar_frame", {100, 100});
    // Drawn over the frame, 84 within 100, which leaves a rim of 8 on each side.
    engine::Image& picture = Style::Icon(e, "Picture", &profile.GetTransform(), "profile_player", {84, 84});
    profile.AddComponent<PlayerProfileView>()._picture = &picture;
    // One picture serves the whole screen and belongs to it, not to a row, which is why the rows
    // carry only an anchor for it.
    screen._playerProfileView = &profile;
    obj.SetActive(true);
    return screen;
}

Pelmar::Common::Animation::CurrencyParticlesAnimator& BuildCurrencyFlyIn(engine::Engine& e,
                                                                         engine::Transform* parent) {
    engine::GameObject& layer = engine::CreateUiObject(e, "CurrencyFlyIn", parent);
    // Off until templateImage is set: the animator copies its pool from that image, and without it
    // each pool slot would stay null and nothing could fly.
    layer.SetActive(false);
    RectOf(layer).SetAnchors({0, 0}, {1, 1});
    RectOf(layer).SetSizeDelta({0, 0});
    engine::GameObject& icon = engine::CreateUiObject(e, "FlyingIcon", &layer.GetTransform());
    // The pool is made of copies of this object, so its size and the raycast setting below apply
    // to each flying icon.
    RectOf(icon).SetSizeDelta({80, 80});
    auto& image = icon.AddComponent<engine::Image>();
    // Icons pass over buttons on their way to the bar and must not swallow taps.
    image.SetRaycastTarget(false);
    // The template is not part of the pool; left on, it would stand in the middle of the layer.
    icon.SetActive(false);
    auto& animator = layer.AddComponent<Pelmar::Common::Animation::CurrencyParticlesAnimator>();
    animator.templateImage = &image;
    layer.SetActive(true);
    return animator;
}

void BuildSkipIts(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = engine::CreateUiObject(e, "SkipItsManager", parent);
    obj.SetActive(false);
    RectOf(obj).SetAnchors({0, 0}, {1, 1});
    RectOf(obj).SetSizeDelta({0, 0});
    engine::GameObject& counter = Element(e, "SkipItCounter", &obj.GetTransform(), {120, 120});
    counter.AddComponent<engine::Image>().SetSprite("icon_SkipIts");
    Label(e, "Minus", &counter.GetTransform(), "-1");
    // Only the counter is hidden. The manager sits on the parent object, which is switched on
    // below, so it stays active while the counter is off.
    counter.SetActive(false);
    obj.AddComponent<SkipItsManager>().skipItCountDownObject = &counter;
    obj.SetActive(true);
}

void BuildSkipItsIntroPopup(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, "SkipItsIntroPopup", parent);
    obj.SetActive(false);
    engine::GameObject& panel = Element(e, "Panel", &obj.GetTransform(), {900, 1000});
    panel.AddComponent<engine::Image>();
    Label(e, "Title", &panel.GetTransform(), "SKIP-ITS", 64, Keys::SkipItsTitle);
    // The button gets no caption of its own. A separate text is laid on it instead, so that the
    // popup has a direct link to the text it has to fill.
    engine::Button& claim = MakeButton(e, "GetFreeButton", &panel.GetTransform(), {600, 160}, {0, -300}, "");
    engine::Text& claimText = Label(e, "Text", &claim.GetTransform(), "");
    // Placed 700 from the centre, which is 200 beyond the edges of the panel, 1000 high. Both hang
    // on the root and start off, so the popup can switch them on when they are wanted.
    engine::GameObject& confettiTop = Element(e, "ConfettiTop", &obj.GetTransform(), {0, 0}, {0, 700});
    engine::GameObject& confettiBot = Element(e, "ConfettiBot", &obj.GetTransform(), {0, 0}, {0, -700});
    confettiTop.SetActive(false);
    confettiBot.SetActive(false);
    auto& popup = obj.AddComponent<SkipItsIntroPopup>();
    // Points at the panel and not at the full-size root, so whatever is done to it leaves the two
    // confetti objects, its siblings, where they are.
    popup.Popup = &RectOf(panel);
    popup.getFreeSkipItButton = &claim;
    popup.getFreeSkipItText = &claimText;
    popup.fxConfettiTopObject = &confettiTop;
    popup.fxConfettiBotObject = &confettiBot;
    // A transition object of its own, so the shorter or longer Duration set here changes no other
    // popup.
    auto transition = std::make_shared<Transitions::UIPopupTransition>();
    transition->Duration = 0.25f;
    popup.transition = transition;
    obj.SetActive(true);
}

}  // namespace Pelmar::UISystem::Builders
