#include "screens/RaceScreenBuilders.hpp"

#include <memory>
#include <string>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/PlayerProfileView.hpp"
#include "foundation/ProfileView.hpp"
#include "screens/InGameNotificationManager.hpp"
#include "screens/InGameScreen.hpp"
#include "screens/NotificationView.hpp"
#include "screens/PreRunScreen.hpp"
#include "screens/ReviveScreen.hpp"
#include "screens/ReviveScreenFlowManager.hpp"
#include "ui/Transitions.hpp"
#include "ui/UiBuilders.hpp"

namespace RaceScreenBuilders {

namespace {

using Pelmar::UISystem::Builders::CreateButton;
using Pelmar::UISystem::Builders::CreateElement;
using Pelmar::UISystem::Builders::CreateLabel;
using Pelmar::UISystem::Builders::CreateViewObject;

engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

void Stretch(engine::GameObject& obj) {
    RectOf(obj).SetAnchors({0, 0}, {1, 1});
    RectOf(obj).SetSizeDelta({0, 0});
    RectOf(obj).SetAnchoredPosition({0, 0});
}

// An image that only shows: taps go through it to the race below.
engine::Image& Picture(engine::Engine& e, const std::string& name, engine::Transform* parent,
                       engine::Vec2 size, engine::Vec2 position, const std::string& sprite,
                       engine::Color color = {1, 1, 1, 1}) {
    engine::GameObject& obj = CreateElement(e, name, parent, size, position);
    auto& image = obj.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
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

Indicator& BuildIndicator(engine::Engine& e, const std::string& name, engine::Transform* bar, bool ai) {
    engine::GameObject& obj = CreateElement(e, name, bar, {90, 90}, {0, 70});
    obj.SetActive(false);
    obj.AddComponent<engine::CanvasGroup>();
    engine::Image& face = Picture(e, "Face", &obj.GetTransform(), {90, 90}, {0, 0}, ai ? "icon_bot" : "icon_player");
    auto& marker = obj.AddComponent<Indicator>();
    marker.ai = ai;
    // The leader's marker shows the leading bot's face and name; the player's, the player's own
    // profile (its PlayerProfileView, initialised by the progress bar).
    auto& view = obj.AddComponent<ProfileView>();
    marker.profileView = &view;
    view.profileImage = &face;
    view.nameText = &CreateLabel(e, "Name", &obj.GetTransform(), "", 28);
    RectOf(view.nameText->GetGameObject()).SetAnchoredPosition({0, 60});
    if (!ai) obj.AddComponent<PlayerProfileView>()._picture = &face;
    marker.crown =
        &Picture(e, "Crown", &obj.GetTransform(), {60, 40}, {0, 100}, "icon_crown").GetGameObject();
    marker.crown->SetActive(false);
    if (!ai) {
        marker.youTag = &CreateLabel(e, "YouTag", &obj.GetTransform(), "YOU", 28).GetGameObject();
        RectOf(*marker.youTag).SetAnchoredPosition({0, -60});
    }
    obj.SetActive(true);
    return marker;
}

// A bar of `width` with its fill and, when asked, the player's and the leader's markers and the
// level text.
ProgressBarView& BuildProgressBar(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                  float width, engine::Vec2 position, bool markers, bool leader, bool level) {
    engine::GameObject& obj = CreateElement(e, name, parent, {width, 40}, position);
    obj.SetActive(false);
    obj.AddComponent<engine::CanvasGroup>();
    engine::GameObject& group = CreateElement(e, "Group", &obj.GetTransform(), {width, 40});
    Picture(e, "Back", &group.GetTransform(), {width, 40}, {0, 0}, "bar_back", {0, 0, 0, 0.5f});
    engine::Image& fill = Picture(e, "Fill", &group.GetTransform(), {width, 40}, {0, 0}, "bar_fill");
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    auto& bar = obj.AddComponent<ProgressBarView>();
    bar.fillBar = &fill;
    bar.progressBarGroup = &RectOf(group);
    bar.showFirstBot = leader;
    if (markers) bar.playerIndicator = &BuildIndicator(e, "PlayerIndicator", &group.GetTransform(), false);
    if (leader) bar.aiIndicator = &BuildIndicator(e, "LeaderIndicator", &group.GetTransform(), true);
    if (level) {
        bar.levelText = &CreateLabel(e, "Level", &obj.GetTransform(), "LEVEL 1", 40);
        RectOf(bar.levelText->GetGameObject()).SetAnchoredPosition({0, -60});
    }
    obj.SetActive(true);
    return bar;
}

}  // namespace

PreRunScreen& BuildPreRunScreen(engine::Engine& e, engine::Transform* parent, int cards) {
    engine::GameObject& obj = CreateViewObject(e, "PreRunScreen", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    auto& screen = obj.AddComponent<PreRunScreen>();
    screen.transition = Fade(0.15f);

    engine::Image& bg = Picture(e, "CountDownBg", root, {0, 0}, {0, 0}, "", {0, 0, 0, 0.45f});
    Stretch(bg.GetGameObject());
    bg.SetAlpha(0);
    screen.countDownBg = &bg;
    screen.countDownText = &CreateLabel(e, "CountDownText", root, "", 240);
    RectOf(screen.countDownText->GetGameObject()).SetSizeDelta({600, 300});
    screen.countDownText->SetAlignment(engine::TextAnchor::MiddleCenter);

    engine::GameObject& row = CreateElement(e, "LobbyCards", root, {1000, 260}, {0, 520});
    const float step = 1000.0f / static_cast<float>(cards > 0 ? cards : 1);
    for (int i = 0; i < cards; ++i) {
        const float x = -500.0f + step * (static_cast<float>(i) + 0.5f);
        engine::GameObject& slot =
            CreateElement(e, "Slot" + std::to_string(i), &row.GetTransform(), {step - 10, 240}, {x, 0});
        engine::GameObject& cardObj = CreateElement(e, "Card", &slot.GetTransform(), {step - 10, 240});
        Picture(e, "Frame", &cardObj.GetTransform(), {step - 10, 240}, {0, 0}, "card_frame", {1, 1, 1, 0.8f});
        auto& card = cardObj.AddComponent<BotPreRunProfile>();
        auto& view = cardObj.AddComponent<ProfileView>();
        // Under the vacant placeholder, which covers it until the card is filled.
        engine::Image& picture = Picture(e, "Picture", &cardObj.GetTransform(), {110, 110}, {0, 20}, "");
        card._vacant = &Picture(e, "Vacant", &cardObj.GetTransform(), {120, 120}, {0, 20}, "card_vacant")
                            .GetGameObject();
        engine::GameObject& holder =
            CreateElement(e, "FlagHolder", &cardObj.GetTransform(), {80, 50}, {0, 60});
        card._flagVacant = &Picture(e, "FlagVacant", &holder.GetTransform(), {80, 50}, {0, 0}, "flag_vacant")
                                .GetGameObject();
        view.profileImage = &picture;
        view.flagImage = &Picture(e, "Flag", &holder.GetTransform(), {80, 50}, {0, 0}, "");
        view.nameText = &CreateLabel(e, "Name", &cardObj.GetTransform(), "", 30);
        RectOf(view.nameText->GetGameObject()).SetAnchoredPosition({0, -40});
        card.profileView = &view;
        card._youTag = &CreateLabel(e, "YouTag", &cardObj.GetTransform(), "YOU", 30).GetGameObject();
        RectOf(*card._youTag).SetAnchoredPosition({0, -90});
        card.Reset();
        screen.botPreRunProfiles.emplace_back(&card);
    }

    engine::Button& shark = CreateButton(e, "SharkButton", root, {420, 140}, {0, -600}, "SHARK START");
    shark.onClick.Add(&screen, &PreRunScreen::Callback_BoostButtonClicked);
    screen.sharkButton = &shark.GetGameObject();
    screen.sharkButton->SetActive(false);
    screen.cupHUD = &CreateLabel(e, "CupHUD", root, "CUP", 48).GetGameObject();
    RectOf(*screen.cupHUD).SetAnchoredPosition({0, 780});
    obj.SetActive(true);
    return screen;
}

InGameScreen& BuildInGameScreen(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, "InGameScreen", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    auto& screen = obj.AddComponent<InGameScreen>();
    screen.transition = Fade(0.15f);

    screen.playerProgress = &BuildProgressBar(e, "ProgressBar", root, 800, {0, 800}, true, true, true);

    engine::GameObject& place = CreateElement(e, "PlayerPos", root, {300, 200}, {-360, 560});
    screen.playerPosText = &CreateLabel(e, "PlayerPosText", &place.GetTransform(), "", 120);
    for (int k = 1; k <= 3; ++k) {
        engine::Image& rank = Picture(e, "Rank" + std::to_string(k), &place.GetTransform(), {180, 180},
                                      {0, 0}, "rank_" + std::to_string(k));
        rank.GetGameObject().SetActive(false);
        screen.ranks.emplace_back(&rank.GetGameObject());
    }

    engine::GameObject& keys = CreateElement(e, "ChestRoomKeys", root, {200, 100}, {420, 560});
    CreateLabel(e, "Keys", &keys.GetTransform(), "KEYS 0", 40);
    keys.SetActive(false);
    screen.chestRoomKeysPopUp = &keys;

    // The kick counter rests at the right edge and slides in from beyond it.
    engine::GameObject& in = CreateElement(e, "KillCountIn", root, {200, 100}, {420, 440});
    engine::GameObject& out = CreateElement(e, "KillCountOut", root, {200, 100}, {700, 440});
    auto& kills = SubView<KillCountPopUp>(e, "KillCount", root, {200, 100}, {700, 440});
    auto side = std::make_shared<Pelmar::UISystem::Transitions::UISidePopUpTransition>();
    side->ShowDuration = 0;
    side->Duration = 0.3f;
    kills.transition = side;
    kills.inPosition = &RectOf(in);
    kills.outPosition = &RectOf(out);
    kills.killCountText = &CreateLabel(e, "KillCountText", &kills.GetTransform(), "0", 56);
    screen.killCountPopUp = &kills;

    engine::Button& back = CreateButton(e, "BackButton", root, {120, 120}, {-440, 860}, "<");
    back.onClick.Add(&screen, &InGameScreen::Callback_OnBackButtonClicked);
    obj.SetActive(true);
    return screen;
}

ReviveScreen& BuildReviveScreen(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = CreateViewObject(e, "ReviveScreen", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    auto& screen = obj.AddComponent<ReviveScreen>();
    screen.transition = Fade(0.2f);

    Stretch(Picture(e, "Dim", root, {0, 0}, {0, 0}, "", {0, 0, 0, 0.6f}).GetGameObject());
    RectOf(CreateLabel(e, "Title", root, "REVIVE?", 96).GetGameObject()).SetAnchoredPosition({0, 500});
    screen.playerProgress = &BuildProgressBar(e, "PlayerProgress", root, 800, {0, 300}, true, false, true);
    if (Indicator* marker = screen.playerProgress->playerIndicator.Get())
        screen.playerIndicator = &marker->GetGameObject();
    screen.bonusCoinsText = &CreateLabel(e, "BonusCoins", root, "", 64);
    RectOf(screen.bonusCoinsText->GetGameObject()).SetAnchoredPosition({0, 120});
    screen.reviveCountDown =
        &BuildProgressBar(e, "ReviveCountDown", root, 600, {0, -80}, false, false, false);
    engine::Button& revive = CreateButton(e, "ReviveButton", root, {520, 180}, {0, -300}, "REVIVE");
    revive.onClick.Add(&screen, &ReviveScreen::Callback_OnReviveButtonClicked);
    engine::Button& restart = CreateButton(e, "RestartButton", root, {420, 120}, {0, -520}, "NO THANKS");
    restart.onClick.Add(&screen, &ReviveScreen::Callback_OnRestartButtonClicked);
    auto& flow = obj.AddComponent<ReviveScreenFlowManager>();
    flow.noThanksButton = flow.restartButton = &restart.GetGameObject();
    flow.noThanksButtonText = restart.GetGameObject().GetComponentInChildren<engine::Text>(true);
    screen.cupHUD = &CreateLabel(e, "CupHUD", root, "CUP", 48).GetGameObject();
    RectOf(*screen.cupHUD).SetAnchoredPosition({0, 780});
    obj.SetActive(true);
    return screen;
}

NotificationView& BuildInGameNotifications(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = engine::CreateUiObject(e, "InGameNotifications", parent);
    obj.SetActive(false);
    Stretch(obj);
    // The template: anchored at the right edge, at the height its message asks for.
    engine::GameObject& note = engine::CreateUiObject(e, "Notification", &obj.GetTransform());
    RectOf(note).SetAnchors({1, 0.75f}, {1, 0.75f});
    RectOf(note).SetSizeDelta({460, 90});
    RectOf(note).SetAnchoredPosition({-260, 0});
    CreateLabel(e, "Text", &note.GetTransform(), "", 44);
    Picture(e, "Icon", &note.GetTransform(), {70, 70}, {-190, 0}, "");
    note.AddComponent<engine::Animator>();
    auto& notification = note.AddComponent<Notification>();
    notification.m_Icons = {"icon_Coins", "icon_boost", "", "", "", "icon_Gems"};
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
