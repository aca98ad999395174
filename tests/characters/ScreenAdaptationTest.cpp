/*
 * Checks how the view distance and drawing quality follow the device's API level, how world points
 * become screen points, and how a model put before the UI is swapped and hidden. None of the code
 * under test is handed a camera: MainCamera() builds one under the main camera tag, and a test
 * that leaves it out covers the case of no camera. The settings and services come from the
 * fixture's engine, so a test sets them before it adds the component that reads them.
 */
#include <gtest/gtest.h>

#include "characters/Camera3dToUIManager.hpp"
#include "characters/CameraUtils.hpp"
#include "characters/DeviceScreenHandler.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "foundation/base/EventBus.hpp"
#include "platform/PlatformSystem.hpp"
#include "support/EngineFixture.hpp"

namespace {

class ScreenTest : public testing_support::EngineTest {
protected:
    engine::Camera& MainCamera() {
        engine::GameObject& go = E().CreateObject("Main Camera");
        go.SetTag(std::string(engine::Camera::MainCameraTag));
        auto& cam = go.AddComponent<engine::Camera>();
        cam.SetFarClipPlane(1000);
        return cam;
    }
    platform::Platform& Services() { return platform::PlatformSystem::Of(E()); }
};

}  // namespace

TEST_F(ScreenTest, OldPhonesSeeLessAndDrawAtTheLowestQuality) {
    // Both passes start from a far plane of 1000 and quality 3. At level 23 they must drop to 500
    // and 0, while at 24 both must come through unchanged, which puts the limit between the two.
    for (auto [api, far, quality] : {std::tuple{23, 500.0f, 0}, {24, 1000.0f, 3}}) {
        engine::Camera& cam = MainCamera();
        Services().settings->application.apiLevel = api;
        Services().application->SetQualityLevel(3);
        E().CreateObject("Screen").AddComponent<DeviceScreenHandler>();
        EXPECT_EQ(cam.FarClipPlane(), far) << api;
        EXPECT_EQ(Services().application->QualityLevel(), quality) << api;
        // The camera has to be gone before the next pass makes its own, or two objects would carry
        // the main camera tag.
        E().Destroy(cam.GetGameObject());
        Frames(1);
    }
}

TEST_F(ScreenTest, MainCameraLookupsAndProjection) {
    // A junk value that is never dereferenced: starting from null could not show that a failed
    // lookup clears the pointer.
    engine::Transform* t = reinterpret_cast<engine::Transform*>(1);
    EXPECT_FALSE(CameraUtils::TryGetMainCameraTransform(t));
    EXPECT_EQ(t, nullptr);
    engine::Vec2 point{-1, -1};
    EXPECT_FALSE(CameraUtils::TryWorldToScreen({0, 0, 10}, {1080, 1920}, point));

    engine::Camera& cam = MainCamera();
    EXPECT_TRUE(CameraUtils::TryGetMainCameraTransform(t));
    EXPECT_EQ(t, &cam.GetTransform());
    // Straight ahead lands mid-screen; behind the camera there is nothing to show.
    ASSERT_TRUE(CameraUtils::TryWorldToScreen({0, 0, 10}, {1080, 1920}, point));
    // Half of the 1080 by 1920 screen: 540 across and 960 down.
    EXPECT_NEAR(point.x, 540, 0.01f);
    EXPECT_NEAR(point.y, 960, 0.01f);
    EXPECT_FALSE(CameraUtils::TryWorldToScreen({0, 0, -10}, {1080, 1920}, point));
}

TEST_F(ScreenTest, ProjectionShowsOneInstanceAndHidesDuringTheRace) {
    auto& manager = E().CreateObject("Camera3dToUI").AddComponent<Camera3dToUIManager>();
    manager.StopProjection();  // nothing set up: nothing to do
    engine::GameObject& pack = E().CreateTemplate("CardPack");
    pack.GetTransform().SetLocalPosition({1, 2, 3});
    Frames(1);

    // The first instance is held by a Ref, which reads as empty once the second Setup has replaced
    // the object; a raw pointer would dangle here.
    engine::Ref<engine::GameObject> first = manager.Setup(pack, 5);
    engine::GameObject* second = manager.Setup(pack, 7);
    Frames(1);
    EXPECT_FALSE(first);
    ASSERT_EQ(manager.ObjectToRender.Get(), second);
    // The template's x and y are kept and its z of 3 gives way to the distance passed in, 7.
    EXPECT_EQ(second->GetTransform().LocalPosition(), engine::Vec3(1, 2, 7));
    EXPECT_EQ(manager.GetTransform().ChildCount(), 1u);

    // The race hides the manager's own object and its end brings it back, whereas StopProjection
    // switches off the instance.
    EventBus::OnStartButton().Invoke();
    EXPECT_FALSE(manager.GetGameObject().ActiveSelf());
    EventBus::OnGameCompleted().Invoke();
    EXPECT_TRUE(manager.GetGameObject().ActiveSelf());
    manager.StopProjection();
    EXPECT_FALSE(second->ActiveSelf());
}
