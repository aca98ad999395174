/*
 * Checks how the camera rig and the camera under it respond to a moving anchor, the racer's roll
 * and the state of the race. The fixture wires a rig, a child camera, a racer and a bare anchor
 * together. Tests then either run engine frames, which drive the camera's own routines, or call a
 * single follow step repeatedly with no frames between. Position and turn are read from the rig,
 * while the sideways slide is read from the camera's local position. Following waits on the shared
 * `GameStarted` flag, so tests of the running race set it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "characters/CameraController.hpp"
#include "characters/RacerFactory.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "race/track/PathFollower.hpp"
#include "race/rules/RaceFlags.hpp"
#include "support/EngineFixture.hpp"
#include "support/Near.hpp"

using engine::Vec3;

namespace {

using testing_support::ExpectNear;

// The camera rig over a racer that stands still; the anchor is moved by hand.
class CameraTest : public testing_support::EngineTest {
protected:
    // The camera, racer and anchor are assigned before the one frame runs, so the controller never
    // gets a frame with those pointers unset. The camera's local height of 1.83 is the value the
    // straight-track test later expects to find unchanged.
    void SetUp() override {
        EngineTest::SetUp();
        racers = characters::BuildRacerTemplates(E());
        racer = &characters::SpawnRacer(E(), racers, CharController::CharType::Player, "Player");
        anchor = &E().CreateObject("Anchor").GetTransform();
        engine::GameObject& rigGo = E().CreateObject("CameraRig");
        engine::GameObject& camGo = E().CreateObject("Cam", &rigGo.GetTransform());
        camGo.GetTransform().SetLocalPosition({0, 1.83f, -6.72f});
        camGo.AddComponent<engine::Camera>();
        camera = &rigGo.AddComponent<CameraController>();
        camera->cam = &camGo.GetTransform();
        camera->characterController = racer;
        camera->PlayerSplineFollowerGO = anchor;
        Frames(1);
    }
    engine::Transform& Rig() { return camera->GetTransform(); }
    // The step is passed as a pointer to member, so a test picks the normal or the loop step
    // itself instead of relying on the follow routine's choice. The 200 calls used for pose checks
    // leave a gradual approach time to settle within the tolerances.
    void Follow(int steps, void (CameraController::*step)()) {
        for (int i = 0; i < steps; ++i) (camera->*step)();
    }

    characters::RacerTemplates racers;
    CharController* racer = nullptr;
    engine::Transform* anchor = nullptr;
    CameraController* camera = nullptr;
};

// Brings an angle to its signed form, so that a stored 353.226 compares as -6.774 and not as a
// full turn away.
float Wrap(float degrees) {
    return engine::Mathf::DeltaAngle(0, degrees);
}

}  // namespace

TEST_F(CameraTest, TheIntroPoseHoldsThroughTheCountdown) {
    camera->InitCamera();
    camera->checkFollowing360Tube(false);
    camera->StartCamera();
    camera->StartCamera();  // a second race's start: still one follow routine
    EXPECT_TRUE(camera->FollowRunning());
    // The anchor is moved well away from the intro pose, so a rig that followed too early would
    // show it.
    anchor->SetPosition({10, 0, 50});
    Frames(30);  // race not started
    ExpectNear(Rig().Position(), {3.66f, 2.59f, -2.41f}, 1e-3f);
    EXPECT_NEAR(Wrap(Rig().LocalEulerAngles().x), -6.774f, 1e-2f);
    EXPECT_NEAR(Wrap(Rig().LocalEulerAngles().y), -31.279f, 1e-2f);
    EXPECT_NEAR(Wrap(camera->cam->LocalEulerAngles().x), 27, 1e-2f);

    // No second `StartCamera` is needed: the routine that has been waiting picks up the anchor
    // once the flag is set.
    RaceFlags::Of(E()).GameStarted = true;
    Frames(2);
    ExpectNear(Rig().Position(), anchor->Position(), 1e-3f);
}

TEST_F(CameraTest, OnAStraightTheRigSitsOnTheFollowerAndSlidesWithTheRoll) {
    RaceFlags::Of(E()).GameStarted = true;
    camera->checkFollowing360Tube(false);
    anchor->SetPosition({5, 1, 20});
    anchor->SetLocalEulerAngles({0, 30, 0});
    camera->CharacterLandedStartFollow();
    racer->Steering().PushTo(120);
    Follow(200, &CameraController::CameraFollow);
    ExpectNear(Rig().Position(), {5, 1, 20}, 1e-3f);
    EXPECT_NEAR(Wrap(Rig().LocalEulerAngles().y), 30, 0.05f);
    EXPECT_NEAR(Wrap(Rig().LocalEulerAngles().x), 0, 1e-3f);
    // The slide fits one unit for every 75 degrees of roll. The racer is at 120, which is held to
    // 75 and gives 75 / 75 = 1.
    EXPECT_NEAR(camera->cam->LocalPosition().x, 1, 1e-3f);  // clamped at 75 degrees
    EXPECT_NEAR(camera->cam->LocalPosition().y, 1.83f, 1e-4f);
}

TEST_F(CameraTest, InALoopTheRigTurnsExactlyWithTheTrack) {
    RaceFlags::Of(E()).GameStarted = true;
    camera->checkFollowing360Tube(true);
    // The loop is flagged on both the camera and the racer's path follower.
    racer->pathFollower->isFollowing360Tube = true;
    anchor->SetPosition({0, -4, 12});
    // Three different angles, so an axis that is swapped or dropped cannot pass.
    anchor->SetLocalEulerAngles({-40, 15, 10});
    racer->Steering().PushTo(120);
    Follow(200, &CameraController::CameraFollow360);
    ExpectNear(Rig().Position(), {0, -4, 12}, 1e-3f);
    const Vec3 rig = Rig().LocalEulerAngles();
    EXPECT_NEAR(Wrap(rig.x), -40, 0.05f);
    EXPECT_NEAR(Wrap(rig.y), 15, 0.05f);
    EXPECT_NEAR(Wrap(rig.z), 10, 0.05f);
    // The same roll of 120 as on the straight gives 120 / 75 = 1.6 here.
    EXPECT_NEAR(camera->cam->LocalPosition().x, 1.6f, 1e-3f);  // no clamp in the loop step
}

TEST_F(CameraTest, InTheAirTheNormalStepLeavesTheRigAlone) {
    RaceFlags::Of(E()).GameStarted = true;
    camera->checkFollowing360Tube(false);
    // Rig and anchor start apart, so even a partial follow over the ten steps would move the rig
    // off its place.
    Rig().SetPosition({1, 2, 3});
    anchor->SetPosition({9, 9, 9});
    racer->SetCharacterStatus(CharacterStatus::ControlJumped);
    Follow(10, &CameraController::CameraFollow);
    ExpectNear(Rig().Position(), {1, 2, 3}, 1e-3f);
}

TEST_F(CameraTest, TheFinishOrbitTurnsTheRigDownwardAtAWholeSpeed) {
    RaceFlags::Of(E()).GameStarted = true;
    camera->FinishJump();
    Frames(1);
    const float speed = camera->FinishOrbitSpeed();
    EXPECT_EQ(speed, std::floor(speed));
    EXPECT_GE(speed, 20);
    EXPECT_LE(speed, 29);
    const float before = Rig().LocalEulerAngles().y;
    // Half a second keeps the turn small. Taken as degrees a second, speeds of 20 to 29 give 10 to
    // 14.5 degrees, far below the half turn at which `DeltaAngle` would change sign.
    Seconds(0.5f);
    EXPECT_LT(engine::Mathf::DeltaAngle(before, Rig().LocalEulerAngles().y), 0);
    // Setting up the camera again also has to end an orbit that is still running.
    camera->InitCamera();
    EXPECT_FALSE(camera->FinishOrbitRunning());
}

TEST_F(CameraTest, ASecondDeathShakeReplacesTheFirstAndEndsOnTheFailPose) {
    camera->FailScreeCamLocalPos = {0, 3, -4};
    camera->GameOverCamera();
    Seconds(1.0f);
    camera->GameOverCamera();
    EXPECT_TRUE(camera->cameraIsShaking);
    // The second shake starts at 1.0 s and lasts 2.25 + 0.25 = 2.5 s, so it ends at 3.5 s. This
    // wait reaches 3.3 s, past the first shake's end at 2.5 s but short of the second's. The next
    // second goes beyond both.
    Seconds(2.25f + 0.25f - 0.2f);
    EXPECT_TRUE(camera->cameraIsShaking);  // the first shake's end would have come by now
    Seconds(1.0f);
    EXPECT_FALSE(camera->cameraIsShaking);
    ExpectNear(camera->cam->LocalPosition(), {0, 3, -4}, 1e-3f);
}
