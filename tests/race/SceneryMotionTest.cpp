/*
 * Runs the moving scenery components on the game clock and compares their poses, texture offsets
 * and animation states with the expected ones. Drawn and Water build objects with a mesh and a
 * material; a test sets a component's speed or angle, advances time with Frames or Seconds, and
 * reads the transform, material or animator. Components that scroll a texture are added to an
 * inactive object that is activated last, so the renderer and the speed are in place before they
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "race/track/TubeSceneController.hpp"
#include "race/scenery/SceneryMotion.hpp"
#include "race/scenery/WaterAnimation.hpp"
#include "support/EngineFixture.hpp"

using engine::Vec3;

namespace {

class SceneryMotionTest : public testing_support::EngineTest {
protected:
    // Gives the object its own mesh and material, so scrolling one object cannot show up in
    // another. The y scale of 2 is the limit at which forward water restarts.
    engine::MeshRenderer& Drawn(engine::GameObject& go, engine::Vec2 scale = {1, 2}) {
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Plane(2, 2)));
        auto m = engine::Material::Create("Water");
        m->SetMainTextureScale({scale.x, scale.y});
        r.SetSharedMaterial(m);
        return r;
    }
    // A water surface inside a piece ridden forwards or backwards.
    WaterAnimation& Water(bool forward) {
        engine::GameObject& piece = E().CreateObject(forward ? "Forward" : "Backward");
        piece.AddComponent<TubeSceneController>().followDirection =
            forward ? engine::SplineDirection::Forward : engine::SplineDirection::Backward;
        // The water is a child of the piece, whose followDirection is already set by now and
        // decides which way the texture runs.
        engine::GameObject& water = E().CreateObject("Water", &piece.GetTransform());
        water.SetActive(false);
        Drawn(water);
        auto& w = water.AddComponent<WaterAnimation>();
        w.speed = 1;
        water.SetActive(true);
        return w;
    }
};

TEST_F(SceneryMotionTest, TubeWaterScrollsWithTheRideAndRestartsOnlyGoingForward) {
    WaterAnimation& forward = Water(true);
    WaterAnimation& backward = Water(false);
    // Read before the first frame, because the surface is lifted by 0.01 once it starts running.
    const float y0 = forward.GetTransform().LocalPosition().y;
    Frames(1);
    EXPECT_NEAR(forward.GetTransform().LocalPosition().y, y0 + 0.01f, 1e-6f);
    auto offset = [](WaterAnimation& w) {
        return w.meshRenderer->SharedMaterial()->GetMainTextureOffset().y;
    };
    float forwardMax = 0, last = 0;
    bool restarted = false;
    // These 180 frames are three seconds at 60 a second. At speed 1 the forward offset passes 2
    // once, and the backward one gets to about -3, clear of the -2.5 limit below.
    for (int i = 0; i < 60 * 3; ++i) {
        Frames(1);
        const float f = offset(forward);
        // Forward offsets only grow between restarts, so a value below the last one proves a
        // restart.
        if (f < last) restarted = true;
        last = f;
        forwardMax = std::max(forwardMax, f);
    }
    // The texture scale is 2: the forward scroll comes back to 0 once past it.
    EXPECT_TRUE(restarted);
    EXPECT_LE(forwardMax, 2.0f);
    // Backwards it keeps decreasing past any scale.
    EXPECT_LT(offset(backward), -2.5f);
}

TEST_F(SceneryMotionTest, PropsFollowTheGameClock) {
    engine::GameObject& parent = E().CreateObject("Parent");
    engine::GameObject& sun = E().CreateObject("Sun", &parent.GetTransform());
    sun.AddComponent<sunrotating>().rotSpeed = 10;
    engine::GameObject& crown = E().CreateObject("Crown", &parent.GetTransform());
    // Only z may spin: the starting x of 20 and y of 30 must still be there at the end.
    crown.GetTransform().SetLocalEulerAngles({20, 30, 0});
    crown.AddComponent<crownScript>().RotSpeed = 20;
    engine::GameObject& beam = E().CreateObject("Beam", &parent.GetTransform());
    beam.AddComponent<ProjectorController>().angle = {30, 0, 0};
    engine::GameObject& banner = E().CreateObject("Banner");
    banner.SetActive(false);
    Drawn(banner);
    banner.AddComponent<ScrollingTexture>().scrollSpeed = 0.5f;
    banner.SetActive(true);
    // Turned after the beam was set up, so the beam has to correct for it while running. The sun
    // and the crown are checked by local angles, which this turn does not touch.
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    Seconds(3);
    // Taken from the clock instead of assuming 3, so the expected angles match the time that
    // really passed.
    const float t = E().GetTime().GameTime();
    // Compares around the circle, so 359.999 and 0 count as close.
    auto near = [](float a, float b) { return std::fabs(engine::Mathf::DeltaAngle(a, b)) < 0.01f; };
    EXPECT_TRUE(near(sun.GetTransform().LocalEulerAngles().z, 10 * t));
    const Vec3 c = crown.GetTransform().LocalEulerAngles();
    EXPECT_TRUE(near(c.x, 20) && near(c.y, 30) && near(c.z, 20 * t)) << c.x << " " << c.y << " " << c.z;
    // The beam keeps its world orientation although its parent turned.
    const Vec3 b = beam.GetTransform().EulerAngles();
    EXPECT_TRUE(near(b.x, 30) && near(b.y, 0) && near(b.z, 0));
    // The banner's own material scrolls by the fractional part of t x speed.
    const float v = t * 0.5f;
    auto* r = banner.GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(r->IsMaterialInstanced());
    // At t = 3 the product is 1.5 and the offset 0.5; the tolerance leaves room for about a frame
    // of scrolling.
    EXPECT_NEAR(r->SharedMaterial()->GetMainTextureOffset().y, v - std::floor(v), 0.02f);
}

TEST_F(SceneryMotionTest, BillboardsFaceTheCameraAndSpectatorsDance) {
    engine::GameObject& cam = E().CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetEulerAngles({10, 45, 0});
    engine::GameObject& sign = E().CreateObject("Sign");
    sign.AddComponent<Billboard>();
    auto dances = std::make_shared<engine::AnimatorController>("Fan");
    for (const char* s : {"Idle", "Dance1", "Dance2"}) dances->AddState(s, 1.0f, true);
    std::vector<engine::Animator*> fans;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject& fan = E().CreateObject("Fan");
        auto& a = fan.AddComponent<engine::Animator>();
        a.SetController(dances);
        fan.AddComponent<AudienceCharController>().animator = &a;
        fans.push_back(&a);
    }
    Frames(2);
    // The sign must look along the camera's own direction, not towards its position, so the two
    // forward vectors are compared.
    EXPECT_LT(glm::length(sign.GetTransform().Forward() - cam.GetTransform().Forward()), 1e-4f);
    Seconds(2.1f);
    int one = 0, two = 0;
    for (engine::Animator* a : fans) {
        one += a->IsInState("Dance1");
        two += a->IsInState("Dance2");
    }
    // A sum of eight means no fan is left in Idle; the next two checks need both dances to occur,
    // so the fans may not all move alike.
    EXPECT_EQ(one + two, 8);
    EXPECT_GT(one, 0);
    EXPECT_GT(two, 0);
}

}  // namespace
