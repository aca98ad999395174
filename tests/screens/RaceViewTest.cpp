// What the player sees of a race in the game's own scenes, on the race camera: the player's own
// racer and its label.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/RaceFlags.hpp"
#include "race/flow/GameManager.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"

namespace {

class RaceView : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform({}));
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        game = GameManager::Instance();
        player = PlayerController::Instance();
        racer = player->characterController.Get();
        ASSERT_NE(racer, nullptr);
        camera = engine::Camera::Main(E());
        ASSERT_NE(camera, nullptr);
    }
    // The start button, then the countdown to its end: the player steers.
    void StartRace() {
        game->GameStartBtn();
        UntilRacing();
    }
    void UntilRacing() {
        for (int i = 0; i < 600 && !RaceFlags::Of(E()).GameStarted; ++i) Frames(1);
        for (int i = 0; i < 600 && !player->IsControlEnabled() && !racer->SharkModeEnabled; ++i) Frames(1);
        ASSERT_TRUE(player->IsControlEnabled() || racer->SharkModeEnabled);
    }
    engine::Vec2 Screen() const { return {1080, 1920}; }
    engine::Vec3 OnScreen(engine::Vec3 world) const { return camera->WorldToScreenPoint(world, Screen()); }
    // A finger held on the track and dragged `pixels` sideways, kept down until `done` or timeout.
    template <class Done>
    bool Drag(float pixels, Done done, int frames = 600) {
        engine::Input& input = E().GetInput();
        engine::Vec2 at{input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.3f};
        input.TouchDown(0, at);
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            if (i < 20) {
                at.x += pixels / 20;
                input.TouchMove(0, at);
            }
            Frames(1);
            if (done()) return true;
        }
        return false;
    }

    GameManager* game = nullptr;
    PlayerController* player = nullptr;
    CharController* racer = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(RaceView, ThePlayersLabelStaysUprightWhenTheRacerRollsUpTheWall) {
    StartRace();
    engine::Transform* board = racer->charRigidContainer->GetTransform().Find("NicknameBoard");
    ASSERT_NE(board, nullptr);
    for (float drag : {400.0f, -800.0f}) {
        ASSERT_TRUE(Drag(drag, [&] { return std::fabs(racer->GetCurrentRot()) > 60; }))
            << "the drag of " << drag << " rolls the racer up the wall";
        // Still over the rider, and its own up is the picture's up.
        const engine::Vec3 at = OnScreen(board->Position());
        const engine::Vec3 above = OnScreen(board->Position() + board->Up() * 0.5f);
        EXPECT_GT(at.z, 0);
        const float tilt = std::atan2(above.x - at.x, above.y - at.y) * 57.2958f;
        EXPECT_NEAR(tilt, 0, 3) << "roll " << racer->GetCurrentRot();
        E().GetInput().TouchUp(0, {0, 0});
    }
}

TEST_F(RaceView, ABoostedStartShowsThePlayerAsASharkInItsFloatie) {
    game->GameStartWithBoostBtn("start_boost");  // the video is watched
    engine::Transform* shark = racer->charRigidContainer->GetTransform().Find("SharkVisuals");
    ASSERT_NE(shark, nullptr);
    auto drawn = [&] {
        int meshes = 0;
        for (engine::MeshRenderer* r : shark->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            meshes += r->IsActiveAndEnabled();
        return meshes;
    };
    Frames(30);
    EXPECT_GT(drawn(), 3) << "the countdown already shows the shark";
    UntilRacing();
    ASSERT_TRUE(racer->SharkModeEnabled);
    EXPECT_GT(drawn(), 3);
    HumanoidController* rider = racer->charVisualController->humanoidController.Get();
    ASSERT_NE(rider, nullptr);
    EXPECT_FALSE(rider->GetGameObject().ActiveInHierarchy()) << "the shark takes the rider's place";
    // In the picture, where the racer is.
    const engine::Vec3 body = OnScreen(racer->charRigidContainer->GetTransform().Position());
    const engine::Vec3 seen = OnScreen(shark->Position());
    EXPECT_GT(seen.z, 0);
    EXPECT_NEAR(seen.x, body.x, 120);
    EXPECT_NEAR(seen.y, body.y, 200);
    // Shark mode ends: the rider is back and the shark gone.
    for (int i = 0; i < 900 && racer->SharkModeEnabled; ++i) Frames(1);
    EXPECT_FALSE(racer->SharkModeEnabled);
    EXPECT_EQ(drawn(), 0);
    EXPECT_TRUE(rider->GetGameObject().ActiveInHierarchy());
}

}  // namespace
