// The custom game modes in the game's own scenes, served on: the first race hands over to the
// "Dodge Wall" design, whose races the scripted runner plays to their finish one after the other
// (each laid anew from the design, lined with its walls and sprinklers, against its own bots,
// paying only its own bonuses); a revive goes on with the custom race, giving it up brings the
// normal race back. A design without walls or sprinklers gets no obstacles, and one without a
// spacing none either.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/RaceRunner.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerLink.hpp"
#include "characters/PlayerController.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "flow/GameManager.hpp"
#include "flow/ScoreManager.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/base/EventBus.hpp"
#include "obstacles/CustomObstacleManager.hpp"
#include "obstacles/ObstacleTrampManager.hpp"
#include "opponents/BotControllerV1.hpp"
#include "opponents/BotManager.hpp"
#include "platform/Platform.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/track/LevelGenerator.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/track/TubeSceneController.hpp"
#include "screens/InGameScreen.hpp"
#include "screens/ReviveScreen.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

class CustomModeFlow : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::PlatformSettings settings;
        settings.gameServices.remoteConfig = {{"FeatureConfiguration", {{"CustomGameModes", true}}}};
        platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(settings));
        testing_support::LoadGameScenes(E());
    }
    // Frames until the custom race has been switched to and has started by itself.
    bool UntilCustomRaceRuns() {
        for (int i = 0; i < 1800; ++i) {
            Frames(1);
            const LevelManager* levels = LevelManager::Instance();
            const GameManager* game = GameManager::Instance();
            if (levels && game && levels->Mode == LevelMode::DodgeWall && game->State() == RaceFlowState::Racing)
                return true;
        }
        return false;
    }
    static float PieceSum(ILevelGenerator& generator) {
        float sum = 0;
        for (const auto& t : generator.Tubes()) sum += t ? t->m_Length : 0;
        return sum;
    }
    // A finger dragged to the right until the player has left the tube and is offered the revive.
    bool SteerOverTheRim() {
        const GameManager& game = *GameManager::Instance();
        engine::Input& input = E().GetInput();
        engine::Vec2 at{input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.3f};
        input.TouchDown(0, at);
        for (int f = 0; f < 900 && game.State() != RaceFlowState::KnockedOut; ++f) {
            at.x += 14;
            input.TouchMove(0, at);
            Frames(1);
        }
        input.TouchUp(0, at);
        return game.State() == RaceFlowState::KnockedOut;
    }
    // A button of the revive screen, tapped once the screen is open.
    bool TapWhenOpen(const char* button) {
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            auto* ui = Pelmar::UISystem::UIManager::Instance();
            auto* revive = ui ? dynamic_cast<ReviveScreen*>(ui->CurrentScreen()) : nullptr;
            if (revive && revive->IsOpen() && E().GetSystem<engine::EventSystem>().ClickObject(button)) return true;
        }
        return false;
    }
    // Obstacles standing in the race, found as the race flow finds them to clear them.
    int ObstaclesOnTrack() { return static_cast<int>(E().FindGameObjectsWithTag("obstacleContainer").size()); }
};

TEST_F(CustomModeFlow, ServedOnItsRacesAreLaidFromTheDesignAndAGiveUpBringsTheNormalRaceBack) {
    ASSERT_TRUE(UntilCustomRaceRuns());
    LevelManager& levels = *LevelManager::Instance();
    GameManager& game = *GameManager::Instance();
    LevelGenerator* custom = levels.CustomLevelGenerator.Get();
    ASSERT_NE(custom, nullptr);
    ASSERT_EQ(levels.LevelGenerator(), static_cast<ILevelGenerator*>(custom));
    const LevelDesign& design = levels.CustomLevels.front();
    EXPECT_EQ(levels.ModeSetting.Title, "Dodge Wall");

    // The normal starting piece, the design's pieces, its finish piece.
    ASSERT_EQ(custom->Tubes().size(), design.Tubes.size() + 2);
    EXPECT_EQ(custom->Tubes().front().Get(), levels.DefaultController->StartingTube());
    EXPECT_TRUE(custom->FinishTube()->isFinishScene);
    // The mode's walls and sprinklers only, from where its setting starts them.
    const auto& placed = CustomObstacleManager::Instance()->Placed();
    EXPECT_GT(placed.size(), 5u);
    EXPECT_EQ(ObstaclesOnTrack(), static_cast<int>(placed.size()));
    EXPECT_TRUE(ObstacleTrampManager::Instance()->Placed().empty());
    for (const auto& o : placed) EXPECT_GE(o->trackDistance, design.Setting.ObstacleStartFrom);
    // Its own number of bots, every one aggressive.
    const auto& bots = BotManager::Instance()->botControllers;
    ASSERT_EQ(static_cast<int>(bots.size()), design.Setting.BotsCount);
    for (BotController* bot : bots) EXPECT_EQ(static_cast<BotControllerV1*>(bot)->aggressiveness, 1.0f);

    // The bonuses the racer earns: this mode pays for kills and perfect landings, not for glides.
    ScoreManager& score = *ScoreManager::Instance();
    PlayerLink& link = PlayerLink::Of(E());
    struct Bonus {
        const char* name;
        std::function<void()> earn;
        bool paid;
    };
    const Bonus bonuses[] = {{"glide", [&] { link.BonusAirCoins(3, false, true); }, false},
                             {"perfect landing", [&] { link.BonusPerfectLandCoin(); }, true},
                             {"kill", [&] { link.PlayerKilledSomeone(); }, true}};
    for (const Bonus& b : bonuses) {
        const double before = score.CurrentGameBonusCoins();
        b.earn();
        EXPECT_EQ(score.CurrentGameBonusCoins() > before, b.paid) << b.name;
    }

    // Two custom races run to their finish one after the other: each one's length is its own
    // pieces' only.
    std::vector<float> lengths, pieceSums;
    int obstaclesMet = 0;
    game.RaceEnded.Add([&](const RaceOutcome& o) {
        lengths.push_back(o.trackLength);
        pieceSums.push_back(PieceSum(*custom));
        const RaceEndReading race = E().GetSystem<AnalyticsContext>().raceEnd();
        obstaclesMet += race.obstaclesHit + race.jetstreamUsed;
    });
    app::RaceRunOptions options;
    options.races = 2;
    ASSERT_EQ(app::RunRaces(E(), options), 0);
    ASSERT_EQ(lengths.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(lengths[i], pieceSums[i], 0.01f);
        EXPECT_NEAR(lengths[i], lengths[0], 0.01f);
    }
    EXPECT_GT(obstaclesMet, 0) << "the player rides into the mode's walls and sprinklers";
    EXPECT_EQ(levels.Mode, LevelMode::DodgeWall) << "a finished custom race is followed by another";

    // The next custom race given up at the revive offer: the normal race is built again.
    for (int i = 0; i < 900 && game.State() != RaceFlowState::Ready; ++i) {
        Frames(1);
        if (i % 10 == 0) E().GetSystem<engine::EventSystem>().ClickObject("ContinueButton");
    }
    ASSERT_EQ(game.State(), RaceFlowState::Ready);
    ASSERT_EQ(levels.Mode, LevelMode::DodgeWall);
    game.GameStartBtn();
    for (int i = 0; i < 600 && game.State() != RaceFlowState::Racing; ++i) Frames(1);
    for (int i = 0; i < 300; ++i) Frames(1);
    // Revived once, the custom race rides on under the in-race screen.
    ASSERT_TRUE(SteerOverTheRim());
    ASSERT_TRUE(TapWhenOpen("ReviveButton"));
    for (int i = 0; i < 600 && game.State() != RaceFlowState::Racing; ++i) Frames(1);
    ASSERT_EQ(game.State(), RaceFlowState::Racing);
    EXPECT_NE(dynamic_cast<InGameScreen*>(Pelmar::UISystem::UIManager::Instance()->CurrentScreen()), nullptr);
    EXPECT_EQ(levels.Mode, LevelMode::DodgeWall);
    Frames(120);
    ASSERT_TRUE(SteerOverTheRim());
    ASSERT_TRUE(TapWhenOpen("RestartButton"));
    ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
    EXPECT_EQ(levels.Mode, LevelMode::Normal);
    EXPECT_EQ(levels.LevelGenerator(), static_cast<ILevelGenerator*>(levels.DefaultController.Get()));
    const double before = score.CurrentGameBonusCoins();
    link.BonusAirCoins(3, false, true);
    EXPECT_GT(score.CurrentGameBonusCoins(), before) << "the normal race pays for glides";
    EXPECT_EQ(custom->Tubes().size(), 0u);
    EXPECT_NEAR(levels.DefaultController->SpawnedSceneLength(), PieceSum(*levels.DefaultController), 0.01f);
    // The custom lining went with its race: what stands now is the normal lining's.
    EXPECT_EQ(ObstaclesOnTrack(), static_cast<int>(ObstacleTrampManager::Instance()->Placed().size()));
}

TEST_F(CustomModeFlow, ADesignWithoutWallsOrSprinklersGetsNoObstacles) {
    for (int i = 0; i < 60 && !LevelManager::Instance(); ++i) Frames(1);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    GameModeSetting& s = LevelManager::Instance()->CustomLevels.front().Setting;
    s.HasWalls = s.HasSprinklers = false;
    ASSERT_TRUE(UntilCustomRaceRuns());
    EXPECT_EQ(ObstaclesOnTrack(), 0);
    EXPECT_TRUE(CustomObstacleManager::Instance()->Placed().empty());
}

// A mode with walls but a new setting's spacing (0 to 0 m) would place walls at one spot forever:
// it gets none, says why, and its race is built and runs.
TEST_F(CustomModeFlow, AModeWithoutASpacingPlacesNothingInsteadOfHanging) {
    for (int i = 0; i < 60 && !LevelManager::Instance(); ++i) Frames(1);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    GameModeSetting& s = LevelManager::Instance()->CustomLevels.front().Setting;
    s.MinObstacleSpawnDistance = GameModeSetting{}.MinObstacleSpawnDistance;
    s.MaxObstacleSpawnDistance = GameModeSetting{}.MaxObstacleSpawnDistance;
    ASSERT_TRUE(UntilCustomRaceRuns());
    EXPECT_EQ(ObstaclesOnTrack(), 0);
    EXPECT_EQ(CountLines("Custom obstacle spacing (0, 0) is not a positive range"), 1u);
}

}  // namespace
