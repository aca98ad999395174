// The worldwide leaderboard screen as the game builds it: the rank model and row layout, the
// points of the rows, the climb at fixed frame times with its wraps, the final approach to first
// place, and the board's faults (a missing stored rank, doubling during a climb, points too big
// for the store).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/canvas/EventSystem.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "powerups/Sprint1Container.hpp"
#include "screens/LeaderboardColorPicker.hpp"
#include "screens/WorldwideLeaderboardScreen.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

constexpr float kSpacing = 160;  // the built board's row spacing

class Leaderboard : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        ui = Pelmar::UISystem::UIManager::Instance();
        board = ui->GetScreen<WorldwideLeaderboardScreen>();
        ASSERT_NE(board, nullptr);
        auto* meta = Pelmar::Features::FeatureManager::Configuration()->HybridMeta.Config();
        meta->WorldwideLeaderboardEnabled = true;
        meta->WorldwideLeaderboardFirstTimeAppearance = 1;
    }
    engine::Preferences& Prefs() { return foundation::PrefsStore(); }
    void StoreRank(int rank) { Prefs().SetInt(SaveKeys::Sprint1PlayerRank.name, rank); }
    int StoredRank() { return Prefs().GetInt(SaveKeys::Sprint1PlayerRank.name, INT_MIN); }
    bool RankStored() { return Prefs().HasKey(SaveKeys::Sprint1PlayerRank.name); }
    void Open() {
        ui->Clean();
        ASSERT_EQ(ui->OpenScreen<WorldwideLeaderboardScreen>(), board);
    }
    // Frames until the climb (and whatever follows it) has stopped; false when it never does.
    bool UntilSettled(int maxFrames = 60 * 30) {
        Frames(1);
        for (int i = 0; i < maxFrames; ++i) {
            if (!board->IsClimbing()) return true;
            Frames(1);
        }
        return false;
    }
    // The shown rows inside the window, top first (the player row included).
    std::vector<const LeaderboardRow*> ShownTopDown() {
        std::vector<const LeaderboardRow*> rows;
        for (const auto& r : board->bots)
            if (r->GetGameObject().ActiveSelf()) rows.push_back(r.Get());
        rows.push_back(board->player.Get());
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Y() > b->Y(); });
        return rows;
    }
    // Every row (the player's slot too) in screen order: each one place below the one above it.
    void ExpectRanksReadDownTheBoard(const char* when) {
        std::vector<const LeaderboardRow*> rows;
        for (const auto& r : board->bots) rows.push_back(r.Get());
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Y() > b->Y(); });
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->Rank(), rows[i - 1]->Rank() + 1) << when << " at y " << rows[i]->Y();
            EXPECT_NEAR(rows[i - 1]->Y() - rows[i]->Y(), kSpacing, 0.5f) << when;
        }
    }
    Sprint1Container& Hub() { return *Sprint1Container::Instance(); }
    bool Tap(std::string_view name) { return E().GetSystem<engine::EventSystem>().ClickObject(name); }

    Pelmar::UISystem::UIManager* ui = nullptr;
    WorldwideLeaderboardScreen* board = nullptr;
};

TEST(LeaderboardRules, FinalApproachOffsetFollowsTheRankModuloThirteen) {
    const int buffers[13] = {0, -1, -2, -3, -4, -5, 6, 0, 1, 2, 3, 4, 5};
    for (int mod = 0; mod < 13; ++mod) {
        int m = 0, replacement = 0, buffer = 0;
        LeaderboardBoard::FinalApproachOffset(13 * 7 + mod, m, replacement, buffer);
        EXPECT_EQ(m, mod);
        EXPECT_EQ(replacement, mod + 14);
        EXPECT_EQ(buffer, buffers[mod]) << "rank mod 13 = " << mod;
    }
    int m = 0, replacement = 0, buffer = 0;
    LeaderboardBoard::FinalApproachOffset(-3, m, replacement, buffer);  // the remainder keeps the sign
    EXPECT_EQ(m, -3);
    EXPECT_EQ(replacement, 11);
    EXPECT_EQ(buffer, -4);
}

TEST(LeaderboardRules, PointsAreStoredWholeAndWithinTheStore) {
    struct Case {
        double points;
        int stored;
    };
    for (const Case& c : {Case{12.9, 12}, Case{-3.7, -3}, Case{1e300, INT_MAX}, Case{-1e300, INT_MIN},
                          Case{std::numeric_limits<double>::infinity(), INT_MAX},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(LeaderboardBoard::StoredPointsValue(c.points), c.stored) << c.points;
    EXPECT_EQ(LeaderboardRow::PointsText(108), "108");
    EXPECT_EQ(LeaderboardRow::PointsText(-4), "0");
    EXPECT_EQ(LeaderboardRow::PointsText(10.5), "10.5");
}

TEST(LeaderboardRules, ARowTakesTheFirstBandThatCoversItsShare) {
    LeaderboardColorPicker colors;
    colors.colors = {{{1, 0, 0, 1}, 0.001f}, {{0, 1, 0, 1}, 0.01f}, {{0, 0, 1, 1}, 0.1f}};
    colors.defaultColor = {0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(colors.Evaluate(0.00001f), colors.colors[0].color);
    EXPECT_EQ(colors.Evaluate(0.01f), colors.colors[1].color) << "a share on a band's edge is inside it";
    EXPECT_EQ(colors.Evaluate(0.5f), colors.defaultColor);
    colors.colors.clear();
    EXPECT_EQ(colors.Evaluate(0.0f), colors.defaultColor);
}

TEST_F(Leaderboard, TheRankModelLaysTheBoardOutAroundTheStoredRank) {
    struct Case {
        int stored;       // INT_MIN: nothing stored
        bool firstOfRun;  // the first show since the game started
        int shown;        // 0: a fresh rank near the bottom; 1: first place
        int storedAfter;  // INT_MIN: still nothing stored; 0: the drawn rank
    };
    // First place ends the table: a board that showed it keeps to it for the life of the screen.
    const Case cases[] = {
        {INT_MIN, false, 0, INT_MIN}, {500, false, 500, 500}, {50, false, 100, 50}, {120, false, 100, 120},
        {121, false, 121, 121},       {1, true, 0, 0},        {1, false, 1, 1},     {-7, false, 1, 1},
    };
    for (const Case& c : cases) {
        if (c.stored == INT_MIN)
            Prefs().DeleteKey(SaveKeys::Sprint1PlayerRank.name);
        else
            StoreRank(c.stored);
        Hub().isStartedGame = c.firstOfRun;
        Open();
        const int rank = board->currentRank;
        if (c.shown == 0 && !c.firstOfRun) {
            EXPECT_GE(rank, 100000 - 500);
            EXPECT_LT(rank, 100000 - 100);
        } else if (c.firstOfRun) {
            EXPECT_GE(rank, board->minRankAfter1);
            EXPECT_LT(rank, board->maxRankAfter1);
        } else {
            EXPECT_EQ(rank, c.shown) << "stored " << c.stored;
        }
        if (c.storedAfter == INT_MIN)
            EXPECT_FALSE(RankStored()) << "nothing is stored until a climb stops";
        else
            EXPECT_EQ(StoredRank(), c.storedAfter == 0 ? rank : c.storedAfter) << "stored " << c.stored;
        if (c.shown == 1) {
            EXPECT_TRUE(board->isFirstOne);
            const float top = board->bots[0]->Y();
            Frames(60);
            EXPECT_FALSE(board->IsClimbing()) << "first place does not scroll";
            EXPECT_EQ(board->bots[0]->Y(), top);
            continue;
        }
        // Six better ranks above the player, six worse below, the player's slot behind the player.
        const int half = static_cast<int>(board->bots.size() - 1) / 2;
        for (int j = 0; j + 1 < static_cast<int>(board->bots.size()); ++j)
            EXPECT_EQ(board->bots[static_cast<std::size_t>(j)]->Rank(),
                      j < half ? rank - half + j : rank + 1 + j - half);
        EXPECT_EQ(board->bots.back()->Rank(), rank);
        EXPECT_EQ(board->firstRank, rank - half);
        EXPECT_EQ(board->player->rankText->GetText(), "#" + std::to_string(rank));
        const engine::Color band = board->leaderboardColors->Evaluate(static_cast<float>(rank) / 100000.0f);
        EXPECT_EQ(board->bots[0]->tint->GetColor(), band);
        Frames(60);  // the climb has begun: it is stopped by the next show
    }
}

TEST_F(Leaderboard, RowPointsAreMadeUpAroundThePlayersAndDoublingAddsTheRaceOnceMore) {
    Prefs().SetInt(SaveKeys::Sprint1Coins.name, 100);
    StoreRank(5000);
    Hub().AssignPoints(20);
    Hub().DoubleAssignPoints();
    Hub().DoubleAssignPoints();
    EXPECT_DOUBLE_EQ(Hub()._currentCoins, 160);
    Open();
    // The last push was doubled: it counts from 120 to 160, 40 of them just added.
    EXPECT_EQ(board->player->pointsText->GetText(), "120");
    EXPECT_EQ(board->player->addedPointsText->GetText(), "40");
    const std::size_t n = board->bots.size() - 1, half = n / 2;
    double above = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        const double p = std::stod(board->bots[i]->pointsText->GetText());
        EXPECT_LE(p, above) << "row " << i;
        if (i >= half) {
            EXPECT_LE(p, 160) << "row " << i;
        }
        above = p;
    }
    EXPECT_GE(std::stod(board->bots[0]->pointsText->GetText()), 160 + 6 - 3 + 3 - 40 - 3);
    EXPECT_EQ(board->bots.back()->pointsText->GetText(), "160");
    Frames(100);  // past the count-up
    EXPECT_EQ(board->player->pointsText->GetText(), "160");
    EXPECT_EQ(board->player->addedPointsText->GetText(), "0");

    // Made-up points below zero read "0".
    Prefs().SetInt(SaveKeys::Sprint1Coins.name, 0);
    Hub().AssignPoints(1);
    EXPECT_EQ(board->bots[n - 1]->pointsText->GetText(), "0");
}

TEST_F(Leaderboard, TheClimbEndsOnTheSameRankAtFixedFrameTimesWithRowsRenumberedAsTheyWrap) {
    for (float dt : {1.0f / 60, 1.0f / 60, 1.0f / 30}) {
        E().GetTime().SetFixedFrameDelta(dt);
        StoreRank(99700);
        Prefs().SetInt(SaveKeys::Sprint1Coins.name, 250);
        Hub().AssignPoints(30);
        Open();
        std::vector<float> lastY;
        int wraps = 0;
        ExpectRanksReadDownTheBoard("at the start");
        for (int frame = 0; frame < 60 * 20 && (frame < 10 || board->IsClimbing()); ++frame) {
            const int firstBefore = board->firstRank;
            lastY.clear();
            for (const auto& r : board->bots) lastY.push_back(r->Y());
            Frames(1);
            int wrapped = 0;
            for (std::size_t i = 0; i < board->bots.size(); ++i) {
                if (board->bots[i]->Y() <= lastY[i] + 1) continue;
                // A row that went round takes the next better rank at the top of the ring.
                ++wrapped;
                EXPECT_EQ(board->bots[i]->Rank(), firstBefore - wrapped);
            }
            EXPECT_EQ(board->firstRank, firstBefore - wrapped);
            wraps += wrapped;
            if (wrapped) ExpectRanksReadDownTheBoard("after a wrap");
        }
        ASSERT_FALSE(board->IsClimbing()) << "dt " << dt;
        EXPECT_GT(wraps, 30);
        // The player's slot came to rest level with the player row, and its number is the rank.
        const LeaderboardRow& slot = *board->bots.back();
        EXPECT_NEAR(slot.Y(), 0, 0.01f);
        EXPECT_FALSE(slot.GetGameObject().ActiveSelf());
        EXPECT_EQ(board->currentRank, 99648) << "the climb is 52 places at dt " << dt;
        EXPECT_EQ(StoredRank(), 99648);
        EXPECT_EQ(Prefs().GetInt(SaveKeys::Sprint1Coins.name), 280);
        EXPECT_EQ(board->player->rankText->GetText(), "#99648");
        ExpectRanksReadDownTheBoard("at the stop");
        EXPECT_TRUE(board->particles->ActiveSelf());
        EXPECT_TRUE(board->playerUiShiny->IsPlaying() || board->playerUiShiny->Progress() > 0);
    }
}

TEST_F(Leaderboard, TheFinalApproachCarriesThePlayerToFirstPlace) {
    StoreRank(87);  // shown as 100
    Open();
    EXPECT_EQ(board->currentRank, 100);
    bool buttonGoneAt70 = false;
    for (int frame = 0; frame < 60 * 30 && (frame < 10 || board->IsClimbing()); ++frame) {
        Frames(1);
        if (frame == 45) {
            ASSERT_TRUE(board->rvButton->GetGameObject().ActiveSelf()) << "offered at first";
        }
        if (board->firstRank <= 70 && !buttonGoneAt70) {
            buttonGoneAt70 = true;
            Frames(40);  // it shrinks away over half a second
            EXPECT_FALSE(board->rvButton->GetGameObject().ActiveSelf());
        }
        EXPECT_GE(board->firstRank, 1) << "the approach never runs past first place";
    }
    ASSERT_FALSE(board->IsClimbing());
    EXPECT_TRUE(buttonGoneAt70);
    EXPECT_EQ(StoredRank(), 1);
    // Top down in the window: the player first, then places 2 to 7, each on its own row.
    const std::vector<const LeaderboardRow*> shown = ShownTopDown();
    ASSERT_GE(shown.size(), 7u);
    EXPECT_EQ(shown[0], board->player.Get());
    EXPECT_EQ(shown[0]->rankText->GetText(), "#1");
    for (std::size_t i = 1; i < 7; ++i) {
        EXPECT_EQ(shown[i]->rankText->GetText(), "#" + std::to_string(i + 1));
        EXPECT_NEAR(shown[i - 1]->Y() - shown[i]->Y(), kSpacing, 0.5f) << "place " << i + 1;
    }
    EXPECT_NEAR(shown[0]->Y(), 3 * kSpacing, 0.5f) << "the player rises three places above its row";

    // The next show of the run starts at first place: the board stays as it is.
    ui->Clean();
    Open();
    EXPECT_TRUE(board->isFirstOne);
    Frames(120);
    EXPECT_EQ(ShownTopDown()[0], board->player.Get());
    EXPECT_NEAR(board->player->Y(), 3 * kSpacing, 0.5f);
}

TEST_F(Leaderboard, ContinueWithoutAStoredRankLowersTheRankShownNotZero) {
    Prefs().DeleteKey(SaveKeys::Sprint1PlayerRank.name);
    Open();
    Frames(20);
    EXPECT_FALSE(Tap("LeaderboardContinueButton")) << "Continue comes half a second after the opening";
    Frames(20);
    ASSERT_FALSE(RankStored()) << "the climb is still running";
    ASSERT_TRUE(Tap("LeaderboardContinueButton"));
    // The rank the key gives when none is stored (near the bottom), less 300 to 499 places.
    ASSERT_TRUE(RankStored());
    EXPECT_GE(StoredRank(), 100000 - 500 - 499);
    EXPECT_LT(StoredRank(), 100000 - 100 - 300);
    EXPECT_TRUE(board->hasLeftScreen);
    Tap("LeaderboardContinueButton");
    ASSERT_TRUE(testing_support::RunUntilRaceReady(E())) << "the menu and the next race come back";

    // A climb that stops a little above 100 and the places taken off never store a rank below 1.
    Frames(60);  // the curtain lifts
    StoreRank(200);
    Open();
    ASSERT_TRUE(UntilSettled());
    ASSERT_EQ(StoredRank(), 148);
    ASSERT_TRUE(Tap("LeaderboardContinueButton"));
    EXPECT_EQ(StoredRank(), 1);
}

TEST_F(Leaderboard, DoublingDuringAClimbStopsItAndLaysTheBoardOutAgain) {
    // The normal climb: the doubled show starts again from the stored rank and ends as one climb.
    StoreRank(99700);
    Open();
    Frames(90);
    ASSERT_TRUE(board->IsClimbing());
    ASSERT_TRUE(Tap("LeaderboardRVButton"));
    Tap("LeaderboardRVButton");  // a second tap while the video plays asks for nothing more
    Frames(3);
    EXPECT_TRUE(board->isDoubledPoints);
    EXPECT_TRUE(Hub().isReactivated);
    ExpectRanksReadDownTheBoard("laid out again");
    EXPECT_EQ(board->bots[0]->Y(), board->bots[0]->home.y);
    ASSERT_TRUE(UntilSettled());
    EXPECT_EQ(StoredRank(), 99648);

    // The final approach: doubled while it accelerates, one approach still ends at first place.
    ui->Clean();
    StoreRank(100);
    Open();
    Frames(60);
    ASSERT_TRUE(board->IsClimbing());
    ASSERT_TRUE(Tap("LeaderboardRVButton"));
    ASSERT_TRUE(UntilSettled());
    EXPECT_EQ(StoredRank(), 1);
    const std::vector<const LeaderboardRow*> shown = ShownTopDown();
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(shown[i]->rankText->GetText(), "#" + std::to_string(i + 1));
        if (i) {
            EXPECT_NEAR(shown[i - 1]->Y() - shown[i]->Y(), kSpacing, 0.5f);
        }
    }
}

TEST_F(Leaderboard, PointsTooLargeForTheStoreAreStoredAtItsLimit) {
    StoreRank(99700);
    Hub().AssignPoints(1e12);
    Open();
    ASSERT_TRUE(UntilSettled());
    EXPECT_EQ(Prefs().GetInt(SaveKeys::Sprint1Coins.name), INT_MAX);
}

}  // namespace
