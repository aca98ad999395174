/*
 * Places cameras in a scene and checks their conversions between world, viewport and screen, the
 * choice of the main camera, and the treatment of unusable settings. Screen sizes are mostly
 * passed in, which keeps the expected pixels independent of the engine's input screen. A screen
 * point's z is the depth along the camera's forward axis in world units, and the conversions in
 * both directions rely on that. Expected points are worked out by hand or by converting there and
 * back.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "support/EngineFixture.hpp"
#include "support/Near.hpp"

using namespace engine;

namespace {

using testing_support::ExpectNear;

class CameraTest : public testing_support::EngineTest {
protected:
    // A new object is made on each call, so cameras pile up within a test. The default tag makes
    // the camera a candidate for Main; other tags keep it out.
    Camera& MakeCamera(Vec3 position, Vec3 euler, std::string tag = "MainCamera") {
        GameObject& go = E().CreateObject("Cam");
        go.SetTag(std::move(tag));
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointAheadLandsOnScreenCentreAtItsDistance) {
    Camera& cam = MakeCamera({3, 2, -5}, {20, 130, 0});
    // A point on the forward axis must land mid-screen whatever the rotation: half of 1080 by
    // 1920, with its depth of 12 kept. The viewport form scales x and y to 0..1 but leaves the
    // depth in world units.
    const Vec3 ahead = cam.GetTransform().Position() + cam.GetTransform().Forward() * 12.0f;
    ExpectNear(cam.WorldToScreenPoint(ahead, {1080, 1920}), {540, 960, 12}, 1e-3f);
    ExpectNear(cam.WorldToViewportPoint(ahead, {1080, 1920}), {0.5f, 0.5f, 12}, 1e-3f);
}

// A camera at the origin looking along +z: the frustum's corners fix handedness (x right, y up,
// origin bottom-left) and that the field of view is vertical.
TEST_F(CameraTest, FrustumCornersMapToScreenCorners) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // With a vertical field of 90 degrees the half height equals the depth, and the 2:1 screen
    // makes the half width twice that. So (2, 1, 1) is the top right corner, and at depth 8 a
    // height of 4 is halfway up from the centre: 50 + 25 = 75.
    cam.SetFieldOfView(90);
    ExpectNear(cam.WorldToScreenPoint({2, 1, 1}, {200, 100}), {200, 100, 1}, 1e-3f);
    ExpectNear(cam.WorldToScreenPoint({-2, -1, 1}, {200, 100}), {0, 0, 1}, 1e-3f);
    ExpectNear(cam.WorldToScreenPoint({0, 4, 8}, {200, 100}), {100, 75, 8}, 1e-3f);
}

TEST_F(CameraTest, ScreenToWorldRoundTrips) {
    struct Case {
        const char* what;
        bool ortho;
        float fov;
        ViewportRect rect;
        Vec3 screen;
    };
    // The last case's viewport covers x from 540 to 1080, so its pixel 800 lies inside it.
    const Case cases[] = {
        {"perspective centre", false, 60, {}, {540, 960, 10}},
        {"perspective corner", false, 60, {}, {0, 1920, 3}},
        {"wide lens off centre", false, 100, {}, {100, 1500, 50}},
        {"orthographic", true, 60, {}, {200, 300, 7}},
        {"half-screen viewport", false, 60, {0.5f, 0, 0.5f, 1}, {800, 400, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera& cam = MakeCamera({1, 5, -3}, {15, -40, 0});
        cam.SetOrthographic(c.ortho);
        cam.SetFieldOfView(c.fov);
        cam.SetRect(c.rect);
        const Vec3 world = cam.ScreenToWorldPoint(c.screen, {1080, 1920});
        // The tolerance is in pixels and looser than elsewhere, as the point goes through both
        // conversions in floats.
        ExpectNear(cam.WorldToScreenPoint(world, {1080, 1920}), c.screen, 2e-2f);
        // The depth is the distance along the camera's forward axis.
        EXPECT_NEAR(Vector3f::Dot(world - cam.GetTransform().Position(), cam.GetTransform().Forward()),
                    c.screen.z, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointRayStartsOnNearPlaneAndPassesThroughThePixel) {
    Camera& cam = MakeCamera({0, 10, 0}, {90, 0, 0});  // looking straight down
    const Ray centre = cam.ScreenPointToRay({540, 960}, {1080, 1920});
    // The ray begins on the near plane, not at the camera: with the default 0.3 that is a height
    // of 9.7.
    ExpectNear(centre.origin, {0, 10 - cam.NearClipPlane(), 0}, 1e-3f);
    ExpectNear(centre.direction, {0, -1, 0}, 1e-3f);

    const Vec2 pixel{900, 300};
    const Ray ray = cam.ScreenPointToRay(pixel, {1080, 1920});
    // Any distance along the ray must project back to the same pixel. Depth is not compared,
    // because 25 is measured along the slanted ray from the near plane and not along the forward
    // axis.
    const Vec3 hit = ray.GetPoint(25);
    const Vec3 back = cam.WorldToScreenPoint(hit, {1080, 1920});
    EXPECT_NEAR(back.x, pixel.x, 1e-2f);
    EXPECT_NEAR(back.y, pixel.y, 1e-2f);
}

TEST_F(CameraTest, DefaultScreenSizeIsTheInputScreenOrTheTargetTexture) {
    E().GetInput().SetScreen(800, 600);
    E().Step();
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {400, 300, 5}, 1e-3f);
    // A target texture takes precedence over the input screen, so the centre moves from (400, 300)
    // to (128, 64).
    cam.SetTargetTexture(std::make_shared<RenderTexture>("portrait", 256, 128));
    ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {128, 64, 5}, 1e-3f);
}

TEST_F(CameraTest, ARenderTextureOfNoSizeOrAnOddDepthIsMadeUsable) {
    // Headless, nothing draws into it; its size alone drives the camera, and must not be empty.
    const RenderTexture bad("broken", 0, -4, 7);
    // Zero and negative sizes become 1, and the unsupported depth of 7 becomes 24. A depth of 0 is
    // a valid choice and is kept.
    EXPECT_EQ(bad.Width(), 1);
    EXPECT_EQ(bad.Height(), 1);
    EXPECT_EQ(bad.DepthBits(), 24);
    EXPECT_TRUE(bad.IsRenderTarget());
    EXPECT_FALSE(bad.HasPixels());
    EXPECT_EQ(RenderTexture("flat", 64, 64, 0).DepthBits(), 0);
    EXPECT_FALSE(Texture("picture", 4, 4).IsRenderTarget());
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(E()), nullptr);
    Camera& untagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
    (void)untagged;
    EXPECT_EQ(Camera::Main(E()), &first);

    // Main is asked again after each change with no frame in between, so its answer must follow
    // the enabled flag, the active flag and destruction at once.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(E()), &second);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(E()), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(E()), &first);

    // The second camera is still inactive and the third is untagged, so nothing is left to find.
    E().Destroy(first.GetGameObject());
    EXPECT_EQ(Camera::Main(E()), nullptr);
}

TEST_F(CameraTest, BadSettingsAreRefusedWithALogLine) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The two bad values are treated differently: the near plane is refused and keeps its 0.3,
    // while the field of view is clamped to 179.
    cam.SetNearClipPlane(-1);
    cam.SetFieldOfView(500);
    EXPECT_FLOAT_EQ(cam.NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(cam.FieldOfView(), 179);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "near clip plane -1"));

    // A reach along the track with a NaN end or its ends the wrong way round would hide
    // everything from the camera: it keeps the reach it had.
    cam.SetReach({10, 50});
    cam.SetReach({std::nanf(""), 50});
    cam.SetReach({60, 20});
    // Both refused calls must leave the first, valid reach untouched.
    EXPECT_EQ(cam.Reach(), (DrawSpan{10, 50}));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "reach 60..20 refused"));

    // An empty screen size does not divide by zero.
    const Vec3 p = cam.WorldToScreenPoint({0, 0, 1}, {0, 0});
    // The result for an empty screen is not fixed, just that it is finite.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "screen size"));
}

}  // namespace
