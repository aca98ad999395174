/*
 * Drives the player's racer with simulated touches and direct controller calls, and checks the
 * roll, the control flag and the events that come out. A touch goes from the engine's input
 * through the touch manager to the controller, which turns pixels into degrees of roll. Tests call
 * StartRace before they act, except the death test, which first tries the same calls with the race
 * not started. Callbacks that count events are hooked up before the action they measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerFixture.hpp"
#include "foundation/base/EventBus.hpp"

using player_test::PlayerTest;

TEST_F(PlayerTest, AScriptedDragSteersUpTheWallAndTheRollDriftsBackWhenReleased) {
    StartRace();
    ASSERT_NEAR(racer->GetCurrentRot(), 0, 1e-3f);
    engine::Transform& body = racer->charRigidContainer->GetTransform();
    engine::Transform& follower = racer->SplineFollowerGO->GetTransform();
    // The height is taken relative to the follower at roll 0. It is the baseline for both the
    // climb and the return.
    const float bottom = body.Position().y - follower.Position().y;
    engine::Input& in = E().GetInput();
    // 200 px to the right over ten frames: 200 / (1080 / 300) = 55.6 degrees of roll.
    in.TouchDown(0, {540, 400});
    // The press gets a frame of its own, so that the moves are measured from where the finger went
    // down.
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        in.TouchMove(0, {540.0f + 20.0f * static_cast<float>(i), 400});
        Frames(1);
    }
    EXPECT_NEAR(racer->GetCurrentRot(), 200.0f / (1080.0f / 300.0f), 0.5f);
    EXPECT_EQ(racer->characterStatus(), CharacterStatus::OnTube);
    Seconds(0.5f);  // held still: the roll stays
    EXPECT_NEAR(racer->GetCurrentRot(), 55.6f, 0.5f);
    EXPECT_GT(body.Position().y - follower.Position().y, bottom + 0.5f);  // up the wall

    in.TouchUp(0, {740, 400});
    // With the finger lifted, nothing holds the roll and it drifts back towards the bottom.
    Seconds(2.0f);
    EXPECT_LT(std::abs(racer->GetCurrentRot()), 2.0f);
    EXPECT_EQ(racer->characterStatus(), CharacterStatus::OnTube);
    EXPECT_NEAR(body.Position().y - follower.Position().y, bottom, 0.1f);
}

TEST_F(PlayerTest, DragsDoNothingWithoutControlOrWhenZero) {
    StartRace();
    player->ControlPlayer({0, 0});
    EXPECT_EQ(racer->GetCurrentRot(), 0);
    player->DisableControl();
    // At 1080 / 300 = 3.6 px per degree this would be 10 degrees, so a roll of exactly 0 shows
    // that the drag was dropped.
    player->ControlPlayer({36, 0});
    EXPECT_EQ(racer->GetCurrentRot(), 0);
    player->EnableControl();
    player->ControlPlayer({36, 0});  // 10 degrees
    EXPECT_NEAR(racer->GetCurrentRot(), 10, 1e-3f);
}

TEST_F(PlayerTest, SharkModeWaitsForTheTubeIgnoresDragsAndCentresTheRoll) {
    StartRace();
    player->ControlPlayer({108, 0});  // 30 degrees
    player->ActivateSharkMode();
    EXPECT_TRUE(player->SharkModeEnabled());
    EXPECT_FALSE(player->ControlEnabled);
    // The finger then travels 300 px, which would add about 83 degrees if drags still counted.
    // Instead the roll must fall below the 30 it started from.
    E().GetInput().TouchDown(0, {100, 100});
    for (int i = 1; i <= 30; ++i) {
        E().GetInput().TouchMove(0, {100.0f + 10.0f * static_cast<float>(i), 100});
        Frames(1);
    }
    EXPECT_LT(std::abs(racer->GetCurrentRot()), 30.0f);  // drifting down despite the finger
    Seconds(5.0f);
    EXPECT_FALSE(player->SharkModeEnabled());
    EXPECT_TRUE(player->ControlEnabled);
    EXPECT_FALSE(player->SharkRoutineRunning());

    // Stopping without shark mode still hands control back.
    player->DisableControl();
    player->StopSharkMode();
    EXPECT_TRUE(player->ControlEnabled);
}

TEST_F(PlayerTest, ReviveLandsTenMetresBackPastTheFirstHundred) {
    StartRace();
    // The step back applies only beyond 100: 150 lands at 140, while 100 itself and 40 are left as
    // asked.
    for (auto [asked, landed] : {std::pair{150.0f, 140.0f}, {100.0f, 100.0f}, {40.0f, 40.0f}}) {
        player->ReviveCharacter(asked);
        EXPECT_NEAR(player->DistancePassed(), landed, 0.01f) << asked;
    }
}

TEST_F(PlayerTest, APositionChangeIsRelayedOnce) {
    std::vector<std::pair<int, int>> changes;
    EventBus::OnRacePositionChange().Add([&](int a, int b) { changes.emplace_back(a, b); });
    player->SetRacePosition(3);
    player->SetRacePosition(3);
    player->SetRacePosition(1);
    // The first change reports -1 as the old position because none was set before. The repeated 3
    // adds no entry.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{-1, 3}, {3, 1}}));
    EXPECT_EQ(racer->RacePosition(), 1);
}

TEST_F(PlayerTest, DeathCountsOnlyOnceTheRaceHasStarted) {
    int gameOvers = 0;
    PlayerLink::Of(E()).GameOver = [&] { ++gameOvers; };
    // InitPlayer alone does not start the race, so neither death call may count or mark the player
    // as missed. Otherwise the real death later would already be used up.
    player->InitPlayer();
    player->NoTubesAtBottom();
    player->GameOver();
    EXPECT_EQ(gameOvers, 0);
    EXPECT_FALSE(player->alreadyMissed);
    StartRace();
    player->NoTubesAtBottom();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(player->alreadyMissed);
}

TEST_F(PlayerTest, APerfectLandingPaysAtOnceAndBoostsAFrameLater) {
    StartRace();
    int coins = 0, boosts = 0;
    PlayerLink::Of(E()).BonusPerfectLandCoin = [&] { ++coins; };
    PlayerLink::Of(E()).SpeedBoostUsed = [&] { ++boosts; };
    player->PerfectLand();
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(boosts, 0);
    // The boost is put off to a later frame, so frames have to run before it can be counted.
    Frames(2);
    EXPECT_EQ(boosts, 1);
}

TEST_F(PlayerTest, TheAirTimeCounterRunsOnlyOffTheTube) {
    StartRace();
    float air = 0;
    PlayerLink::Of(E()).AddTimeSpentOnTube = [&](float s) { air += s; };
    Frames(10);
    EXPECT_EQ(air, 0);
    // Changing the status is enough to start the count; the racer need not really fly. Six frames
    // at 60 a second make 0.1 s.
    racer->SetCharacterStatus(CharacterStatus::ControlJumped);
    Frames(6);
    EXPECT_NEAR(air, 0.1f, 1e-4f);
}
