#include "screens/RaceScreenBuilders.hpp"

#include <memory>
#include <string>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/profiles/PlayerProfileView.hpp"
#include "foundation/profiles/ProfileView.hpp"
#include "screens/InGameNotificationManager.hpp"
#include "screens/InGameScreen.hpp"
#include "screens/NotificationView.hpp"
#include "screens/PreRunScreen.hpp"
#include "screens/ReviveScreen.hpp"
#include "screens/ReviveScreenFlowManager.hpp"
#include "ui/Transitions.hpp"
#include "meta/CupHUD.hpp"
#include "meta/ChestroomBuilders.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"
#include "menu/MenuBuilders.hpp"

namespace RaceScreenBuilders {

namespace {

namespace Style = Pelmar::UISystem::Style;
namespace Palette = Pelmar::UISystem::Style::Palette;
namespace Type = Pelmar::UISystem::Style::Type;
using Pelmar::UISystem::Builders::CreateElement;
using Pelmar::UISystem::Builders::CreateViewObject;

// Pictures of the race screens' own pieces (their rows are in ui/UiPictures.cpp).
constexpr const char* kTag = "ui_tag";            // a white pill, tinted per use
constexpr const char* kPinUp = "marker_pin_up";   // a marker's disc pointing up at its bar
constexpr const char* kPinDown = "marker_pin_down";
constexpr const char* kDim = "ui_dim";            // the scene dimmed behind a countdown or an offer

engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

void Stretch(engine::GameObject& obj) {
    RectOf(obj).SetAnchors({0, 0}, {1, 1});
    RectOf(obj).SetSizeDelta({0, 0});
    RectOf(obj).SetAnchoredPosition({0, 0});
}

std::shared_ptr<Pelmar::UISystem::Transitions::UITransition> Fade(float seconds) {
    auto fade = std::make_shared<Pelmar::UISystem::Transitions::UIFadeTransition>();
    fade->Duration = seconds;
    return fade;
}

// A view inside a screen: its own canvas group, built inactive until its fields are set.
template <class T>
T& SubView(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
           engine::Vec2 position) {
    engine::GameObject& obj = CreateElement(e, name, parent, size, position);
    obj.AddComponent<engine::CanvasGroup>();
    return obj.AddComponent<T>();
}

// A small pill with a word on it ("YOU"): the style's tag, in `colour`.
engine::GameObject& Tag(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& word,
                        engine::Vec2 size, engine::Vec2 position, engine::Color colour = Palette::Grass) {
    engine::Image& pill = Style::Panel(e, name, parent, size, position, kTag);
    pill.SetColor(colour);
    Style::Label(e, "Label", &pill.GetTransform(), word, Style::FittingSize(word, Type::Small, size.x - 16),
                 Palette::White, {0, 1}, size.x - 16);
    return pill.GetGameObject();
}

// A marker riding along a progress bar: a pin in the marker's colour pointing at the bar, the
// racer's face on it, a crown for the leading place and, on the player's, the "YOU" tag. The
// player's hangs under the bar and the leader's stands over it, so the two never cover each
// other however close the racers are.
Indicator& BuildIndicator(engine::Engine& e, const std::string& name, engine::Transform* bar, bool ai) {
    const float side = ai ? 1.0f : -1.0f;  // above or below the bar
    engine::GameObject& obj = CreateElement(e, name, bar, {100, 120}, {0, 82 * side});
    obj.SetActive(false);
    obj.AddComponent<engine::CanvasGroup>();
    engine::Image& pin =
        Style::Icon(e, "Pin", &obj.GetTransform(), ai ? kPinDown : kPinUp, {100, 120});
    pin.SetColor(ai ? Palette::Gold : Palette::Grass);
    const engine::Vec2 face{0, 10 * side};
    engine::Image& picture =
        Style::Icon(e, "Face", &obj.GetTransform(), ai ? "icon_bot" : "icon_player", {82, 82}, face);
    auto& marker = obj.AddComponent<Indicator>();
    marker.ai = ai;
    // The leader's marker shows the leading bot's face; the player's, the player's own picture
    // (its PlayerProfileView, initialised by the progress bar).
    auto& view = obj.AddComponent<ProfileView>();
    marker.profileView = &view;
    view.profileImage = &picture;
    if (!ai) obj.AddComponent<PlayerProfileView>()._picture = &picture;
    // Over the leader's face; on the player's face's shoulder, clear of the bar above it.
    marker.crown = &Style::Icon(e, "Crown", &obj.GetTransform(), "icon_crown", {52, 44},
                                ai ? engine::Vec2{0, face.y + 56} : engine::Vec2{40, face.y + 30})
                        .GetGameObject();
    marker.crown->SetActive(false);
    if (!ai) marker.youTag = &Tag(e, "YouTag", &obj.GetTransform(), "YOU", {92, 40}, {0, face.y - 48});
    obj.SetActive(true);
    return marker;
}

// A bar of `width` with its fill and, when asked, the player's and the leader's markers.
ProgressBarView& BuildProgressBar(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                  float width, engine::Vec2 position, bool markers, bool leader) {
    engine::GameObject& obj = CreateElement(e, name, parent, {width, 36}, position);
    obj.SetActive(false);
    obj.AddComponent<engine::CanvasGroup>();
    engine::GameObject& group = CreateElement(e, "Group", &obj.GetTransform(), {width, 36});
    Style::Panel(e, "Back", &group.GetTransform(), {width, 36}, {0, 0}, Style::Sprites::Bar);
    engine::Image& fill = Style::Panel(e, "Fill", &group.GetTransform(), {width, 36}, {0, 0}, Style::Sprites::BarFill);
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    auto& bar = obj.AddComponent<ProgressBarView>();
    bar.fillBar = &fill;
    bar.progressBarGroup = &RectOf(group);
    bar.showFirstBot = leader;
    if (markers) bar.playerIndicator = &BuildIndicator(e, "PlayerIndicator", &group.GetTransform(), false);
    if (leader) bar.aiIndicator = &BuildIndicator(e, "LeaderIndicator", &group.GetTransform(), true);
    obj.SetActive(true);
    return bar;
}

// "LEVEL n" on a dark pill (the bar's level text).
engine::Text& LevelPill(engine::Engine& e, engine::Transform* parent, engine::Vec2 size, engine::Vec2 position) {
    engine::Image& pill = Style::Panel(e, "LevelPill", parent, size, position, Style::Sprites::Pill);
    return Style::Label(e, "Level", &pill.GetTransform(), "LEVEL 1", Type::Caption, Palette::White, {0, 0},
                        size.x - 24);
}

}  // namespace

CupHUD& BuildCupWidget(engine::Engine& e, engine::Transform* parent, engine::Vec2 position) {
    CupHUD& hud = Pelmar::UISystem::Builders::BuildCupHud(e, parent, position);
    auto& band = hud.GetGameObject().AddComponent<engine::Image>();
    band.SetSprite(Style::Sprites::PanelDark);
    band.SetRaycastTarget(false);
    return hud;
}

PreRunScreen& BuildPreRunScreen(engine::Engine& e, engine::Transform* parent, int cards) {
    engine::GameObject& obj = CreateViewObject(e, "PreRunScreen", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    auto& screen = obj.AddComponent<PreRunScreen>();
    screen.transition = Fade(0.15f);

    // The countdown dims the race behind it; the picture carries the dimming itself, so the
    // fade to full opacity leaves the scene visible through it.
    engine::Image& bg = Style::Panel(e, "CountDownBg", root, {0, 0}, {0, 0}, kDim);
    Stretch(bg.GetGameObject());
    bg.SetAlpha(0);
    screen.countDownBg = &bg;
    // The digits stand between the lobby and the player's racer, clear of the name over its head.
    screen.countDownText = &Style::Label(e, "CountDownText", root, "", 2 * Type::Display, Palette::White,
                                         {0, 290}, 700);
    RectOf(screen.countDownText->GetGameObject()).SetSizeDelta({700, 2 * Type::Display + 20});

    // The lobby: a row of cards, each a light card with the racer's picture, its flag on the
    // picture's shoulder and its name; an empty card is a grey one with a question mark.
    constexpr float kRowWidth = 1020, kCardHeight = 270;
    engine::GameObject& row = CreateElement(e, "LobbyCards", root, {kRowWidth, kCardHeight}, {0, 560});
    const float step = kRowWidth / static_cast<float>(cards > 0 ? cards : 1);
    const float cardWidth = step - 14;
    for (int i = 0; i < cards; ++i) {
        const float x = -kRowWidth / 2 + step * (static_cast<float>(i) + 0.5f);
        engine::GameObject& slot =
            CreateElement(e, "Slot" + std::to_string(i), &row.GetTransform(), {cardWidth, kCardHeight}, {x, 0});
        engine::GameObject& cardObj = CreateElement(e, "Card", &slot.GetTransform(), {cardWidth, kCardHeight});
        Style::Panel(e, "Frame", &cardObj.GetTransform(), {cardWidth, kCardHeight});
        auto& card = cardObj.AddComponent<BotPreRunProfile>();
        auto& view = cardObj.AddComponent<ProfileView>();
        const float side = std::min(cardWidth - 50, 128.0f);
        view.profileImage = &Style::Icon(e, "Picture", &cardObj.GetTransform(), "ProfileAnonym", {side, side}, {0, 36});
        engine::GameObject& holder =
            CreateElement(e, "FlagHolder", &cardObj.GetTransform(), {58, 42}, {side / 2 - 8, 36 - side / 2 + 10});
        card._flagVacant =
            &Style::Icon(e, "FlagVacant", &holder.GetTransform(), "flag_vacant", {58, 42}).GetGameObject();
        view.flagImage = &Style::Icon(e, "Flag", &holder.GetTransform(), "flag_default", {58, 42});
        view.nameText = &Style::Label(e, "Name", &cardObj.GetTransform(), "", Type::Caption, Palette::Ink,
                                      {0, -kCardHeight / 2 + 46}, cardWidth - 20);
        card.profileView = &view;
        card._youTag = &Tag(e, "YouTag", &cardObj.GetTransform(), "YOU", {100, 42}, {0, kCardHeight / 2 - 4});
        // Over everything else on the card, until a racer takes it.
        engine::Image& vacant = Style::Panel(e, "Vacant", &cardObj.GetTransform(), {cardWidth, kCardHeight});
        vacant.SetColor(Palette::Locked);
        Style::Label(e, "Mark", &vacant.GetTransform(), "?", Type::Title, Palette::White, {0, 6});
        card._vacant = &vacant.GetGameObject();
        card.Reset();
        screen.botPreRunProfiles.emplace_back(&card);
    }

    engine::Button& shark = Style::Button(e, "SharkButton", root, {460, 150}, {0, -600}, "SHARK START",
                                          Style::ButtonKind::Offer, {}, "icon_boost");
    shark.onClick.Add(&screen, &PreRunScreen::Callback_BoostButtonClicked);
    screen.sharkButton = &shark.GetGameObject();
    screen.sharkButton->SetActive(false);
    screen.cupHUD = &BuildCupWidget(e, root, {0, 800});
    obj.SetActive(true);
    return screen;
}

InGameScreen& BuildInGameScreen(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, "InGameScreen", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    auto& screen = obj.AddComponent<InGameScreen>();
    screen.transition = Fade(0.15f);

    // The top band: the back button in the corner, the track's progress with the player's and
    // the leader's markers, the level at the bar's end.
    engine::Button& back = Style::Button(e, "BackButton", root, {116, 116}, {-466, 840}, "", Style::ButtonKind::Light,
                                         {}, Style::Sprites::Back);
    back.onClick.Add(&screen, &InGameScreen::Callback_OnBackButtonClicked);
    screen.playerProgress = &BuildProgressBar(e, "ProgressBar", root, 600, {-30, 776}, true, true);
    screen.playerProgress->levelText = &LevelPill(e, root, {196, 60}, {436, 776});

    // The place, under the back button: a medal for the first three, else the ordinal.
    engine::Image& place = Style::Panel(e, "PlayerPos", root, {250, 170}, {-395, 500}, Style::Sprites::PanelDark);
    screen.playerPosText =
        &Style::Label(e, "PlayerPosText", &place.GetTransform(), "", Type::Display, Palette::White, {0, 4}, 236);
    for (int k = 1; k <= 3; ++k) {
        engine::Image& rank =
            Style::Icon(e, "Rank" + std::to_string(k), &place.GetTransform(), "rank_" + std::to_string(k), {150, 150});
        rank.GetGameObject().SetActive(false);
        screen.ranks.emplace_back(&rank.GetGameObject());
    }

    // The counters of the race, under the place: chest-room keys and kicks.
    // The keys held: three slots, a dim key under each, the key itself over it once held.
    engine::GameObject& keysIn = CreateElement(e, "ChestRoomKeysIn", root, {260, 86}, {-390, 230});
    engine::GameObject& keysOut = CreateElement(e, "ChestRoomKeysOut", root, {260, 86}, {-700, 230});
    auto& keys = SubView<ChestRoomKeysPopUp>(e, "ChestRoomKeys", root, {260, 86}, {-700, 230});
    keys.GetGameObject().AddComponent<engine::Image>().SetSprite(Style::Sprites::Pill);
    for (int k = 0; k < 3; ++k) {
        const engine::Vec2 at{-80.0f + 80.0f * static_cast<float>(k), 0};
        Style::Icon(e, "Slot" + std::to_string(k), &keys.GetTransform(), "icon_key", {62, 62}, at)
            .SetColor({1, 1, 1, 0.25f});
        engine::Image& key = Style::Icon(e, "Key" + std::to_string(k), &keys.GetTransform(), "icon_key", {62, 62}, at);
        key.GetGameObject().SetActive(false);
        keys.keyImages.emplace_back(&key.GetGameObject());
    }
    engine::GameObject& keySparks = CreateElement(e, "KeySparks", &keys.GetTransform(), {62, 62});
    auto& keyParticles = keySparks.AddComponent<engine::ParticleSystem>();
    keyParticles.Main().playOnAwake = false;
    keyParticles.Main().startLifetime = 0.4f;
    keyParticles.Main().startColor = Palette::Gold;
    keys._particles = &keySparks;
    auto keysSide = std::make_shared<Pelmar::UISystem::Transitions::UISidePopUpTransition>();
    keysSide->Duration = 0.3f;
    keys.transition = keysSide;
    keys.inPosition = &RectOf(keysIn);
    keys.outPosition = &RectOf(keysOut);
    screen.chestRoomKeysPopUp = &keys;
    // The same place holds the older keys panel, shown instead when the meta progression is off.
    ChestroomBuilders::BuildKeysPanel(e, root, -390, 230);

    // The kick counter rests at the left edge and slides in from beyond it.
    engine::GameObject& in = CreateElement(e, "KillCountIn", root, {200, 86}, {-420, 336});
    engine::GameObject& out = CreateElement(e, "KillCountOut", root, {200, 86}, {-700, 336});
    auto& kills = SubView<KillCountPopUp>(e, "KillCount", root, {200, 86}, {-700, 336});
    kills.GetGameObject().AddComponent<engine::Image>().SetSprite(Style::Sprites::Pill);
    Style::Icon(e, "Icon", &kills.GetTransform(), "icon_kick", {62, 62}, {-52, 0});
    auto side = std::make_shared<Pelmar::UISystem::Transitions::UISidePopUpTransition>();
    side->ShowDuration = 0;
    side->Duration = 0.3f;
    kills.transition = side;
    kills.inPosition = &RectOf(in);
    kills.outPosition = &RectOf(out);
    kills.killCountText = &Style::Label(e, "KillCountText", &kills.GetTransform(), "0", Type::Body,
                                        Palette::White, {34, 0}, 96);
    screen.killCountPopUp = &kills;
    obj.SetActive(true);
    return screen;
}

ReviveScreen& BuildReviveScreen(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, "ReviveScreen", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    auto& screen = obj.AddComponent<ReviveScreen>();
    screen.transition = Fade(0.2f);

    Stretch(Style::Panel(e, "Dim", root, {0, 0}, {0, 0}, kDim).GetGameObject());
    screen.cupHUD = &BuildCupWidget(e, root, {0, 800});

    // How far the player got: the level, and the bar with the player's marker where the fall was.
    engine::Image& panel = Style::Panel(e, "ProgressPanel", root, {940, 420}, {0, 330});
    Style::Label(e, "Title", &panel.GetTransform(), "REVIVE?", Type::Title, Palette::Ink, {0, 130}, 880);
    screen.playerProgress = &BuildProgressBar(e, "PlayerProgress", &panel.GetTransform(), 720, {0, -10}, true, false);
    screen.playerProgress->levelText = &LevelPill(e, &panel.GetTransform(), {220, 60}, {0, 62});
    if (Indicator* marker = screen.playerProgress->playerIndicator.Get())
        screen.playerIndicator = &marker->GetGameObject();

    // The coins the player would lose by giving up (hidden, with its coin, when there are none).
    screen.bonusCoinsText =
        &Style::Label(e, "BonusCoins", root, "", Type::Heading, Palette::Coral, {36, 40}, 300);
    Style::Icon(e, "Coin", &screen.bonusCoinsText->GetTransform(), Style::Sprites::Coins, {76, 76}, {-196, 0});

    // The offer's time running out, then the offer itself and the way out.
    screen.reviveCountDown = &BuildProgressBar(e, "ReviveCountDown", root, 500, {30, -110}, false, false);
    Style::Icon(e, "Timer", root, "icon_timer", {72, 72}, {-270, -108});
    engine::Button& revive = Style::Button(e, "ReviveButton", root, {560, 180}, {0, -290}, "REVIVE",
                                           Style::ButtonKind::Offer, {}, Style::Sprites::Video);
    revive.onClick.Add(&screen, &ReviveScreen::Callback_OnReviveButtonClicked);
    // The button shows a video, or a skip-it when one would be spent instead (set as it opens).
    if (engine::Transform* icon = revive.GetTransform().Find("Icon"))
        screen.reviveIcon = icon->GetGameObject().GetComponent<engine::Image>();
    engine::Button& restart = Style::Button(e, "RestartButton", root, {400, 120}, {0, -490}, "NO THANKS",
                                            Style::ButtonKind::Neutral);
    restart.onClick.Add(&screen, &ReviveScreen::Callback_OnRestartButtonClicked);
    auto& flow = obj.AddComponent<ReviveScreenFlowManager>();
    flow.noThanksButton = flow.restartButton = &restart.GetGameObject();
    flow.noThanksButtonText = restart.GetGameObject().GetComponentInChildren<engine::Text>(true);
    obj.SetActive(true);
    return screen;
}

NotificationView& BuildInGameNotifications(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = engine::CreateUiObject(e, "InGameNotifications", parent);
    obj.SetActive(false);
    Stretch(obj);
    // The template: a dark pill held against the right edge at the height its message asks for,
    // the icon at its left; it takes the width of its text when it is shown.
    engine::GameObject& note = engine::CreateUiObject(e, "Notification", &obj.GetTransform());
    RectOf(note).SetAnchors({1, 0.75f}, {1, 0.75f});
    RectOf(note).SetPivot({1, 0.5f});
    // Low enough that messages of different kinds shown together (a landing's bonus and its
    // perfect landing: 3 % of the screen apart) stack without covering each other, even at the
    // top of their pop-in.
    RectOf(note).SetSizeDelta({460, 52});
    RectOf(note).SetAnchoredPosition({-24, 0});
    note.AddComponent<engine::Image>().SetSprite(Style::Sprites::Pill);
    engine::Image& icon = Style::Icon(e, "Icon", &note.GetTransform(), "", {42, 42}, {-170, 0});
    engine::Text& text = Style::Label(e, "Text", &note.GetTransform(), "", Type::Caption, Palette::White, {40, 0}, 300);
    note.AddComponent<engine::Animator>();
    auto& notification = note.AddComponent<Notification>();
    notification.m_Icons = {"icon_Coins", "icon_boost", "", "", "", "icon_Gems"};
    notification.SetParts(&text, &icon);
    note.SetActive(false);
    auto& view = obj.AddComponent<NotificationView>();
    view.notificationTemplate = &note;
    view.pushPosition = 0;
    obj.AddComponent<InGameNotificationManager>().notificationView = &view;
    obj.SetActive(true);
    return view;
}

void BuildRaceScreens(engine::Engine& e, engine::Transform* parent) {
    BuildPreRunScreen(e, parent);
    BuildInGameScreen(e, parent);
    BuildReviveScreen(e, parent);
    BuildInGameNotifications(e, parent);
}

}  // namespace RaceScreenBuilders
