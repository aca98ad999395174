/*
 * Builds the object trees of the worldwide leaderboard, the older in-scene leaderboard and the
 * victory overlay, fills in the references their components work with and connects the button
 * clicks. BuildLeaderboards runs the three screen builders in turn. The two leaderboards share
 * BuildBoard, which lays the rows out as a ring with HomeOf and BuildRow, then sets the wrap
 * points and speeds that the climb moves by. Each root is switched off before its components are
 * added, so nothing that starts on activation meets half-filled fields. The worldwide screen and
 * the overlay's root are switched on at the end, while the older board is left off.
 */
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
#include "ui/UiStyle.hpp"
#include "menu/RVButton.hpp"

namespace LeaderboardBuilders {

namespace {

namespace B = Pelmar::UISystem::Builders;
namespace Style = Pelmar::UISystem::Style;
namespace Palette = Pelmar::UISystem::Style::Palette;
namespace Type = Pelmar::UISystem::Style::Type;

// Offsets inside a row are measured from its centre, so its edges lie at -440 and 440. The band,
// picture, flag, name and marker are placed from this width and move with it; the coin icon and
// the points use fixed x values (250 and 285) and have to be moved by hand.
constexpr engine::Vec2 kRowSize{880, kRowHeight};
// The window shows seven rows at rest, three above the player row and three below, and the first
// seven places once the player has been carried to first place (the board then stands 10 lower:
// the final approach's last move is three rows less its slot gap).
constexpr float kWindowTop = 555, kWindowBottom = -565;
constexpr float kBoardY = 20;  // the player row on the screen
constexpr float kRankWidth = 210;

// The cast is unchecked, so it holds just for objects whose transform is a RectTransform, such as
// the canvas elements made here.
engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

// Pictures are decoration, so they ignore raycasts; a full-screen one would otherwise take the
// taps meant for what lies behind it. An empty sprite name leaves the image as a plain block of
// colour.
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
    return Style::Label(e, name, parent, text, fontSize, Palette::White, position);
}

// A label that grows to the right from `position` as its text changes, within `width`.
engine::Text& LeftLabel(engine::Engine& e, const std::string& name, engine::Transform* parent, int fontSize,
                        engine::Color colour, engine::Vec2 position, float width) {
    engine::Text& label = Style::Label(e, name, parent, "", fontSize, colour, position, width);
    engine::RectTransform& rect = RectOf(label.GetGameObject());
    // With the pivot on the left edge, `position` is where the text starts and `width` runs to the
    // right of it. The name at x -70 with width 250 therefore ends at 180, short of the coin icon,
    // whose left edge is at 223.
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({width, static_cast<float>(fontSize) * 1.3f});
    label.SetAlignment(engine::TextAnchor::MiddleLeft);
    return label;
}

// Where row k sits at home: the better ranks above the player row, the worse below, and the
// player's slot (last in the list) behind the player row. The rows keep this order round the ring
// as they wrap, so the switch to first place finds the three rows above the player's place at
// the indices just before it (past row 0 it goes on from row 11, the slot staying out of it).
engine::Vec2 HomeOf(int index, int rows) {
    // With 13 rows half is 6: row 0 rests 6 spacings up and row 5 one spacing up; row 6 skips the
    // player's place (fromTop 7) and rests one down, and row 11 rests 6 down. The count should be
    // odd: with 12 rows half is 5, and row 10 would rest at -6 spacings, already past a downPoint
    // of -5.5.
    const int half = (rows - 1) / 2;
    if (index == rows - 1) return {0, 0};
    const int fromTop = index < half ? index : index + 1;
    return {0, kRowSpacing * static_cast<float>(half - fromTop)};
}

// Both flags are off for an ordinary row of the worldwide board, so `{}` asks for that; BuildBoard
// copies the look it is given and sets isPlayer for the one fixed row.
struct RowLook {
    bool isPlayer = false;
    bool tintOwnImage = false;  // the older board tints the whole row
};

// Builds one row from left to right: rank band, picture with flag, name, coin icon, points. The
// player's row gets the added-points line and no marker, the other rows get a marker and no
// added-points line, so row.marker or row.addedPointsText is left unset depending on the kind.
LeaderboardRow& BuildRow(engine::Engine& e, engine::Transform* parent, const std::string& name,
                         engine::Vec2 home, RowLook look) {
    engine::Image& background = Style::Panel(e, name, parent, kRowSize, home);
    if (look.isPlayer) background.SetColor(Palette::PlayerRow);
    engine::GameObject& obj = background.GetGameObject();
    auto& row = obj.AddComponent<LeaderboardRow>();
    // The same position is kept in the component, because a climb moves the row and laying the
    // board out again has to bring it back here.
    row.home = home;
    engine::Transform* t = &obj.GetTransform();
    const float left = -kRowSize.x / 2;
    // The band behind the rank takes the colour of the rank's share of the players.
    engine::Image& band =
        Style::Panel(e, "Band", t, {kRankWidth, kRowSize.y - 20}, {left + 10 + kRankWidth / 2, 0});
    if (look.isPlayer) band.SetColor(Palette::Gold);
    // The image that takes the rank's colour: the whole row on the older board, otherwise just the
    // band. The band is built in both cases, since the rank text hangs from it.
    row.tint = look.tintOwnImage ? &background : &band;
    row.rankText = &Style::Label(e, "Rank", &band.GetTransform(), "#0", Type::Body, Palette::Ink, {0, 2},
                                 kRankWidth - 20);
    // The band ends at -440 + 10 + 210 = -220. The picture's centre falls at -440 + 30 + 210 + 55
    // = -145, so its left edge is at -200, 20 clear of the band.
    const float pictureX = left + 30 + kRankWidth + 55;
    row.picture = &Style::Icon(e, "Picture", t, "ProfileAnonym", {110, 110}, {pictureX, 0});
    row.flag = &Style::Icon(e, "Flag", t, "flag_default", {52, 38}, {pictureX + 40, -42});
    row.nameText = &LeftLabel(e, "Name", t, Type::Body, Palette::Ink, {pictureX + 75, 0}, 250);
    Style::Icon(e, "CoinIcon", t, Style::Sprites::Coins, {54, 54}, {250, 0});
    row.pointsText = &LeftLabel(e, "Points", t, Type::Body, Palette::Ink, {285, 0}, 150);
    row.pointsText->SetText("0");
    if (look.isPlayer) {
        // The total drops by 18 to leave room for the smaller line above it, where the fixed "+"
        // at x 296 stands just before the added points, which start at 312.
        RectOf(row.pointsText->GetGameObject()).SetAnchoredPosition({285, -18});
        Style::Label(e, "Plus", t, "+", Type::Caption, Palette::Grass, {296, 32});
        row.addedPointsText = &LeftLabel(e, "AddedPoints", t, Type::Caption, Palette::Grass, {312, 32}, 120);
    } else {
        engine::Image& marker = Style::Panel(e, "Marker", t, {14, kRowSize.y - 30}, {kRowSize.x / 2 - 16, 0});
        marker.SetColor(Palette::Sun);
        row.marker = &marker.GetGameObject();
        // The marker starts hidden on each row that has one; row.marker is the handle for showing
        // it.
        marker.GetGameObject().SetActive(false);
    }
    return row;
}

// Confetti bits in the style's colours, scattered over a band (or, with `sides`, down its two
// edges only, beside a list).
engine::GameObject& Celebration(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                engine::Vec2 position, engine::Vec2 size, float sides = 0) {
    // The scatter comes from the bit's index and not from random numbers, so a given size yields
    // the same picture at each build. The size has to be more than 60 wide and 40 high, or the
    // remainders below would divide by zero or a negative number.
    engine::GameObject& obj = B::CreateElement(e, name, parent, size, position);
    const engine::Color colours[] = {Palette::Coral, Palette::Sky, Palette::Gold, Palette::Grass,
                                     Palette::Gem};
    for (int i = 0; i < 18; ++i) {
        // The multiplier spreads neighbouring bits far apart within the width less a margin of 30
        // at each end. For a width of 1040 the range is 980: bit 0 lands at -490, bit 1 at -353,
        // and bit 8 (1096, remainder 116) at -374.
        float x = -size.x / 2 + 30 + static_cast<float>((i * 137) % static_cast<int>(size.x - 60));
        // Even bits go to the left edge and odd ones to the right, with a shift of -4 to 4 so they
        // don't line up. For the board (width 980, sides 60) the centres lie 456 to 464 from the
        // middle, outside the rows' edge at 440.
        if (sides > 0)
            x = (i % 2 ? 1.0f : -1.0f) * (size.x / 2 - sides / 2 + static_cast<float>((i * 13) % 9) - 4);
        const float y = -size.y / 2 + 20 + static_cast<float>((i * 71) % static_cast<int>(size.y - 40));
        engine::Image& bit = Picture(e, "Bit" + std::to_string(i), &obj.GetTransform(), {16, 30}, {x, y},
                                     colours[i % 5], Style::Sprites::Panel);
        bit.GetTransform().SetLocalRotation(
            engine::Quaternions::Euler(0, 0, static_cast<float>((i * 47) % 180)));
    }
    return obj;
}

// The board's rows and player row under a masked window; returns the window.
// The board's rows and player row under a masked window over a dark frame; returns the holder.
engine::GameObject& BuildBoard(engine::Engine& e, engine::Transform* parent, LeaderboardBoard& board,
                               RowLook look) {
    // The rows' coordinates have the player row at 0; the mask is the window onto them.
    engine::GameObject& holder = B::CreateElement(e, "Board", parent, {kRowSize.x, 0}, {0, kBoardY});
    // The window is 1000 by 1120 and its centre is 5 below the player row. The rows' parent is
    // moved by -windowAt, 5 up, which cancels that, so a row at y 0 is level with the holder
    // whatever the window's limits are.
    const engine::Vec2 windowSize{1000, kWindowTop - kWindowBottom};
    const engine::Vec2 windowAt{0, (kWindowTop + kWindowBottom) / 2};
    Style::Panel(e, "Frame", &holder.GetTransform(), windowSize + engine::Vec2{20, 30}, windowAt,
                 Style::Sprites::PanelDark);
    // The celebration of a stop sparkles beside the rows, behind them.
    board.particles = &Celebration(e, "Particles", &holder.GetTransform(), windowAt,
                                   windowSize - engine::Vec2{20, 40}, (windowSize.x - kRowSize.x) / 2);
    board.particles->SetActive(false);
    engine::GameObject& window = B::CreateElement(e, "Window", &holder.GetTransform(), windowSize, windowAt);
    // The mask cuts off rows outside the window, which hides the jump of a wrapping row from the
    // bottom of the ring to the top.
    window.AddComponent<engine::RectMask>();
    engine::GameObject& rows =
        B::CreateElement(e, "Rows", &window.GetTransform(), {kRowSize.x, 0}, -windowAt);
    // The order of this loop is part of the board's contract: top row first and the player's slot
    // last, because the climb takes the last entry as the slot and finds other rows by index.
    for (int i = 0; i < kRows; ++i) {
        const std::string name = i == kRows - 1 ? "PlayerSlot" : "Row" + std::to_string(i);
        board.bots.emplace_back(&BuildRow(e, &rows.GetTransform(), name, HomeOf(i, kRows), look));
    }
    RowLook playerLook = look;
    playerLook.isPlayer = true;
    // Added after the other rows so that it is drawn over the slot, which rests at the same place,
    // and over the rows that scroll past.
    board.player = &BuildRow(e, &rows.GetTransform(), "PlayerRow", {0, 0}, playerLook);
    const int half = (kRows - 1) / 2;
    // The row wraps half a spacing below the lowest home and comes back exactly one ring length
    // higher. With 13 rows the limits are -6.5 and 6.5 spacings, 13 apart, so a wrapped row lands
    // one spacing above the top one; any other distance would open a gap or make rows overlap.
    board.downPoint = -kRowSpacing * (static_cast<float>(half) + 0.5f);
    board.upPoint = board.downPoint + kRowSpacing * static_cast<float>(kRows);
    // This raises the limit from its default of 100 so that it meets the final approach's. With
    // the default, a stored rank of 110 would go to the final approach without being shown as 100
    // first.
    board.rankWhichWillAnchorTo100 = LeaderboardBoard::FinalApproachRank;
    // Speeds in rows' units per second: up to 30 rows a second, held at 7.5 as the board slows.
    board.maxDownMoveAmount = -30 * kRowSpacing;
    // The rate is a positive amount, while the two speeds are negative because the rows move down.
    // From rest, 30 rows a second takes 30 / 25 = 1.2 s to reach. At that speed a step of 1/60 s
    // moves half a row, within the rule that no step covers a whole row.
    board.acceleration = 25 * kRowSpacing;
    board.threshold = -7.5f * kRowSpacing;
    return holder;
}

engine::Image& FullScreen(engine::Engine& e, const std::string& name, engine::Transform* parent,
                          engine::Color colour) {
    return Picture(e, name, parent, {1080, 2400}, {0, 0}, colour);
}

// One entry for each of the overlay's five rows; the loop there indexes this table, so the two
// counts have to change together.
constexpr const char* LevelEndPlaces[] = {"1st", "2nd", "3rd", "4th", "5th"};

}  // namespace

void FillColorBands(LeaderboardColorPicker& colors) {
    // Each number is a share of the player count, listed from the best ranks down. With 100000
    // players the limits stand at ranks 100, 1000 and 10000, and worse ranks take the default
    // colour.
    colors.colors = {{Palette::Gold, 0.001f}, {Style::Hex(0xC99BF5), 0.01f}, {Style::Hex(0x8CC4F5), 0.1f}};
    colors.defaultColor = Style::Hex(0x9FE0D6);
}

WorldwideLeaderboardScreen& BuildWorldwideLeaderboard(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = B::CreateViewObject(e, "WorldwideLeaderboardScreen", parent);
    // Switched off before the first component is added and on again in the last step, when the
    // references are in place.
    obj.SetActive(false);
    auto& screen = obj.AddComponent<WorldwideLeaderboardScreen>();
    engine::Transform* root = &obj.GetTransform();
    auto& colors = obj.AddComponent<LeaderboardColorPicker>();
    FillColorBands(colors);
    screen.leaderboardColors = &colors;

    // Backgrounds: deep water, lit warmer after a podium finish, plainer after any other.
    FullScreen(e, "Background", root, Palette::Night);
    screen.podiumBackgroundObject =
        &FullScreen(e, "PodiumBackground", root, Style::Hex(0x27508F)).GetGameObject();
    screen.rankingBackgroundObject =
        &FullScreen(e, "RankingBackground", root, Style::Hex(0x173A5E)).GetGameObject();
    screen.podiumGradiantsObject =
        &Picture(e, "PodiumGradients", root, {1080, 600}, {0, -660}, Style::Hex(0x3B6FB8, 0.8f))
             .GetGameObject();
    screen.rankingGradiantsObject =
        &Picture(e, "RankingGradients", root, {1080, 600}, {0, -660}, Style::Hex(0x1F4A75, 0.8f))
             .GetGameObject();
    screen.podiumTopGradiantObject =
        &Picture(e, "PodiumTopGradient", root, {1080, 420}, {0, 750}, Style::Hex(0x1E3F73, 0.9f))
             .GetGameObject();
    screen.rankingTopGradiantObject =
        &Picture(e, "RankingTopGradient", root, {1080, 420}, {0, 750}, Style::Hex(0x12304F, 0.9f))
             .GetGameObject();
    // The builder doesn't know how the race ended, so the backgrounds and lower gradients of both
    // finishes start hidden.
    for (auto* o : {&screen.podiumBackgroundObject, &screen.podiumGradiantsObject,
                    &screen.rankingBackgroundObject, &screen.rankingGradiantsObject})
        (*o)->SetActive(false);

    screen.topConfettiFxObject = &Celebration(e, "TopConfetti", root, {0, 905}, {1040, 90});
    Style::Icon(e, "Globe", root, "icon_globe", {120, 120}, {-330, 790});
    Style::Label(e, "Title", root, "WORLDWIDE", Type::Title, Palette::White, {60, 812}, 560);
    Style::Label(e, "Subtitle", root, "LEADERBOARD", Type::Caption, Palette::Gold, {60, 740}, 560);

    BuildBoard(e, root, screen, {});
    // This has to follow BuildBoard, which sets screen.player.
    screen.playerUiShiny = &screen.player->GetGameObject().AddComponent<engine::ShineEffect>();

    engine::Button& rv = Style::Button(e, "LeaderboardRVButton", root, {560, 150}, {0, -660}, "x2 POINTS",
                                       Style::ButtonKind::Offer, {}, Style::Sprites::Video);
    auto& rvLook = rv.GetGameObject().AddComponent<Pelmar::Common::Utils::RVButton>();
    rvLook._placementId = WorldwideLeaderboardScreen::RvPlacement;
    // The button's icon is found by its child's name, "Icon". If the button builder named it
    // differently, _rvImage would stay unset without any error here.
    for (std::size_t i = 0; i < rv.GetTransform().ChildCount(); ++i)
        if (engine::Transform* child = rv.GetTransform().GetChild(i); child->GetGameObject().Name() == "Icon")
            rvLook._rvImage = child->GetGameObject().GetComponent<engine::Image>();
    rvLook._rvIcon = Style::Sprites::Video;
    rvLook._skipItIcon = Style::Sprites::SkipIts;
    rvLook._loadingIcon = Style::Sprites::Loading;
    rv.onClick.Add(&screen, &WorldwideLeaderboardScreen::OnRvButtonClick);
    screen.rvButton = &rv;
    engine::Button& cont = Style::Button(e, "LeaderboardContinueButton", root, {560, 150}, {0, -830},
                                         "Continue", Style::ButtonKind::Primary);
    cont.onClick.Add(&screen, &WorldwideLeaderboardScreen::OnContinueButtonClick);
    screen.continueButton = &cont;
    // Both buttons are hidden before the root is switched on, so neither can be tapped until
    // something shows it.
    rv.GetGameObject().SetActive(false);
    cont.GetGameObject().SetActive(false);

    obj.SetActive(true);
    return screen;
}

LeaderboardController& BuildOlderLeaderboard(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = B::CreateViewObject(e, "Leaderboard", parent);
    obj.SetActive(false);
    engine::Transform* root = &obj.GetTransform();
    FullScreen(e, "Background", root, Style::Hex(0x0E2A45, 0.92f));
    Style::Label(e, "Title", root, "LEADERBOARD", Type::Title, Palette::White, {0, 790}, 900);
    auto& board = obj.AddComponent<LeaderboardController>();
    // The board component itself is the LeaderboardBoard being filled, and tintOwnImage makes the
    // rank colour cover whole rows.
    BuildBoard(e, root, board, {.isPlayer = false, .tintOwnImage = true});
    // An extra label that just the older board's player row has, set above the name line. It needs
    // board.player, so it comes after BuildBoard.
    board.player->nicknameText = &LeftLabel(e, "Nickname", &board.player->GetTransform(), Type::Small,
                                            Palette::InkSoft, {-45, 42}, 250);

    // Clicks go to this component and not to the board; it sits on the same object, so it lives as
    // long as the buttons below it.
    auto& handlers = obj.AddComponent<LeaderboardButtons>();
    engine::Button& get =
        Style::Button(e, "GetButton", root, {420, 150}, {-230, -760}, "Get", Style::ButtonKind::Primary);
    get.onClick.Add(&handlers, &LeaderboardButtons::OnGet);
    engine::Button& x2 = Style::Button(e, "X2RVButton", root, {420, 150}, {230, -760}, "x2",
                                       Style::ButtonKind::Offer, {}, Style::Sprites::Video);
    x2.onClick.Add(&handlers, &LeaderboardButtons::OnMultiply);
    // Get and x2 stand side by side, from -440 to -20 and from 20 to 440, and Continue is centred
    // at the same height. It overlaps both, so it is meant to take their place and not to be shown
    // with them.
    engine::Button& cont = Style::Button(e, "ContinueButton", root, {560, 150}, {0, -760}, "Continue",
                                         Style::ButtonKind::Primary);
    cont.onClick.Add(&handlers, &LeaderboardButtons::OnContinue);
    board.getButton = &get.GetGameObject();
    board.rvMultiplierButton = &x2.GetGameObject();
    board.X2RV_Button = &x2;
    board.continueButton = &cont.GetGameObject();
    // Called once the button fields are set, since before that the board has no buttons to hide.
    board.DeactivateAllButtons();
    // Hidden until the hub shows it; showing it starts a show, so it is never switched on here.
    return board;
}

VictoryScreenReworkCanvasSetup& BuildVictoryOverlay(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& obj = B::CreateViewObject(e, "VictoryScreenReworkCanvas", parent);
    obj.SetActive(false);
    // The component sits on the outer object and the visible parts under VSRCanvas, so the canvas
    // can be off while the component's own object stays active.
    auto& overlay = obj.AddComponent<VictoryScreenReworkCanvasSetup>();
    engine::GameObject& canvas = B::CreateElement(e, "VSRCanvas", &obj.GetTransform(), {1080, 1920});
    engine::Transform* root = &canvas.GetTransform();
    overlay.VSRCanvas = &canvas;
    // The order matters, because _banners is read by index: 0 to 2 are the first three places, and
    // 3 serves the other places, so its label is left blank here.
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
    // Rows are 120 high and 140 apart, which leaves gaps of 20: their centres run 280, 140, 0,
    // -140, -280 and fit the list's height of 700.
    for (int k = 0; k < 5; ++k) {
        engine::GameObject& rowObj =
            B::CreateElement(e, "Row" + std::to_string(k), &list.GetTransform(), {880, 120},
                             {0, 280.0f - 140.0f * static_cast<float>(k)});
        auto& row = rowObj.AddComponent<VictoryScreenLeaderboardElement>();
        row.PositionString = LevelEndPlaces[k];
        engine::Transform* t = &rowObj.GetTransform();
        row.BG_Image = &Style::Panel(e, "Background", t, {880, 120}, {0, 0}, Style::Sprites::PanelDark);
        // It has the background's size and is added after it, so it covers the background while it
        // is on.
        row.playerEntry = &Style::Panel(e, "PlayerEntry", t, {880, 120});
        row.playerEntry->SetColor(Palette::PlayerRow);
        row.Position = &Style::Label(e, "Position", t, "", Type::Body, Palette::White, {-370, 0}, 110);
        row.NickName = &Style::Label(e, "NickName", t, "", Type::Body, Palette::White, {20, 0}, 420);
        row.KillCount = &Style::Label(e, "KillCount", t, "x0", Type::Body, Palette::White, {370, 0}, 110);
        row.RacerIcon = &Style::Icon(e, "RacerIcon", t, "icon_character_default", {96, 96}, {-260, 0});
        row._racerIconImage = row.RacerIcon;
        row.Flag = &Style::Icon(e, "Flag", t, "flag_default", {54, 38}, {-180, 0});
        row.ThreeDot = &Label(e, "ThreeDot", t, "...", Type::Heading, {0, 0}).GetGameObject();
        row.ThreeDot->SetActive(false);
        // The group is on the row's own object, so its alpha fades the whole row, children
        // included.
        row.cv = &rowObj.AddComponent<engine::CanvasGroup>();
    }
    overlay.currencyPanel = &B::CreateElement(e, "CurrencyPanel", root, {900, 120}, {0, 860}).GetTransform();
    engine::GameObject& coins = B::CreateElement(e, "CoinText", root, {600, 160}, {0, -300});
    overlay.cointext = &coins.GetTransform();
    // Several elements here are held in two fields, such as cointext and _Cointext or slider and
    // _Slider. Both must refer to the same element, so replace them together.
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
        // Without this, switching the sparks' parent on would start all five systems by itself.
        // They stand 160 apart, from -320 to 320 along the slider.
        particles.Main().playOnAwake = false;
        overlay._sliderParticles.emplace_back(&particles);
    }
    sparks.SetActive(false);
    engine::Button& twice = Style::Button(e, "DoubleCoinButton", root, {520, 150}, {0, -640}, "x2",
                                          Style::ButtonKind::Offer, {}, Style::Sprites::Video);
    overlay.buttonDoubleCoin = &twice.GetTransform();
    overlay._ButtonDoubleCoin = &twice.GetGameObject();
    engine::Button& cont = Style::Button(e, "ContinueButton", root, {520, 150}, {0, -800}, "Continue",
                                         Style::ButtonKind::Primary);
    overlay.buttonContiune = &cont.GetTransform();
    overlay._ButtonContiune = &cont.GetGameObject();
    engine::GameObject& popUp = B::CreateElement(e, "NewZonePopUp", root, {800, 400}, {0, 0});
    overlay.newZonePopUp = &popUp.GetTransform();
    // These four start hidden one by one, so showing the canvas alone doesn't bring them up.
    for (engine::GameObject* o : {&twice.GetGameObject(), &cont.GetGameObject(), &popUp, &sliderObj})
        o->SetActive(false);
    canvas.SetActive(false);  // nothing in the game raises its show
    obj.SetActive(true);
    return overlay;
}

// The references the builders return are not needed here, as each screen is already attached under
// `parent`. Calling this twice would add a second set of screens.
void BuildLeaderboards(engine::Engine& e, engine::Transform* parent) {
    BuildWorldwideLeaderboard(e, parent);
    BuildOlderLeaderboard(e, parent);
    BuildVictoryOverlay(e, parent);
}

}  // namespace LeaderboardBuilders
