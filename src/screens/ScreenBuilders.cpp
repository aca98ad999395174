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
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/RenderTexture.hpp"
#include "meta/CupHUD.hpp"
#include "screens/LeaderboardPlayerCountryController.hpp"
#include "screens/LevelEndManager.hpp"
#include "screens/LevelEndPlayerRankWidget.hpp"
#include "screens/LevelEndPodiumWidget.hpp"
#include "screens/LevelEndScreen.hpp"
#include "screens/RaceScreenBuilders.hpp"
#include "screens/VictoryScreenReworkManager.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"
#include "menu/MenuBuilders.hpp"
#include "menu/RVButton.hpp"

namespace Pelmar::UISystem::Builders {

namespace {

namespace Palette = Style::Palette;
namespace Type = Style::Type;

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

constexpr int kPodiumLayer = LevelEndPodiumWidget::CAMERA_3D_TO_UI_LAYER_INDEX;

// A block of the podium, on the layer the projection sees.
void PodiumBlock(engine::Engine& e, const char* name, engine::Transform& parent, engine::Vec3 size, engine::Vec3 at,
                 engine::Color colour) {
    engine::GameObject& block = e.CreateObject(name, &parent);
    block.SetLayer(kPodiumLayer);
    block.GetTransform().SetLocalPosition(at);
    auto& r = block.AddComponent<engine::MeshRenderer>();
    r.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Box(size)));
    auto material = engine::Material::Create(name);
    material->SetMainColor(colour);
    r.SetSharedMaterial(material);
}

// The podium seen by the projection: three steps (first in the middle and highest, second on the
// left, third on the right, as the camera sees them) on a floor, each with its number on its
// face, and an anchor on top of each with a holder the character is copied under. The anchors
// turn the characters round to face the camera.
engine::GameObject& BuildPodiumTemplate(engine::Engine& e) {
    engine::GameObject& podium = e.CreateTemplate("LevelEndPodium");
    podium.SetLayer(kPodiumLayer);
    auto& widget = podium.AddComponent<LevelEndPodiumWidget>();
    constexpr float kFloor = -1.3f, kStep = 1.5f;
    const engine::Vec3 places[] = {{0, 0, 0}, {-1.6f, -0.45f, 0}, {1.6f, -0.8f, 0}};
    const char* names[] = {"FirstAnchor", "SecondAnchor", "ThirdAnchor"};
    const engine::Color colours[] = {Palette::Gold, Style::Hex(0xC9D6E2), Style::Hex(0xE09A5B)};
    PodiumBlock(e, "Floor", podium.GetTransform(), {7, 0.16f, 2.6f}, {0, kFloor - 0.08f, 0.2f}, Style::Hex(0x2E7FC4));
    for (int i = 0; i < 3; ++i) {
        const float height = places[i].y - kFloor;
        const std::string step = "Step" + std::to_string(i + 1);
        PodiumBlock(e, step.c_str(), podium.GetTransform(), {kStep, height, kStep},
                    {places[i].x, kFloor + height / 2, 0}, colours[i]);
        engine::GameObject& number = e.CreateObject(step + "Number", &podium.GetTransform());
        number.SetLayer(kPodiumLayer);
        number.GetTransform().SetLocalPosition({places[i].x, kFloor + height * 0.5f, -kStep / 2 - 0.01f});
        auto& text = number.AddComponent<engine::TextMesh>();
        text.SetText(std::to_string(i + 1));
        text.SetCharacterSize(std::min(0.5f, height * 0.7f));
        text.SetColor(Palette::White);
        text.SetAnchor(engine::TextAnchor::MiddleCenter);
        text.SetAlignment(engine::TextMesh::Alignment::Center);

        engine::GameObject& anchor = e.CreateObject(names[i], &podium.GetTransform());
        anchor.SetLayer(kPodiumLayer);
        anchor.GetTransform().SetLocalPosition(places[i]);
        anchor.GetTransform().SetLocalEulerAngles({0, 180, 0});
        e.CreateObject("Holder", &anchor.GetTransform()).SetLayer(kPodiumLayer);
        widget.anchors.emplace_back(&anchor.GetTransform());
    }
    return podium;
}

// The podium's picture: the projection camera sees only the podium's layer, from a spot high
// above every track (so the race camera never meets the podium), into a texture the podium
// frame shows. Its size keeps the frame's proportions; its view holds the podium with the
// winners standing on it.
constexpr engine::Vec2 kPodiumViewSize{960, 340};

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
    camera.GetTransform().SetLocalPosition({0, 0.2f, 0});
    auto& view = camera.AddComponent<engine::Camera>();
    view.SetEnabled(true);
    view.SetFieldOfView(12.5f);
    view.SetFarClipPlane(60);
    view.SetClearFlags(engine::CameraClearFlags::SolidColor);
    view.SetBackgroundColor(Style::Hex(0x8FD3FF));
    view.SetCullingMask(1 << kPodiumLayer);
    auto texture = std::make_shared<engine::RenderTexture>("PodiumView", static_cast<int>(kPodiumViewSize.x / 2),
                                                           static_cast<int>(kPodiumViewSize.y / 2));
    view.SetTargetTexture(texture);
    camera.SetActive(false);
    projection.Camera = &camera;
    obj.SetActive(true);
    return texture;
}

// A button of the results: the style's button, its caption label handed back.
engine::Button& ResultButton(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                             const std::string& caption, Style::ButtonKind kind, engine::Text** captionLabel = nullptr,
                             const std::string& icon = {}) {
    engine::Button& button = Style::Button(e, name, parent, size, {0, 0}, caption, kind, {}, icon);
    if (captionLabel)
        if (engine::Transform* label = button.GetTransform().Find("Label"))
            *captionLabel = label->GetGameObject().GetComponent<engine::Text>();
    return button;
}

}  // namespace

LevelEndPlayerRankWidget& BuildRankRow(engine::Engine& e, engine::Transform* parent, engine::Vec2 position) {
    constexpr engine::Vec2 kRow{940, 96};
    engine::GameObject& obj = Element(e, "RankRow", parent, kRow, position);
    auto& row = obj.AddComponent<LevelEndPlayerRankWidget>();
    auto& background = obj.AddComponent<engine::Image>();
    background.SetSprite(Style::Sprites::Panel);
    background.SetRaycastTarget(false);
    row.backgroundImage = &background;
    // The player's row: a halo round it and the player's colour inside a gold rim, under the
    // row's content so its ink reads on it.
    row.playerBorderGlowImage =
        &Style::Panel(e, "Glow", &obj.GetTransform(), {kRow.x + 40, kRow.y + 40}, {0, 0}, "ui_glow").GetGameObject();
    row.playerBorderImage = &Style::Panel(e, "Border", &obj.GetTransform(), kRow, {0, 0}, "ui_row_player").GetGameObject();
    row.playerPosition = &Style::Label(e, "Position", &obj.GetTransform(), "", Type::Body, Palette::Ink, {-400, 0}, 110);
    row.goldMedalObject = &Style::Icon(e, "GoldMedal", &obj.GetTransform(), "rank_1", {80, 80}, {-400, 2}).GetGameObject();
    row.silverMedalObject =
        &Style::Icon(e, "SilverMedal", &obj.GetTransform(), "rank_2", {80, 80}, {-400, 2}).GetGameObject();
    row.bronzeMedalObject =
        &Style::Icon(e, "BronzeMedal", &obj.GetTransform(), "rank_3", {80, 80}, {-400, 2}).GetGameObject();
    row.playerAvatar = &Style::Icon(e, "Avatar", &obj.GetTransform(), "ProfileAnonym", {76, 76}, {-300, 0});
    row.playerFlag = &Style::Icon(e, "Flag", &obj.GetTransform(), "flag_default", {50, 36}, {-232, 0});
    row.playerName = &Style::Label(e, "Name", &obj.GetTransform(), "", Type::Body, Palette::Ink, {22, 0}, 440);
    row.playerName->SetAlignment(engine::TextAnchor::MiddleLeft);
    row.nameFontSize = Type::Body;
    engine::Image& you = Style::Panel(e, "You", &obj.GetTransform(), {96, 42}, {300, 0}, "ui_tag");
    you.SetColor(Palette::Grass);
    Style::Label(e, "Label", &you.GetTransform(), "YOU", Type::Small, Palette::White, {0, 1}, 80);
    row.playerYouObject = &you.GetGameObject();
    row.playerCharacterIcon =
        &Style::Icon(e, "CharacterIcon", &obj.GetTransform(), "icon_character_default", {76, 76}, {404, 0});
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
    // From the top: the wallet, the cup, who finished where, the race's coins, the buttons.
    engine::Image& backdrop = Style::Panel(e, "Background", root, {0, 0}, {0, 0}, "ui_backdrop");
    RectOf(backdrop.GetGameObject()).SetAnchors({0, 0}, {1, 1});
    RectOf(backdrop.GetGameObject()).SetSizeDelta({0, 0});

    // A podium finish: the podium in 3D in its frame, and the three podium rows under it.
    screen.podiumBackgroundObject =
        &Style::Panel(e, "PodiumBackground", root, kPodiumViewSize + engine::Vec2{28, 28}, {0, 430}).GetGameObject();
    auto& podiumPicture = Element(e, "PodiumView", &screen.podiumBackgroundObject->GetTransform(), kPodiumViewSize, {0, 2})
                              .AddComponent<engine::RawImage>();
    podiumPicture.SetTexture(podiumView);
    podiumPicture.SetRaycastTarget(false);
    screen.podiumPanelObject = &Element(e, "PodiumPanel", root, {940, 320}, {0, 80});
    for (int k = 0; k < 3; ++k)
        screen.topThreePlayerRankWidgets.emplace_back(
            &BuildRankRow(e, &screen.podiumPanelObject->GetTransform(), {0, 108.0f - 108.0f * static_cast<float>(k)}));
    screen.topConfettiFxObject =
        &Style::Panel(e, "TopConfetti", root, {1080, 300}, {0, 800}, "fx_confetti").GetGameObject();

    // Any other finish: five ranking rows round the player's place on a dark panel.
    screen.rankingBackgroundObject =
        &Style::Panel(e, "RankingBackground", root, {980, 590}, {0, 300}, Style::Sprites::PanelDark).GetGameObject();
    screen.rankingPanelObject = &Element(e, "RankingPanel", root, {940, 560}, {0, 300});
    for (int k = 0; k < 5; ++k)
        screen.defeatPlayerRanksWidgets.emplace_back(
            &BuildRankRow(e, &screen.rankingPanelObject->GetTransform(), {0, 216.0f - 108.0f * static_cast<float>(k)}));
    screen.podium3DObject = &BuildPodiumTemplate(e);

    CupHUD& hud = RaceScreenBuilders::BuildCupWidget(e, root, {0, 694});
    screen.cupHud = &hud;
    screen.cupHudObject = &hud.GetGameObject();

    // The race's coins: the running total on a light panel after a podium finish and a dark one
    // after any other, each line of the tally popping in over it.
    screen.scoreVictoryBackgroundObject =
        &Style::Panel(e, "ScoreVictoryBackground", root, {700, 150}, {0, -250}).GetGameObject();
    screen.scoreDefeatBackgroundObject =
        &Style::Panel(e, "ScoreDefeatBackground", root, {700, 150}, {0, -250}, Style::Sprites::PanelDark)
             .GetGameObject();
    // The line rests in its holder and slides down from it when the coins are paid.
    engine::GameObject& scoreHolder = Element(e, "ScoreInfoHolder", root, {800, 80}, {0, -128});
    engine::GameObject& scoreLine = Element(e, "ScoreInfo", &scoreHolder.GetTransform(), {800, 80}, {0, 0});
    screen.scoreInfoRectTransform = &RectOf(scoreLine);
    engine::Image& linePill = Style::Panel(e, "LinePill", &scoreLine.GetTransform(), {800, 76}, {0, 0}, Style::Sprites::Pill);
    (void)linePill;
    screen.scoreInfoLabelText =
        &Style::Label(e, "ScoreLabel", &scoreLine.GetTransform(), "", Type::Body, Palette::White, {-110, 0}, 500);
    engine::GameObject& amount = Element(e, "ScoreAmount", &scoreLine.GetTransform(), {220, 76}, {250, 0});
    screen.scoreInfoAmountParentObject = &amount;
    screen.scoreInfoAmountText = &Style::Label(e, "Amount", &amount.GetTransform(), "", Type::Heading, Palette::Gold, {0, 0}, 220);
    engine::GameObject& total = Element(e, "TotalReward", root, {420, 110}, {0, -250});
    Style::Icon(e, "CoinIcon", &total.GetTransform(), Style::Sprites::Coins, {96, 96}, {-110, 0});
    screen.totalRewardObject = &total;
    screen.totalRewardAmount = &Style::Label(e, "TotalAmount", &total.GetTransform(), "0", Type::Title, Palette::Gold, {60, 0}, 240);

    auto& bar = BuildCurrencyBar(e, root);
    screen.currencyBarObject = &bar.GetGameObject();

    // The buttons sit in one holder so their local placements (0, 70) and (0, -150) read from
    // the same point, low on the screen.
    engine::GameObject& buttons = Element(e, "Buttons", root, {0, 0}, {0, -480});
    engine::Text* continueText = nullptr;
    engine::Button& cont = ResultButton(e, "ContinueButton", &buttons.GetTransform(), {520, 150},
                                        LevelEndScreen::CONTINUE_TEXT, Style::ButtonKind::Primary, &continueText);
    cont.onClick.Add(&screen, &LevelEndScreen::OnContinueButtonClicked);
    screen.continueButton = &cont;
    screen.continueButtonText = continueText;
    engine::Button& claim = ResultButton(e, "ClaimCardPackButton", &buttons.GetTransform(), {560, 150},
                                         "CLAIM 5 CARDS", Style::ButtonKind::Primary, nullptr, "icon_card_pack");
    claim.onClick.Add(&screen, &LevelEndScreen::OnClaimCardPackButtonClicked);
    screen.claimCardPackButton = &claim;
    // Double the coins: the video (or skip-it), the doubled amount with its coin, and the x2
    // badge, all inside the button.
    engine::Button& twice = ResultButton(e, "DoubleRewardButton", &buttons.GetTransform(), {540, 150}, "",
                                         Style::ButtonKind::Offer, nullptr, Style::Sprites::Video);
    if (engine::Transform* icon = twice.GetTransform().Find("Icon")) {
        RectOf(icon->GetGameObject()).SetSizeDelta({92, 92});
        RectOf(icon->GetGameObject()).SetAnchoredPosition({-182, 4});
    }
    Style::Icon(e, "Coin", &twice.GetTransform(), Style::Sprites::Coins, {70, 70}, {-82, 4});
    screen.doubleRewardAmount =
        &Style::Label(e, "DoubledAmount", &twice.GetTransform(), "0", Type::Heading, Palette::White, {38, 4}, 150);
    engine::Image& badge = Style::Panel(e, "TimesTwo", &twice.GetTransform(), {96, 76}, {186, 4}, "ui_tag");
    badge.SetColor(Palette::Coral);
    Style::Label(e, "Label", &badge.GetTransform(), "x2", Type::Body, Palette::White, {0, 1}, 80);
    auto& rv = twice.GetGameObject().AddComponent<Pelmar::Common::Utils::RVButton>();
    rv._placementId = "double_reward";
    if (engine::Transform* icon = twice.GetTransform().Find("Icon"))
        rv._rvImage = icon->GetGameObject().GetComponent<engine::Image>();
    rv._rvIcon = Style::Sprites::Video;
    rv._skipItIcon = Style::Sprites::SkipIts;
    rv._loadingIcon = Style::Sprites::Loading;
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
