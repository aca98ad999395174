#include "screens/LeaderboardBuilders.hpp"

#include <string>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShineEffect.hpp"
#include "screens/LeaderboardButtons.hpp"
#include "screens/LeaderboardColorPicker.hpp"
#include "screens/LeaderboardController.hpp"
#include "screens/LeaderboardRow.hpp"
#include "screens/VictoryScreenLeaderboardElement.hpp"
#include "screens/VictoryScreenReworkCanvasSetup.hpp"
#include "screens/WorldwideLeaderboardScreen.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/menu/RVButton.hpp"

namespace LeaderboardBuilders {

namespace {

namespace B = Pelmar::UISystem::Builders;

constexpr engine::Vec2 kRowSize{880, kRowHeight};
// The window shows seven rows at rest, three above the player row and three below, and the first
// seven places once the player has been carried to first place (the board then stands 10 lower:
// the final approach's last move is three rows less its slot gap).
constexpr float kWindowTop = 555, kWindowBottom = -565;
constexpr float kBoardY = 20;  // the player row on the screen

engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

engine::Image& Picture(engine::Engine& e, const std::string& name, engine::Transform* parent,
                       engine::Vec2 size, engine::Vec2 position, engine::Color colour,
                       const std::string& sprite = {}) {
    auto& image = B::CreateElement(e, name, parent, size, position).AddComponent<engine::Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    if (!sprite.empty()) image.SetSprite(sprite);
    return image;
}

engine::Text& Label(engine::Engine& e, const std::string& name, engine::Transform* parent,
                    const std::string& text, int fontSize, engine::Vec2 position) {
    engine::Text& label = B::CreateLabel(e, name, parent, text, fontSize);
    RectOf(label.GetGameObject()).SetAnchoredPosition(position);
    return label;
}

// A label that grows to the right from `position` as its text changes.
engine::Text& LeftLabel(engine::Engine& e, const std::string& name, engine::Transform* parent, int fontSize,
                        engine::Vec2 position) {
    engine::GameObject& obj =
        B::CreateElement(e, name, parent, {320, static_cast<float>(fontSize) * 1.4f}, position);
    engine::RectTransform& rect = RectOf(obj);
    rect.SetPivot({0, 0.5f});
    auto& label = obj.AddComponent<engine::Text>();
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAnchor::MiddleLeft);
    label.SetRaycastTarget(false);
    return label;
}

// Where row k sits at home: the better ranks above the player row, the worse below, and the
// player's slot (last in the list) behind the player row. The rows keep this order round the ring
// as they wrap, so the switch to first place finds the three rows above the player's place at
// the indices just before it (past row 0 it goes on from row 11, the slot staying out of it).
engine::Vec2 HomeOf(int index, int rows) {
    const int half = (rows - 1) / 2;
    if (index == rows - 1) return {0, 0};
    const int fromTop = index < half ? index : index + 1;
    return {0, kRowSpacing * static_cast<float>(half - fromTop)};
}

struct RowLook {
    bool isPlayer = false;
    bool tintOwnImage = false;  // the older board tints the whole row
};

LeaderboardRow& BuildRow(engine::Engine& e, engine::Transform* parent, const std::string& name,
                         engine::Vec2 home, RowLook look) {
    engine::GameObject& obj = B::CreateElement(e, name, parent, kRowSize, home);
    auto& row = obj.AddComponent<LeaderboardRow>();
    row.home = home;
    auto& background = obj.AddComponent<engine::Image>();
    background.SetRaycastTarget(false);
    background.SetColor(look.isPlayer ? engine::Color{1.0f, 0.80f, 0.25f, 1}
                                      : engine::Color{0.13f, 0.18f, 0.32f, 0.95f});
    engine::Transform* t = &obj.GetTransform();
    // The band behind the rank takes the colour of the rank's share of the players.
    engine::Image& band = Picture(e, "Band", t, {190, kRowHeight}, {-345, 0}, {1, 1, 1, 1});
    row.tint = look.tintOwnImage ? &background : &band;
    row.rankText = &Label(e, "Rank", t, "#0", 44, {-345, 0});
    engine::Image& frame = Picture(e, "PictureFrame", t, {116, 116}, {-175, 0}, {1, 1, 1, 0.9f});
    row.picture = &Picture(e, "Picture", &frame.GetTransform(), {104, 104}, {0, 0}, {1, 1, 1, 1});
    row.flag = &Picture(e, "Flag", &frame.GetTransform(), {54, 36}, {40, -44}, {1, 1, 1, 1});
    row.nameText = &LeftLabel(e, "Name", t, 42, {-90, 0});
    Picture(e, "CoinIcon", t, {52, 52}, {230, 0}, {1, 1, 1, 1}, "icon_Coins");
    row.pointsText = &LeftLabel(e, "Points", t, 42, {270, 0});
    row.pointsText->SetText("0");
    if (look.isPlayer) {
        static_cast<engine::RectTransform&>(row.pointsText->GetTransform()).SetAnchoredPosition({270, -20});
        Label(e, "Plus", t, "+", 34, {282, 36}).SetColor({0.1f, 0.45f, 0.1f, 1});
        row.addedPointsText = &LeftLabel(e, "AddedPoints", t, 34, {298, 36});
        row.addedPointsText->SetColor({0.1f, 0.45f, 0.1f, 1});
        for (engine::Text* text : {row.rankText.Get(), row.nameText.Get(), row.pointsText.Get()})
            text->SetColor({0.16f, 0.10f, 0.04f, 1});
    } else {
        engine::Image& marker = Picture(e, "Marker", t, {16, kRowHeight}, {432, 0}, {1, 0.85f, 0.3f, 1});
        row.marker = &marker.GetGameObject();
        marker.GetGameObject().SetActive(false);
    }
    return row;
}

// The board's rows and player row under a masked window; returns the window.
engine::GameObject& BuildBoard(engine::Engine& e, engine::Transform* parent, LeaderboardBoard& board,
                               RowLook look) {
    // The rows' coordinates have the player row at 0; the mask is the window onto them.
    engine::GameObject& holder = B::CreateElement(e, "Board", parent, {kRowSize.x, 0}, {0, kBoardY});
    engine::GameObject& window =
        B::CreateElement(e, "Window", &holder.GetTransform(), {1060, kWindowTop - kWindowBottom},
                         {0, (kWindowTop + kWindowBottom) / 2});
    window.AddComponent<engine::RectMask>();
    engine::GameObject& rows = B::CreateElement(e, "Rows", &window.GetTransform(), {kRowSize.x, 0},
                                                {0, -(kWindowTop + kWindowBottom) / 2});
    for (int i = 0; i < kRows; ++i) {
        const std::string name = i == kRows - 1 ? "PlayerSlot" : "Row" + std::to_string(i);
        board.bots.emplace_back(&BuildRow(e, &rows.GetTransform(), name, HomeOf(i, kRows), look));
    }
    RowLook playerLook = look;
    playerLook.isPlayer = true;
    board.player = &BuildRow(e, &rows.GetTransform(), "PlayerRow", {0, 0}, playerLook);
    const int half = (kRows - 1) / 2;
    board.downPoint = -kRowSpacing * (static_cast<float>(half) + 0.5f);
    board.upPoint = board.downPoint + kRowSpacing * static_cast<float>(kRows);
    board.rankWhichWillAnchorTo100 = LeaderboardBoard::FinalApproachRank;
    // Speeds in rows' units per second: up to 30 rows a second, held at 7.5 as the board slows.
    board.maxDownMoveAmount = -30 * kRowSpacing;
    board.acceleration = 25 * kRowSpacing;
    board.threshold = -7.5f * kRowSpacing;
    return holder;
}

engine::GameObject& Celebration(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                engine::Vec2 position) {
    engine::GameObject& obj = B::CreateElement(e, name, parent, {900, 200}, position);
    const engine::Color colours[] = {
        {1, 0.3f, 0.4f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.5f, 1, 0.5f, 1}};
    for (int i = 0; i < 12; ++i)
        Picture(e, "Bit" + std::to_string(i), &obj.GetTransform(), {18, 30},
                {-400.0f + 72.0f * static_cast<float>(i), static_cast<float>((i * 53) % 140) - 70.0f},
                colours[i % 4]);
    return obj;
}

constexpr const char* LevelEndPlaces[] = {"1st", "2nd", "3rd", "4th", "5th"};

}  // namespace

void FillColorBands(LeaderboardColorPicker& colors) {
    colors.colors = {
        {{1.0f, 0.76f, 0.18f, 1}, 0.001f}, {{0.72f, 0.45f, 1.0f, 1}, 0.01f}, {{0.25f, 0.62f, 1.0f, 1}, 0.1f}};
    colors.defaultColor = {0.35f, 0.75f, 0.72f, 1};
}

WorldwideLeaderboardScreen& BuildWorldwideLeaderboard(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = B::CreateViewObject(e, "WorldwideLeaderboardScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<WorldwideLeaderboardScreen>();
    engine::Transform* root = &obj.GetTransform();
    auto& colors = obj.AddComponent<LeaderboardColorPicker>();
    FillColorBands(colors);
    screen.leaderboardColors = &colors;

    Picture(e, "Background", root, {1080, 2400}, {0, 0}, {0.06f, 0.10f, 0.22f, 1});
    screen.podiumBackgroundObject =
        &Picture(e, "PodiumBackground", root, {1080, 2400}, {0, 0}, {0.30f, 0.20f, 0.05f, 0.55f})
             .GetGameObject();
    screen.rankingBackgroundObject =
        &Picture(e, "RankingBackground", root, {1080, 2400}, {0, 0}, {0.05f, 0.20f, 0.40f, 0.55f})
             .GetGameObject();
    screen.podiumGradiantsObject =
        &Picture(e, "PodiumGradients", root, {1080, 500}, {0, -700}, {1, 0.7f, 0.2f, 0.15f}).GetGameObject();
    screen.rankingGradiantsObject =
        &Picture(e, "RankingGradients", root, {1080, 500}, {0, -700}, {0.2f, 0.6f, 1, 0.15f}).GetGameObject();
    screen.podiumTopGradiantObject =
        &Picture(e, "PodiumTopGradient", root, {1080, 300}, {0, 800}, {1, 0.75f, 0.25f, 0.25f})
             .GetGameObject();
    screen.rankingTopGradiantObject =
        &Picture(e, "RankingTopGradient", root, {1080, 300}, {0, 800}, {0.3f, 0.65f, 1, 0.25f})
             .GetGameObject();
    for (auto* o : {&screen.podiumBackgroundObject, &screen.podiumGradiantsObject,
                    &screen.rankingBackgroundObject, &screen.rankingGradiantsObject})
        (*o)->SetActive(false);

    Label(e, "Title", root, "WORLDWIDE", 84, {0, 800});
    Label(e, "Subtitle", root, "LEADERBOARD", 52, {0, 710});

    engine::GameObject& board = BuildBoard(e, root, screen, {});
    screen.playerUiShiny = &screen.player->GetGameObject().AddComponent<engine::ShineEffect>();
    (void)board;

    screen.topConfettiFxObject = &Celebration(e, "TopConfetti", root, {0, 880});
    screen.particles = &Celebration(e, "Particles", root, {0, kBoardY});
    screen.particles->SetActive(false);

    engine::Button& rv = B::CreateButton(e, "LeaderboardRVButton", root, {520, 140}, {0, -640}, "");
    Label(e, "Label", &rv.GetTransform(), "x2 POINTS", 48, {-40, 0});
    engine::Image& rvIcon = Picture(e, "RVIcon", &rv.GetTransform(), {70, 70}, {190, 0}, {1, 1, 1, 1});
    auto& rvLook = rv.GetGameObject().AddComponent<Pelmar::Common::Utils::RVButton>();
    rvLook._placementId = WorldwideLeaderboardScreen::RvPlacement;
    rvLook._rvImage = &rvIcon;
    rvLook._rvIcon = "icon_rv";
    rvLook._skipItIcon = "icon_SkipIts";
    rvLook._loadingIcon = "icon_loading";
    rv.onClick.Add(&screen, &WorldwideLeaderboardScreen::OnRvButtonClick);
    screen.rvButton = &rv;
    engine::Button& cont =
        B::CreateButton(e, "LeaderboardContinueButton", root, {520, 140}, {0, -800}, "Continue");
    cont.onClick.Add(&screen, &WorldwideLeaderboardScreen::OnContinueButtonClick);
    screen.continueButton = &cont;
    rv.GetGameObject().SetActive(false);
    cont.GetGameObject().SetActive(false);

    obj.SetActive(true);
    return screen;
}

LeaderboardController& BuildOlderLeaderboard(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = B::CreateViewObject(e, "Leaderboard", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    Picture(e, "Background", root, {1080, 2400}, {0, 0}, {0.05f, 0.12f, 0.25f, 0.95f});
    Label(e, "Title", root, "LEADERBOARD", 72, {0, 780});
    auto& board = obj.AddComponent<LeaderboardController>();
    BuildBoard(e, root, board, {.isPlayer = false, .tintOwnImage = true});
    board.player->nicknameText = &Label(e, "Nickname", &board.player->GetTransform(), "", 30, {20, 40});
    board.particles = &Celebration(e, "Particles", root, {0, kBoardY});
    board.particles->SetActive(false);

    auto& handlers = obj.AddComponent<LeaderboardButtons>();
    engine::Button& get = B::CreateButton(e, "GetButton", root, {400, 140}, {-220, -760}, "Get");
    get.onClick.Add(&handlers, &LeaderboardButtons::OnGet);
    engine::Button& x2 = B::CreateButton(e, "X2RVButton", root, {400, 140}, {220, -760}, "x2");
    x2.onClick.Add(&handlers, &LeaderboardButtons::OnMultiply);
    engine::Button& cont = B::CreateButton(e, "ContinueButton", root, {520, 140}, {0, -760}, "Continue");
    cont.onClick.Add(&handlers, &LeaderboardButtons::OnContinue);
    board.getButton = &get.GetGameObject();
    board.rvMultiplierButton = &x2.GetGameObject();
    board.X2RV_Button = &x2;
    board.continueButton = &cont.GetGameObject();
    board.DeactivateAllButtons();
    // Hidden until the hub shows it; showing it starts a show, so it is never switched on here.
    return board;
}

VictoryScreenReworkCanvasSetup& BuildVictoryOverlay(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = B::CreateViewObject(e, "VictoryScreenReworkCanvas", parent);
    obj.SetActive(false);
    auto& overlay = obj.AddComponent<VictoryScreenReworkCanvasSetup>();
    engine::GameObject& canvas = B::CreateElement(e, "VSRCanvas", &obj.GetTransform(), {1080, 1920});
    engine::Transform* root = &canvas.GetTransform();
    overlay.VSRCanvas = &canvas;
    const char* banners[] = {"FirstBanner", "SecondBanner", "ThirdBanner", "PlaceBanner"};
    const char* bannerTexts[] = {"1st", "2nd", "3rd", ""};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& banner = B::CreateElement(e, banners[i], root, {800, 200}, {0, 700});
        Label(e, "Label", &banner.GetTransform(), bannerTexts[i], 96, {0, 0});
        banner.SetActive(false);
        overlay._banners.emplace_back(&banner);
    }
    engine::GameObject& list = B::CreateElement(e, "Leaderboard", root, {900, 700}, {0, 200});
    overlay.leaderboard = &list.GetTransform();
    for (int k = 0; k < 5; ++k) {
        engine::GameObject& rowObj =
            B::CreateElement(e, "Row" + std::to_string(k), &list.GetTransform(), {880, 120},
                             {0, 280.0f - 140.0f * static_cast<float>(k)});
        auto& row = rowObj.AddComponent<VictoryScreenLeaderboardElement>();
        row.PositionString = LevelEndPlaces[k];
        row.BG_Image = &Picture(e, "Background", &rowObj.GetTransform(), {880, 120}, {0, 0},
                                {0.13f, 0.18f, 0.32f, 0.95f});
        row.playerEntry =
            &Picture(e, "PlayerEntry", &rowObj.GetTransform(), {880, 120}, {0, 0}, {1, 0.8f, 0.25f, 0.35f});
        row.Position = &Label(e, "Position", &rowObj.GetTransform(), "", 44, {-370, 0});
        row.NickName = &Label(e, "NickName", &rowObj.GetTransform(), "", 40, {-20, 0});
        row.KillCount = &Label(e, "KillCount", &rowObj.GetTransform(), "x0", 40, {360, 0});
        row.RacerIcon = &Picture(e, "RacerIcon", &rowObj.GetTransform(), {96, 96}, {-260, 0}, {1, 1, 1, 1});
        row._racerIconImage = row.RacerIcon;
        row.Flag = &Picture(e, "Flag", &rowObj.GetTransform(), {54, 36}, {-180, 0}, {1, 1, 1, 1});
        row.ThreeDot = &Label(e, "ThreeDot", &rowObj.GetTransform(), "...", 60, {0, 0}).GetGameObject();
        row.ThreeDot->SetActive(false);
        row.cv = &rowObj.AddComponent<engine::CanvasGroup>();
    }
    overlay.currencyPanel = &B::CreateElement(e, "CurrencyPanel", root, {900, 120}, {0, 860}).GetTransform();
    engine::GameObject& coins = B::CreateElement(e, "CoinText", root, {600, 160}, {0, -300});
    overlay.cointext = &coins.GetTransform();
    overlay._Cointext = &coins.GetTransform();
    overlay.animatedCoins =
        &Picture(e, "AnimatedCoins", &coins.GetTransform(), {80, 80}, {-200, 0}, {1, 1, 1, 1}, "icon_Coins")
             .GetGameObject();
    overlay.totalCoin = &Label(e, "TotalCoin", &coins.GetTransform(), "0", 72, {40, 0});
    overlay.infoText = &Label(e, "InfoText", root, "", 48, {0, -180});
    overlay.infoTextCoinAmount = &Label(e, "InfoTextCoinAmount", root, "", 48, {260, -180});
    overlay.infoTextCoinImage =
        &Picture(e, "InfoTextCoinImage", root, {56, 56}, {360, -180}, {1, 1, 1, 1}, "icon_Coins");
    engine::GameObject& sliderObj = B::CreateElement(e, "Slider", root, {800, 60}, {0, -480});
    sliderObj.AddComponent<engine::Slider>();
    overlay.slider = &sliderObj.GetTransform();
    overlay._Slider = &sliderObj.GetTransform();
    engine::GameObject& sparks = B::CreateElement(e, "SliderParticles", &sliderObj.GetTransform(), {800, 60});
    overlay._sliderParticlesParent = &sparks;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& spark = B::CreateElement(e, "Spark" + std::to_string(i), &sparks.GetTransform(),
                                                     {40, 40}, {-320.0f + 160.0f * static_cast<float>(i), 0});
        auto& particles = spark.AddComponent<engine::ParticleSystem>();
        particles.Main().playOnAwake = false;
        overlay._sliderParticles.emplace_back(&particles);
    }
    sparks.SetActive(false);
    engine::Button& twice = B::CreateButton(e, "DoubleCoinButton", root, {520, 140}, {0, -640}, "x2");
    overlay.buttonDoubleCoin = &twice.GetTransform();
    overlay._ButtonDoubleCoin = &twice.GetGameObject();
    engine::Button& cont = B::CreateButton(e, "ContinueButton", root, {520, 140}, {0, -800}, "Continue");
    overlay.buttonContiune = &cont.GetTransform();
    overlay._ButtonContiune = &cont.GetGameObject();
    engine::GameObject& popUp = B::CreateElement(e, "NewZonePopUp", root, {800, 400}, {0, 0});
    overlay.newZonePopUp = &popUp.GetTransform();
    for (engine::GameObject* o : {&twice.GetGameObject(), &cont.GetGameObject(), &popUp, &sliderObj})
        o->SetActive(false);
    canvas.SetActive(false);  // nothing in the game raises its show
    obj.SetActive(true);
    return overlay;
}

void BuildLeaderboards(engine::Engine& e, engine::Transform* parent) {
    BuildWorldwideLeaderboard(e, parent);
    BuildOlderLeaderboard(e, parent);
    BuildVictoryOverlay(e, parent);
}

}  // namespace LeaderboardBuilders
