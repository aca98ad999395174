#include "screens/ScreenBuilders.hpp"

#include <memory>
#include <string>

#include "characters/Camera3dToUIManager.hpp"
#include "economy/CurrencyBarView.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "meta/CupHUD.hpp"
#include "screens/LeaderboardPlayerCountryController.hpp"
#include "screens/LevelEndManager.hpp"
#include "screens/LevelEndPlayerRankWidget.hpp"
#include "screens/LevelEndPodiumWidget.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/VictoryScreenReworkManager.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/menu/MenuBuilders.hpp"
#include "ui/menu/RVButton.hpp"

namespace Pelmar::UISystem::Builders {

namespace {

engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

engine::GameObject& Element(engine::Engine& e, const std::string& name, engine::Transform* parent,
                            engine::Vec2 size, engine::Vec2 position = {0, 0}) {
    engine::GameObject& obj = engine::CreateUiObject(e, name, parent);
    RectOf(obj).SetSizeDelta(size);
    RectOf(obj).SetAnchoredPosition(position);
    return obj;
}

engine::Text& Label(engine::Engine& e, const std::string& name, engine::Transform* parent, std::string text,
                    int fontSize = 48, engine::Vec2 position = {0, 0}) {
    engine::GameObject& obj = Element(e, name, parent, {0, 0}, position);
    auto& label = obj.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetRaycastTarget(false);
    RectOf(obj).SetSizeDelta({label.PreferredWidth() + 200, label.PreferredHeight()});
    return label;
}

engine::GameObject& Panel(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                          engine::Vec2 position, engine::Color colour) {
    engine::GameObject& obj = Element(e, name, parent, size, position);
    auto& image = obj.AddComponent<engine::Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    return obj;
}

engine::Button& MakeButton(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                           engine::Vec2 position, const std::string& caption, engine::Text** captionLabel = nullptr) {
    engine::GameObject& obj = Element(e, name, parent, size, position);
    auto& image = obj.AddComponent<engine::Image>();
    auto& button = obj.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    engine::Text& label = Label(e, "Label", &obj.GetTransform(), caption);
    if (captionLabel) *captionLabel = &label;
    return button;
}


// The podium seen by the projection: three anchors (first, second, third place), each with a
// holder the character is copied under.
engine::GameObject& BuildPodiumTemplate(engine::Engine& e) {
    engine::GameObject& podium = e.CreateTemplate("LevelEndPodium");
    auto& widget = podium.AddComponent<LevelEndPodiumWidget>();
    const engine::Vec3 places[] = {{0, 0, 0}, {-1.5f, -0.4f, 0}, {1.5f, -0.7f, 0}};
    const char* names[] = {"FirstAnchor", "SecondAnchor", "ThirdAnchor"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& anchor = e.CreateObject(names[i], &podium.GetTransform());
        anchor.GetTransform().SetLocalPosition(places[i]);
        e.CreateObject("Holder", &anchor.GetTransform());
        widget.anchors.emplace_back(&anchor.GetTransform());
    }
    return podium;
}

// The podium's picture: the projection camera sees only the podium's layer, from a spot high
// above every track (so the race camera never meets the podium), into a texture the podium
// background shows. Its size keeps the background's proportions.
constexpr engine::Vec2 kPodiumViewSize{1080, 900};

std::shared_ptr<engine::Texture> BuildProjection(engine::Engine& e) {
    if (Camera3dToUIManager* existing = Camera3dToUIManager::Instance()) {
        engine::GameObject* camera = existing->Camera.Get();
        auto* view = camera ? camera->GetComponent<engine::Camera>() : nullptr;
        return view ? view->TargetTexture() : nullptr;
    }
    engine::GameObject& obj = e.CreateObject("Camera3dToUIManager");
    obj.SetActive(false);
    obj.GetTransform().SetPosition({0, 10000, 0});
    auto& projection = obj.AddComponent<Camera3dToUIManager>();
    engine::GameObject& camera = e.CreateObject("Camera3dToUICamera", &obj.GetTransform());
    camera.GetTransform().SetLocalPosition({0, 0.6f, 0});
    auto& view = camera.AddComponent<engine::Camera>();
    view.SetEnabled(true);
    view.SetFieldOfView(22);
    view.SetFarClipPlane(60);
    view.SetClearFlags(engine::CameraClearFlags::SolidColor);
    view.SetBackgroundColor({0.55f, 0.74f, 0.93f, 1});
    view.SetCullingMask(1 << LevelEndPodiumWidget::CAMERA_3D_TO_UI_LAYER_INDEX);
    auto texture = std::make_shared<engine::RenderTexture>("PodiumView", static_cast<int>(kPodiumViewSize.x / 2),
                                                           static_cast<int>(kPodiumViewSize.y / 2));
    view.SetTargetTexture(texture);
    camera.SetActive(false);
    projection.Camera = &camera;
    obj.SetActive(true);
    return texture;
}

}  // namespace

LevelEndPlayerRankWidget& BuildRankRow(engine::Engine& e, engine::Transform* parent, engine::Vec2 position) {
    engine::GameObject& obj = Element(e, "RankRow", parent, {860, 120}, position);
    auto& row = obj.AddComponent<LevelEndPlayerRankWidget>();
    auto& background = obj.AddComponent<engine::Image>();
    background.SetColor({1, 1, 1, 0.2f});
    background.SetRaycastTarget(false);
    row.backgroundImage = &background;
    row.playerPosition = &Label(e, "Position", &obj.GetTransform(), "", 48, {-360, 0});
    engine::GameObject& avatar = Panel(e, "Avatar", &obj.GetTransform(), {90, 90}, {-250, 0}, {1, 1, 1, 1});
    row.playerAvatar = avatar.GetComponent<engine::Image>();
    engine::GameObject& flag = Panel(e, "Flag", &obj.GetTransform(), {60, 40}, {-170, 0}, {1, 1, 1, 1});
    row.playerFlag = flag.GetComponent<engine::Image>();
    row.playerName = &Label(e, "Name", &obj.GetTransform(), "", 44, {40, 0});
    engine::GameObject& icon = Panel(e, "CharacterIcon", &obj.GetTransform(), {90, 90}, {360, 0}, {1, 1, 1, 1});
    row.playerCharacterIcon = icon.GetComponent<engine::Image>();
    row.playerBorderImage = &Panel(e, "Border", &obj.GetTransform(), {880, 130}, {0, 0}, {1, 0.8f, 0.1f, 0.6f});
    row.playerBorderGlowImage = &Panel(e, "Glow", &obj.GetTransform(), {900, 140}, {0, 0}, {1, 0.9f, 0.3f, 0.3f});
    engine::GameObject& you = Element(e, "You", &obj.GetTransform(), {0, 0}, {250, 0});
    Label(e, "Label", &you.GetTransform(), "YOU", 36);
    row.playerYouObject = &you;
    row.goldMedalObject = &Panel(e, "GoldMedal", &obj.GetTransform(), {80, 80}, {-360, 0}, {1, 0.84f, 0, 1});
    row.silverMedalObject = &Panel(e, "SilverMedal", &obj.GetTransform(), {80, 80}, {-360, 0}, {0.75f, 0.75f, 0.75f, 1});
    row.bronzeMedalObject = &Panel(e, "BronzeMedal", &obj.GetTransform(), {80, 80}, {-360, 0}, {0.8f, 0.5f, 0.2f, 1});
    for (auto* o : {row.playerBorderImage.Get(), row.playerBorderGlowImage.Get(), row.playerYouObject.Get(),
                    row.goldMedalObject.Get(), row.silverMedalObject.Get(), row.bronzeMedalObject.Get()})
        o->SetActive(false);
    obj.SetActive(false);  // rows show when the timeline pops them in
    return row;
}

LevelEndScreen& BuildLevelEnd(engine::Engine& e, engine::Transform* parent) {
    // The managers first: the screen subscribes to the level-end manager on its first frame.
    engine::GameObject& managers = e.CreateObject("LevelEndManagers");
    managers.SetActive(false);
    managers.AddComponent<LevelEndManager>();
    managers.AddComponent<VictoryScreenReworkManager>();
    managers.AddComponent<LeaderboardPlayerCountryController>()._countryDataStorage =
        std::make_shared<Assets::PlayerProfiles::Data::CountriesDataStorage>(
            Assets::PlayerProfiles::Data::CountriesDataStorage::Defaults());
    managers.SetActive(true);
    const std::shared_ptr<engine::Texture> podiumView = BuildProjection(e);

    engine::GameObject& obj = CreateViewObject(e, "LevelEndScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<LevelEndScreen>();
    engine::Transform* root = &obj.GetTransform();
    Panel(e, "Background", root, {1080, 1920}, {0, 0}, {0.05f, 0.2f, 0.4f, 0.85f});

    screen.podiumBackgroundObject = &Panel(e, "PodiumBackground", root, kPodiumViewSize, {0, 350}, {0.2f, 0.4f, 0.8f, 0.5f});
    auto& podiumPicture =
        Element(e, "PodiumView", &screen.podiumBackgroundObject->GetTransform(), kPodiumViewSize).AddComponent<engine::RawImage>();
    podiumPicture.SetTexture(podiumView);
    podiumPicture.SetRaycastTarget(false);
    screen.podiumPanelObject = &Element(e, "PodiumPanel", root, {900, 500}, {0, 350});
    for (int k = 0; k < 3; ++k)
        screen.topThreePlayerRankWidgets.emplace_back(
            &BuildRankRow(e, &screen.podiumPanelObject->GetTransform(), {0, 140.0f - 140.0f * static_cast<float>(k)}));
    screen.topConfettiFxObject = &Element(e, "TopConfetti", root, {0, 0}, {0, 900});
    screen.rankingBackgroundObject = &Panel(e, "RankingBackground", root, {1080, 900}, {0, 350}, {0.3f, 0.3f, 0.4f, 0.5f});
    screen.rankingPanelObject = &Element(e, "RankingPanel", root, {900, 700}, {0, 350});
    for (int k = 0; k < 5; ++k)
        screen.defeatPlayerRanksWidgets.emplace_back(
            &BuildRankRow(e, &screen.rankingPanelObject->GetTransform(), {0, 280.0f - 140.0f * static_cast<float>(k)}));
    screen.podium3DObject = &BuildPodiumTemplate(e);

    CupHUD& hud = BuildCupHud(e, root, {0, 820});
    screen.cupHud = &hud;
    screen.cupHudObject = &hud.GetGameObject();

    screen.scoreVictoryBackgroundObject = &Panel(e, "ScoreVictoryBackground", root, {900, 260}, {0, -250}, {0.9f, 0.7f, 0.1f, 0.4f});
    screen.scoreDefeatBackgroundObject = &Panel(e, "ScoreDefeatBackground", root, {900, 260}, {0, -250}, {0.4f, 0.4f, 0.4f, 0.4f});
    engine::GameObject& scoreLine = Element(e, "ScoreInfo", root, {800, 80}, {0, -200});
    screen.scoreInfoRectTransform = &RectOf(scoreLine);
    screen.scoreInfoLabelText = &Label(e, "ScoreLabel", &scoreLine.GetTransform(), "", 48, {-150, 0});
    engine::GameObject& amount = Element(e, "ScoreAmount", &scoreLine.GetTransform(), {0, 0}, {250, 0});
    screen.scoreInfoAmountParentObject = &amount;
    screen.scoreInfoAmountText = &Label(e, "Amount", &amount.GetTransform(), "", 48);
    engine::GameObject& total = Element(e, "TotalReward", root, {400, 100}, {0, -320});
    Panel(e, "CoinIcon", &total.GetTransform(), {80, 80}, {-120, 0}, {1, 0.85f, 0.1f, 1})
        .GetComponent<engine::Image>()
        ->SetSprite("icon_Coins");
    screen.totalRewardObject = &total;
    screen.totalRewardAmount = &Label(e, "TotalAmount", &total.GetTransform(), "0", 64, {40, 0});

    auto& bar = BuildCurrencyBar(e, root);
    screen.currencyBarObject = &bar.GetGameObject();

    // The buttons sit in one holder so their local placements (0, 70) and (0, -150) read
    // from the same point, low on the screen.
    engine::GameObject& buttons = Element(e, "Buttons", root, {0, 0}, {0, -550});
    engine::Text* continueText = nullptr;
    engine::Button& cont = MakeButton(e, "ContinueButton", &buttons.GetTransform(), {520, 160}, {0, -150},
                                      LevelEndScreen::CONTINUE_TEXT, &continueText);
    cont.onClick.Add(&screen, &LevelEndScreen::OnContinueButtonClicked);
    screen.continueButton = &cont;
    screen.continueButtonText = continueText;
    engine::Button& claim = MakeButton(e, "ClaimCardPackButton", &buttons.GetTransform(), {520, 160}, {0, -150},
                                       "CLAIM 5 CARDS");
    claim.onClick.Add(&screen, &LevelEndScreen::OnClaimCardPackButtonClicked);
    screen.claimCardPackButton = &claim;
    engine::Text* twiceText = nullptr;
    engine::Button& twice =
        MakeButton(e, "DoubleRewardButton", &buttons.GetTransform(), {520, 160}, {0, 70}, "x2", &twiceText);
    twice.onClick.Add(&screen, &LevelEndScreen::OnDoubleRewardButtonClicked);
    RectOf(twiceText->GetGameObject()).SetAnchoredPosition({-150, 0});
    screen.doubleRewardAmount = &Label(e, "DoubledAmount", &twice.GetTransform(), "0", 48, {60, 0});
    engine::GameObject& rvIcon = Element(e, "RVIcon", &twice.GetTransform(), {80, 80}, {200, 0});
    auto& rv = twice.GetGameObject().AddComponent<Pelmar::Common::Utils::RVButton>();
    rv._placementId = "double_reward";
    rv._rvImage = &rvIcon.AddComponent<engine::Image>();
    rv._rvIcon = "icon_rv";
    rv._skipItIcon = "icon_SkipIts";
    rv._loadingIcon = "icon_loading";
    screen.doubleRewardButton = &twice;
    for (engine::Button* b : {&cont, &claim, &twice}) b->GetGameObject().SetActive(false);
    // Everything the timeline shows starts hidden, as a race start leaves it.
    for (const auto* o :
         {&screen.podiumBackgroundObject, &screen.podiumPanelObject, &screen.topConfettiFxObject,
          &screen.rankingBackgroundObject, &screen.rankingPanelObject, &screen.cupHudObject,
          &screen.scoreVictoryBackgroundObject, &screen.scoreDefeatBackgroundObject,
          &screen.totalRewardObject, &screen.currencyBarObject})
        (*o)->SetActive(false);
    scoreLine.SetActive(false);

    obj.SetActive(true);
    return screen;
}

}  // namespace Pelmar::UISystem::Builders
