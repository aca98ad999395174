// The race's coins: place coins, bonuses, the revive offer's amount at stake and the reset.
#include <gtest/gtest.h>

#include "characters/PlayerController.hpp"
#include "characters/PlayerLink.hpp"
#include "flow/ScoreManager.hpp"
#include "support/EngineFixture.hpp"

// Checks the coin sums of one ScoreManager on bare engine objects, without the game's scenes. The
// tests send race events through PlayerLink and read the totals back from the score, which takes
// the player's place from PlayerController. SetUp therefore creates both and runs a frame before
// any event is sent.
class ScoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        score = &E().CreateObject("ScoreManager").AddComponent<ScoreManager>();
        player = &E().CreateObject("PlayerController").AddComponent<PlayerController>();
        Frames(1);
    }
    ScoreManager* score = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(ScoreTest, PlaceCoinsFallBackToTenForEmptyEntriesAndLaterPlaces) {
    score->m_First3Coins = {100, 0, -5};
    // Only the first entry pays its own amount: 0 and -5 both count as empty, and places 3 and 19
    // lie past the list's end, so all four pay ten.
    struct Case {
        int place;
        double coins;
    } cases[] = {{0, 100}, {1, 10}, {2, 10}, {3, 10}, {19, 10}};
    for (const Case& c : cases) EXPECT_EQ(score->GetRaceCoins(c.place), c.coins) << "place " << c.place;
    score->m_First3Coins = {100};  // a short list pays the default past its end
    EXPECT_EQ(score->GetRaceCoins(1), 10);
}

TEST_F(ScoreTest, TheReviveOfferLeavesThePlaceCoinsOutAndTheFinishHasThem) {
    PlayerLink& link = PlayerLink::Of(E());
    player->currentRacePos = -1;
    link.CollectCoin();
    EXPECT_EQ(score->PlayerRacePositionBonusCoins(false), 0) << "no standings yet";
    player->currentRacePos = 0;
    link.BonusPerfectLandCoin();  // 10
    link.PlayerKilledSomeone();   // 10, and one more stored knock-out
    // One collected coin, ten for the landing and ten for the knock-out make 21. Passing false
    // adds the 100 of place 0, and the win screen shows that same 121.
    EXPECT_EQ(score->PlayerRacePositionBonusCoins(true), 21);
    EXPECT_EQ(score->PlayerRacePositionBonusCoins(false), 121);
    EXPECT_EQ(score->GetWinScreenCoins(), 121);
}

TEST_F(ScoreTest, AirTimePaysWholeCoinsOnlyForLandingsOnTheTube) {
    PlayerLink& link = PlayerLink::Of(E());
    link.BonusAirCoins(0.49f, true, true);  // 2 coins a second: 0.98 pays nothing
    EXPECT_EQ(score->CurrentGameBonusCoins(), 0);
    EXPECT_FLOAT_EQ(score->CurrentGameTotalAirTime(), 0.49f);
    link.BonusAirCoins(3.0f, true, false);  // not on a tube: nothing at all
    EXPECT_FLOAT_EQ(score->CurrentGameTotalAirTime(), 0.49f);
    // Each landing is rounded down by itself: 1.6 seconds give 3.2, so 3 coins. Had the earlier
    // 0.98 been carried over, the sum of 4.18 would pay 4.
    link.BonusAirCoins(1.6f, true, true);
    EXPECT_EQ(score->CurrentGameBonusCoins_AirTime(), 3);
}

TEST_F(ScoreTest, ANewRaceClearsCoinsAndCountersButTheCountersOnlyWithoutReset) {
    PlayerLink& link = PlayerLink::Of(E());
    link.CollectCoin();
    link.PlayerJumped();
    link.PlayerHit();
    EXPECT_EQ(score->LastJumpType(), JumpType::Hit);
    // The partial reset has to come first, since the full one below would clear the coin whose
    // survival is checked here.
    score->InitScore(false);
    EXPECT_EQ(score->FreeJumps() + score->HitJumps(), 0);
    EXPECT_EQ(score->CurrentGameCollectedCoins(), 1) << "a revive's rebuild keeps the coins";
    score->InitScore(true);
    EXPECT_EQ(score->CurrentGameCollectedCoins(), 0);
}

TEST_F(ScoreTest, ThePerfectLandingLabelEndsInLandingWhateverItsCase) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"PERFECT LANDING!", "PERFECT LANDING!"},
                 {"Perfect land", "Perfect landing"},
                 {"Perfect Landed", "Perfect Landing"},
                 {"Bravo", "Bravo"}};
    // Only the ending changes and the letter case before it stays: "Landed" becomes "Landing" with
    // its capital. A text already complete keeps its exclamation mark, and one without the word
    // comes back as it was.
    for (const Case& c : cases) EXPECT_EQ(ScoreManager::PerfectLandingText(c.text), c.shown) << c.text;
}

TEST_F(ScoreTest, BonusesShownToThePlayerAreAnnouncedWithTheirAmountAndHeight) {
    std::vector<std::pair<int, float>> notices;
    score->OnCoinNotice.Add(
        [&](int coins, const std::string&, float height) { notices.emplace_back(coins, height); });
    player->currentRacePos = 0;
    PlayerLink& link = PlayerLink::Of(E());
    link.BonusAirCoins(3.0f, true, true);   // 6 coins
    link.BonusAirCoins(3.0f, false, true);  // counted, not shown
    link.BonusAirCoins(0.1f, true, true);   // nothing to show
    link.PlayerKilledSomeone();
    link.BonusPerfectLandCoin();
    // Five calls leave three notices, in the order of the calls. The last air bonus comes to 0.2
    // coins, which rounds down to nothing.
    EXPECT_EQ(notices, (std::vector<std::pair<int, float>>{{6, 0.7f}, {10, 0.75f}, {10, 0.67f}}));
}
