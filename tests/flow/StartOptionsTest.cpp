// The ways into a race besides the plain tap, in the game's own scenes over the recording
// platform: the interstitial before the race, the shark-boost start, the rebuild that starts on
// its own; and the bots ahead of a follower, the slow motion undone by the next race, the
// player's skin from the chosen card, the start and end reports.
#include <gtest/gtest.h>

#include "characters/CharController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerLink.hpp"
#include "characters/RacerLink.hpp"
#include "content/GameScenes.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/base/SettingsAssets.hpp"
#include "meta/CardManager.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/track/PathFollower.hpp"
#include "flow/GameManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"

namespace {

// Runs the real scenes over a platform that records its calls and answers adverts with the
// outcomes a test has chosen. Boot builds that platform from the settings, so a test fills them in
// first. The tests then press the game's buttons and compare the number of start events with the
// journal of platform calls. A test that boots twice renews the engine with TearDown and SetUp,
// and resets the settings and the start count by hand, because the fixture's own fields outlive
// both.
class StartOptions : public testing_support::EngineTest {
protected:
    // The scenes are loaded by each test, once its platform is set up.
    void Boot() {
        // The platform goes in before the scenes load, so they find it from their first frame. The
        // journal kept here belongs to the platform installed last.
        calls = platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(settings)).Get().calls;
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(UntilReady());
        game = GameManager::Instance();
        // Added only once the race is ready, so the count covers what the test itself sets off.
        EventBus::OnStartButton().Add([this] { ++starts; });
    }
    bool UntilReady() { return testing_support::RunUntilRaceReady(E()); }
    // Replaces the whole remote configuration, so it has to follow any reset of the settings and
    // come before Boot.
    void General(nlohmann::json items) { settings.gameServices.remoteConfig = {{"GeneralConfig", items}}; }

    platform::PlatformSettings settings;
    std::shared_ptr<platform::CallJournal> calls;
    GameManager* game = nullptr;
    int starts = 0;
};

TEST_F(StartOptions, TheInterstitialBeforeTheRaceIsAskedOnlyWhenConfiguredAndTheStartWaitsForIt) {
    for (bool configured : {false, true}) {
        SCOPED_TRACE(configured);
        // The framework has already run SetUp once for this test, so each round first takes that
        // engine down and builds a new one.
        TearDown();
        SetUp();
        settings = {};
        starts = 0;
        // Both minimums are the same in the two rounds, which leaves the switch as the only
        // difference between them.
        General(
            {{"FSBeforeGame", configured}, {"FSBeforeGameMinGames", -1}, {"FSBeforeGameMinSessions", -1}});
        settings.gameServices.interstitialOutcome = {true, 5};
        Boot();
        game->GameStartBtn();
        EXPECT_EQ(calls->Count("ShowInterstitial"), configured ? 1u : 0u);
        // Without the interstitial the start happens inside the tap itself. With it the advert is
        // requested at once, but the start count is still 0 until the outcome arrives in the
        // frames below.
        EXPECT_EQ(starts, configured ? 0 : 1);
        Frames(10);
        EXPECT_EQ(starts, 1) << "the race starts once the interstitial is done";
        if (configured) {
            EXPECT_NE(calls->Last("ShowInterstitial")->Text().find("before_game_fs"), std::string::npos);
        }
        // A further tap during the race adds no start in either round.
        game->GameStartBtn();
        Frames(10);
        EXPECT_EQ(starts, 1);
    }
}

TEST_F(StartOptions, ABoostedStartStartsInSharkModeOnlyAfterAWatchedVideo) {
    settings.gameServices.rewardedOutcome = {false, 2};
    Boot();
    game->GameStartWithBoostBtn("start_boost");
    Frames(5);
    EXPECT_EQ(starts, 0) << "a failed video starts nothing";
    // The race is still waiting at the menu, so the player can start it another way.
    EXPECT_EQ(game->State(), RaceFlowState::Ready);
    EXPECT_FALSE(game->SharkUsed);

    TearDown();
    SetUp();
    settings = {};
    settings.gameServices.rewardedOutcome = {true, 2};
    starts = 0;
    Boot();
    game->GameStartWithBoostBtn("start_boost");
    // The button only asks for the video here. The start follows when the outcome comes, within
    // the next five frames.
    EXPECT_EQ(starts, 0);
    Frames(5);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(game->State(), RaceFlowState::Racing);
    Seconds(3.0f);  // the shark mode comes with the countdown's end
    EXPECT_TRUE(PlayerController::Instance()->characterController->SharkModeEnabled());
    EXPECT_FALSE(game->hasSharkStartBoost) << "the next start needs a new boost";
    EXPECT_TRUE(game->SharkUsed);
    EXPECT_EQ(foundation::PrefsStore().GetInt("StartBoostSharkToolTipValidated"), 1);
}

TEST_F(StartOptions, ARebuildStartsOnItsOwnOnlyWhenAskedTo) {
    settings.gameServices.interstitialOutcome = {true, 1};
    Boot();
    game->GameStartBtn();
    game->OnRestartLevelBtnClick(false);
    Frames(5);
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(calls->Count("ShowInterstitial"), 1u);
    EXPECT_EQ(starts, 1) << "rebuilt for the menu: waits for the tap";

    game->GenerateAndPlay();
    // No tap is given this time. The loop ends at the second start, or after 600 frames, in which
    // case the check below fails.
    for (int i = 0; i < 600 && starts < 2; ++i) Frames(1);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(game->State(), RaceFlowState::Racing);
}

TEST_F(StartOptions, EnemiesAreTheBotsMoreThanAMetreAheadNearestFirst) {
    Boot();
    std::vector<BotController*>& bots = BotManager::Instance()->botControllers;
    ASSERT_GE(bots.size(), 3u);
    // Against a follower at 10 these are leads of 0.5, 20 and 2 metres. The first is too small to
    // count, so the order is bot 2, then bot 1.
    const float passed[] = {10.5f, 30, 12};
    for (std::size_t i = 0; i < 3; ++i)
        bots[i]->characterController->pathFollower->FollowerDistancePassed = passed[i];
    // The remaining bots are put behind the follower so that they cannot enter the result.
    for (std::size_t i = 3; i < bots.size(); ++i)
        bots[i]->characterController->pathFollower->FollowerDistancePassed = 0;
    const PathFollower& follower = *PlayerController::Instance()->characterController->pathFollower;
    // No frame runs between placing the racers and the searches, so these distances still hold
    // when they are compared.
    const_cast<PathFollower&>(follower).FollowerDistancePassed = 10;

    struct Case {
        int count;
        // The count is an upper limit: asking for five gives the two that qualify, one gives the
        // nearest, and zero gives an empty list.
        std::vector<BotController*> expected;
    } cases[] = {{5, {bots[2], bots[1]}}, {1, {bots[2]}}, {0, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(game->FindAvailableEnemies(c.count, follower), c.expected) << c.count;
}

TEST_F(StartOptions, SlowMotionLastsUntilTheNextRaceIsBuilt) {
    Boot();
    const float scale = E().GetTime().TimeScale(), step = E().GetTime().FixedDeltaTime();
    game->SlowMo(2);
    EXPECT_FLOAT_EQ(E().GetTime().TimeScale(), scale / 20);
    // The physics step shrinks with the time scale, so physics runs as often in real time as
    // before. For example, a scale of 1 with a step of 0.02 gives 50 steps a second, and so does
    // 0.05 with 0.001.
    EXPECT_FLOAT_EQ(E().GetTime().FixedDeltaTime(), step / 20);
    // Both values must return exactly to those read at the top, or the slowdown would carry over
    // into the next race.
    game->InitRace();
    EXPECT_FLOAT_EQ(E().GetTime().TimeScale(), scale);
    EXPECT_FLOAT_EQ(E().GetTime().FixedDeltaTime(), step);
}

TEST_F(StartOptions, ThePlayerWearsTheChosenCharacterCardWhenItHasACharacterModel) {
    Boot();
    using namespace Pelmar::Features::Cards;
    CardManager* cards = CardManager::Instance();
    CardData* chosen = cards->GetSelectedCard(CardType::Character);
    ASSERT_NE(chosen, nullptr);
    // The view is looked up by the card's id. The pointer leads to the settings the link itself
    // reads, so the change made through it below takes effect.
    const ViewSettings* view = cards->GetView(chosen->Settings._id);
    ASSERT_NE(view, nullptr);
    RacerLink& link = E().GetSystem<RacerLink>();
    EXPECT_EQ(link.SkinTemplate(true), view->View()) << "the chosen card's rider";
    // A card whose view holds no rigged character keeps the racer in its default skin.
    const_cast<ViewSettings*>(view)->_view = &E().CreateTemplate("Unrigged");
    // The same question now gives null without a reload, so the link works out the skin from the
    // current view at each call.
    EXPECT_EQ(link.SkinTemplate(true), nullptr);
}

TEST_F(StartOptions, EachStartDeathAndFinishIsReportedOnce) {
    Boot();
    game->GameStartBtn();
    Frames(5);
    EXPECT_EQ(calls->Count("ReportGameStarted"), 1u);
    PlayerLink& link = PlayerLink::Of(E());
    // These three calls are the steps of a death, in order, and together they give one end report.
    link.DisableTouch();
    link.PreGameOver();
    link.GameOver();
    // Asserted rather than expected, because the next line reads the last report and needs one to
    // exist.
    ASSERT_EQ(calls->Count("ReportGameFinished"), 1u);
    EXPECT_EQ(calls->Last("ReportGameFinished")->args.at(0), "false");
    game->isDevMode = true;  // a revive at once, without a video, and no start report
    game->ReviveRequested();
    link.RaceFinished(true);
    link.RaceFinished(true);
    // One report from the death and one from the finish make two, so the repeated finish call
    // added none.
    ASSERT_EQ(calls->Count("ReportGameFinished"), 2u);
    EXPECT_EQ(calls->Last("ReportGameFinished")->args.at(0), "true");
    EXPECT_EQ(calls->Count("ReportGameStarted"), 1u);
}

}  // namespace
