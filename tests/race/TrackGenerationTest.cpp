#include <gtest/gtest.h>

#include <cmath>

#include "support/TrackFixture.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "foundation/base/EventBus.hpp"

using engine::Vec3;

TEST_F(TrackTest, FirstTwoRacesUseTheirFixedLayoutsInColourFour) {
    struct Case {
        int race;
        float length;
        const std::vector<int>* layout;
    };
    for (const Case& c :
         {Case{0, 400, &templates.firstLevelScene}, Case{1, 1200, &templates.secondLevelScene}}) {
        SCOPED_TRACE(c.race);
        // Asking for a new layout changes nothing in these races.
        Build(c.race, c.length, true);
        std::vector<int> placed = PlacedKinds();
        ASSERT_LE(placed.size(), c.layout->size());
        EXPECT_TRUE(std::equal(placed.begin(), placed.end(), c.layout->begin()));
        EXPECT_GE(gen().SpawnedSceneLength(), c.length);
        EXPECT_EQ(rig.colors->CurrentColorIndex, 4);
        // The colour manager's materials were swapped for the polished ones when the scene woke.
        EXPECT_EQ(ColorManager::TubeMaterial(), templates.polishedTubeMaterials[4]);
        EXPECT_EQ(gen().Tubes()[1]->meshRenderer->SharedMaterial(), templates.polishedTubeMaterials[4]);
    }
    // The fixed layouts are never emptied by a later draw.
    Build(2, 1000, true);
    EXPECT_EQ(templates.firstLevelScene, gen().FirstLevelScene);
    EXPECT_FALSE(gen().SecondLevelScene.empty());
}

TEST_F(TrackTest, PiecesChainFromTheOriginEachAtThePreviousExit) {
    Build(3, 2000, true);
    auto& tubes = gen().Tubes();
    ASSERT_GE(tubes.size(), 3u);
    EXPECT_EQ(tubes[0]->GetTransform().Position(), TubeSceneController::kStartPosition);
    EXPECT_EQ(tubes[0]->GetTransform().Rotation(), engine::Quaternions::Identity);
    EXPECT_TRUE(tubes[0]->isFirstScene);
    EXPECT_TRUE(tubes.back()->isFinishScene);
    EXPECT_EQ(gen().FinishTube(), tubes.back().Get());
    float sum = 0;
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        sum += tubes[i]->m_Length;
        if (i == 0) continue;
        SCOPED_TRACE(i);
        const Vec3 joint = tubes[i - 1]->GetLastPointPos();
        // The ride of a piece begins at its own origin.
        const float entry = tubes[i]->IsForward() ? 0.0f : 1.0f;
        EXPECT_LT(engine::Vector3f::Distance(tubes[i]->splineComputer->EvaluatePosition(entry), joint),
                  1e-2f);
        const engine::Quat q = tubes[i]->GetTransform().Rotation();
        EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-5f);
        EXPECT_NEAR(q.x, 0, 1e-6f);
        EXPECT_NEAR(q.z, 0, 1e-6f);
    }
    EXPECT_FLOAT_EQ(gen().SpawnedSceneLength(), sum);
}

TEST_F(TrackTest, HeadingRotationIsNormalisedAndIdentityWhenNothingIsLeft) {
    const engine::Quat pitchedYaw = engine::Quaternions::Euler(30, 90, 0);
    const engine::Quat h = TubeSceneController::HeadingOnly(pitchedYaw);
    EXPECT_NEAR(glm::length(h), 1.0f, 1e-6f);
    const Vec3 f = engine::Quaternions::Rotate(h, engine::Vectors::Forward);
    EXPECT_NEAR(f.x, 1, 1e-4f);
    EXPECT_NEAR(f.y, 0, 1e-4f);
    // Straight up: no heading at all.
    EXPECT_EQ(TubeSceneController::HeadingOnly(engine::Quat(0, 1, 0, 0)), engine::Quaternions::Identity);
}

TEST_F(TrackTest, ChainStopsAtTheFirstPieceThatReachesTheLengthThenTheFinish) {
    for (float length : {400.0f, 1000.0f, 2000.0f}) {
        SCOPED_TRACE(length);
        allLoaded = 0;
        obstaclesFrom.clear();
        Build(4, length, true);
        auto& tubes = gen().Tubes();
        float beforeLast = 0;
        for (std::size_t i = 0; i + 2 < tubes.size(); ++i) beforeLast += tubes[i]->m_Length;
        const float withLast = beforeLast + tubes[tubes.size() - 2]->m_Length;
        EXPECT_LT(beforeLast, length);
        EXPECT_GE(withLast, length);
        // The draw that met the length is kept in the layout though the finish took its place.
        EXPECT_EQ(gen().CurrentScene().size(), tubes.size() - 1);
        // Reported from inside Generate, once.
        EXPECT_EQ(allLoaded, 1);
        EXPECT_EQ(obstaclesFrom, std::vector<float>{180});
    }
    // A starting piece longer than the track goes straight to the finish.
    Build(4, 10, true);
    ASSERT_EQ(gen().Tubes().size(), 2u);
    EXPECT_TRUE(gen().Tubes()[1]->isFinishScene);
}

TEST_F(TrackTest, ReplayedRaceGetsTheSameLayoutAndColour) {
    int sceneLoads = 0;
    EventBus::OnSceneLoad().Add([&] { ++sceneLoads; });
    Build(5, 2000, true);
    EXPECT_EQ(sceneLoads, 1);
    const std::vector<int> first = PlacedKinds();
    const int colour = rig.colors->CurrentColorIndex;
    SaveRace();

    // Lost race, same race number: a replay.
    Build(5, 2000, false);
    EXPECT_EQ(PlacedKinds(), first);
    EXPECT_EQ(rig.colors->CurrentColorIndex, colour);
    EXPECT_EQ(sceneLoads, 1);

    // A new race number draws again (the seeded draw differs from the first one).
    Build(6, 2000, true);
    EXPECT_NE(PlacedKinds(), first);
}

TEST_F(TrackTest, DamagedSavedLayoutAndColourAreRepairedNotUsed) {
    RaceSettings& r = DataManager::GetRaceSettings();
    r.lastSavedScene = {2, 99, -3, 4};
    r.LastSavedColor = 7;
    DataManager::SetRaceSettings(r);
    Build(5, 2000, false);
    // The layout ran out before 2000 m: the finish follows its last piece.
    const std::vector<int> placed = PlacedKinds();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0], 2);
    EXPECT_EQ(placed[3], 4);
    for (int kind : placed) EXPECT_TRUE(kind >= 2 && kind < content::Piece::Count);
    EXPECT_EQ(gen().CurrentScene(), placed);
    EXPECT_TRUE(rig.colors->CurrentColorIndex >= 0 && rig.colors->CurrentColorIndex < 5);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "Track template 99 does not exist"));
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "Track template -3 does not exist"));
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "Saved tube colour 7"));
}

TEST_F(TrackTest, ClearKeepsTheStartingPieceAndRemovesTheRest) {
    Build(3, 1000, true);
    engine::Ref<TubeSceneController> start = gen().Tubes()[0];
    engine::Ref<TubeSceneController> second = gen().Tubes()[1];
    const float startLength = start->m_Length;
    gen().Clear();
    EXPECT_TRUE(gen().Tubes().empty());
    EXPECT_FALSE(second);
    ASSERT_TRUE(start);
    Frames(1);
    gen().Generate();
    EXPECT_EQ(gen().Tubes()[0], start);
    EXPECT_EQ(gen().StartingTube(), start.Get());
    EXPECT_FLOAT_EQ(start->m_Length, startLength);
    // One starting piece in the scene, not two.
    int starts = 0;
    for (auto* t : E().FindObjectsOfType<TubeSceneController>())
        if (t->isFirstScene) ++starts;
    EXPECT_EQ(starts, 1);
}

TEST_F(TrackTest, PatternDrawsFollowThePatternTable) {
    const int len = content::Piece::Count;
    struct Case {
        std::vector<int> patterns;
        // -1: any ordinary piece (2..9); -2: 6 or 7.
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{0}, {-1, -1, -1}},
        {{1}, {-1, 0, 0, 0, -1, 0}},
        {{2}, {-1, 1, 1, 1, -1}},
        {{3}, {-1, len - 2, -1, len - 2}},
        {{4}, {-1, len - 1, -1}},
        {{7}, {-2, len - 3, -2, len - 3}},
        {{0, 4}, {-1, -1, len - 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patterns[0]);
        gen().CurrentLevelPatterns = c.patterns;
        gen().currentPatternIndex = 0;
        gen().currentPatternSpawnedAmount = 0;
        for (int want : c.expected) {
            const int got = gen().TubePatterns();
            if (want == -1)
                EXPECT_TRUE(got >= 2 && got <= 9) << got;
            else if (want == -2)
                EXPECT_TRUE(got == 6 || got == 7) << got;
            else
                EXPECT_EQ(got, want);
        }
    }
    // A count carried over from an earlier race past its pattern's end moves on, not forever.
    gen().CurrentLevelPatterns = {4, 3};
    gen().currentPatternIndex = 0;
    gen().currentPatternSpawnedAmount = 9;
    const int first = gen().TubePatterns();
    EXPECT_TRUE(first >= 2 && first <= 9);
    EXPECT_EQ(gen().TubePatterns(), len - 2);
}

TEST_F(TrackTest, OnlyTheSecondGliderTryOfARacePlacesAGlider) {
    engine::GameObject& glider = E().CreateTemplate("Glider");
    glider.SetTag("midAirCollectable");
    gen().midAirCollectable = &glider;
    gen().LevelPatterns = {1};  // a glider try in every round of the pattern
    Build(3, 2000, true);
    EXPECT_GE(gen().midAirCollectableSpawnTries, 2);
    EXPECT_EQ(E().FindGameObjectsWithTag("midAirCollectable").size(), 1u);
}

TEST_F(TrackTest, ItemBoxesComeBackAfterADeath) {
    engine::GameObject& box = E().CreateTemplate("ItemBox");
    box.SetTag("powerup");
    bool started = true;
    link().PowerupPrefab = &box;
    link().PowerupSpawnTimerSeconds = {1, 1};
    link().GameStarted = [&] { return started; };
    Build(3, 1000, true);

    EventBus::OnRaceStart().Invoke();
    EXPECT_TRUE(gen().isSpawningBoxes);
    Seconds(2.5f);
    EXPECT_EQ(link().allPowerups.size(), 2u);

    // The player dies: the running wait still ends with one box, then the timer stops.
    started = false;
    Seconds(1.5f);
    EXPECT_FALSE(gen().isSpawningBoxes);
    const std::size_t boxes = link().allPowerups.size();

    // Revived, the race starts again, and boxes with it.
    started = true;
    EventBus::OnRaceStart().Invoke();
    EXPECT_TRUE(gen().isSpawningBoxes);
    Seconds(1.2f);
    EXPECT_GT(link().allPowerups.size(), boxes);

    // Completing the race stops the timer; clearing the track lets the next race start one.
    EventBus::OnGameCompleted().Invoke();
    EXPECT_FALSE(gen().isSpawningBoxes);
    EventBus::OnRaceStart().Invoke();
    gen().Clear();
    EXPECT_FALSE(gen().isSpawningBoxes);
    // A new generation removes the last race's boxes.
    gen().Generate();
    Frames(1);
    EXPECT_TRUE(E().FindGameObjectsWithTag("powerup").empty());
}

TEST_F(TrackTest, BoosterPadsWaitWhileThePlayerBoosts) {
    engine::GameObject& pad = E().CreateTemplate("BoosterPad");
    pad.SetTag("BoosterContainer");
    gen().BoosterPrefab = &pad;
    gen().BoosterSpawnTimerSeconds = {1, 1};
    bool boosting = true;
    int inits = 0;
    link().PlayerIsBoosting = [&] { return boosting; };
    link().InitBooster = [&](engine::GameObject&) { ++inits; };
    Build(3, 1000, true);
    gen().OnRaceStart(3);
    Seconds(2.5f);
    EXPECT_EQ(inits, 0);
    boosting = false;
    Seconds(1.2f);
    EXPECT_EQ(inits, 1);
    gen().Clear();
    Seconds(3);
    EXPECT_EQ(inits, 1);
}

TEST_F(TrackTest, RaceAfterTheSpiralVariantDrawsAFreshLayout) {
    link().GameABMode = 4;
    Build(5, 1000, true);
    EXPECT_EQ(gen().CurrentLevelPatterns, templates.levelPatterns360);
    EXPECT_EQ(DataManager::GetRaceSettings().isPrevTube360, 1);
    SaveRace();
    const std::vector<int> variant = PlacedKinds();

    // Back in the normal game the same race number would replay, but not a spiral-variant layout.
    link().GameABMode = 0;
    Build(5, 1000, false);
    EXPECT_TRUE(gen().GenerateNewScene);
    EXPECT_EQ(DataManager::GetRaceSettings().isPrevTube360, 0);
    EXPECT_EQ(gen().CurrentLevelPatterns, templates.levelPatterns);
    EXPECT_NE(PlacedKinds(), variant);
}

TEST_F(TrackTest, GemWaitingToAppearIsCancelledWithItsRace) {
    engine::GameObject& gem = E().CreateTemplate("RaceGem");
    gem.SetTag("raceGem");
    link().raceGemPrefab = &gem;
    link().gemSpawnTimeMinMax = {1, 1};
    int gems = 0, removed = 0;
    link().InitGem = [&](engine::GameObject&) { ++gems; };
    link().DestroyCurrentGem = [&] { ++removed; };
    Build(3, 1000, true);

    EventBus::OnRaceStart().Invoke();
    EventBus::OnRaceStart().Invoke();  // one gem per race
    Seconds(1.5f);
    EXPECT_EQ(gems, 1);

    EventBus::OnGameCompleted().Invoke();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(gen().IsGemSpawned);
    EventBus::OnRaceStart().Invoke();
    EventBus::OnGameCompleted().Invoke();  // the race ends before its gem appears
    Seconds(1.5f);
    EXPECT_EQ(gems, 1);
}

TEST_F(TrackTest, BackwardPiecesRunTheirTextureTheOtherWay) {
    Build(1, 1200, false);
    int backward = 0;
    for (auto& tube : gen().Tubes()) {
        if (tube->IsForward()) continue;
        ++backward;
        EXPECT_EQ(tube->GetComponent<engine::TubeGenerator>()->UvScale().y, -1.0f);
    }
    EXPECT_GT(backward, 0);
    // The templates keep theirs, so the next copy is turned once, not back again.
    EXPECT_EQ(templates.middle[content::Piece::SnakeLeft]->GetComponent<engine::TubeGenerator>()->UvScale().y,
              1.0f);
    EXPECT_EQ(ColorManager::TubeMaterial()->GetMainTextureScale().y, 5.0f);
}
