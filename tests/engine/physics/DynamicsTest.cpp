#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.hpp"

using namespace engine;
using physics_test::Body;

namespace {

class DynamicsTest : public physics_test::PhysicsTest {};

// Adds a force once, from its first frame update.
class Pusher : public Component {
public:
    void Update() override {
        if (m_Done) return;
        GetComponent<Rigidbody>()->AddForce({10, 0, 0});
        m_Done = true;
    }

private:
    bool m_Done = false;
};

}  // namespace

// Guards the build against a btScalar that does not match the Bullet library linked: a free fall
// must follow Bullet's semi-implicit Euler exactly, and a ball must come to rest on a box.
TEST_F(DynamicsTest, FallingSphereFollowsGravityAndRestsOnTheGround) {
    GameObject& ball = Ball("ball", {0, 10, 0}, Body::Dynamic);
    Frames(50);
    // v_n = n g dt, y_n = y0 + g dt^2 n (n + 1) / 2 after n steps.
    const float expected = 10.0f - 9.81f * kStep * kStep * 50 * 51 / 2;
    EXPECT_NEAR(ball.GetTransform().Position().y, expected, 1e-3f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.0f, 1e-6f);

    Box("ground", {0, -0.5f, 0}, {10, 1, 10}, Body::None);
    Frames(200);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Velocity().y, 0.0f, 0.05f);
}

TEST_F(DynamicsTest, ForceAddedInAFrameUpdateMovesTheBodyInTheNextStep) {
    GameObject& go = Ball("ball", {0, 0, 0}, Body::Dynamic);
    auto& rb = *go.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetMass(2);
    go.AddComponent<Pusher>();
    Frames(1);  // the step runs before Update: nothing yet
    EXPECT_EQ(rb.Velocity(), Vec3(0, 0, 0));
    Frames(1);
    EXPECT_NEAR(rb.Velocity().x, 10.0f / 2 * kStep, 1e-6f);
    EXPECT_NEAR(go.GetTransform().Position().x, 10.0f / 2 * kStep * kStep, 1e-6f);
    Frames(1);  // the queue was spent
    EXPECT_NEAR(rb.Velocity().x, 10.0f / 2 * kStep, 1e-6f);
}

TEST_F(DynamicsTest, ForceModesAccumulateIntoOneStep) {
    struct Case {
        const char* name;
        ForceMode mode;
        float linear;   // velocity after one step from (10, 0, 0), mass 2
        float angular;  // angular velocity after one step from torque (0, 1, 0)
    };
    // A ball of radius 0.5 and mass 2 has inertia 2/5 m r^2 = 0.2.
    const Case cases[] = {
        {"force", ForceMode::Force, 10.0f / 2 * kStep, 1.0f / 0.2f * kStep},
        {"acceleration", ForceMode::Acceleration, 10.0f * kStep, 1.0f * kStep},
        {"impulse", ForceMode::Impulse, 10.0f / 2, 1.0f / 0.2f},
        {"velocity change", ForceMode::VelocityChange, 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = Ball(c.name, {0, 0, 0}, Body::Dynamic);
        auto& rb = *go.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetAngularDrag(0);
        rb.SetMass(2);
        rb.AddForce({4, 0, 0}, c.mode);
        rb.AddForce({6, 0, 0}, c.mode);
        rb.AddTorque({0, 1, 0}, c.mode);
        EXPECT_EQ(rb.Velocity(), Vec3(0, 0, 0));  // nothing until the step
        Frames(1);
        EXPECT_NEAR(rb.Velocity().x, c.linear, 1e-4f);
        EXPECT_NEAR(rb.AngularVelocity().y, c.angular, 1e-3f);
        E().Destroy(go);
        Frames(1);
    }
}

TEST_F(DynamicsTest, DragConstraintsAndKinematicBodies) {
    GameObject& dragged = Ball("dragged", {0, 0, 0}, Body::Dynamic);
    auto& d = *dragged.GetComponent<Rigidbody>();
    d.SetUseGravity(false);
    d.SetDrag(1);
    d.SetVelocity({10, 0, 0});

    GameObject& frozen = Ball("frozen", {10, 0, 0}, Body::Dynamic);
    auto& f = *frozen.GetComponent<Rigidbody>();
    f.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    f.SetVelocity({1, 0, 0});
    f.SetAngularVelocity({0, 3, 0});

    GameObject& kinematic = Ball("kinematic", {20, 0, 0}, Body::Kinematic);
    auto& k = *kinematic.GetComponent<Rigidbody>();
    k.AddForce({100, 0, 0}, ForceMode::VelocityChange);

    Frames(1);
    EXPECT_NEAR(d.Velocity().x, 10.0f / (1 + kStep), 1e-3f);
    Frames(9);
    EXPECT_FLOAT_EQ(frozen.GetTransform().Position().y, 0.0f);
    EXPECT_NEAR(frozen.GetTransform().Position().x, 10.0f + 10 * kStep, 1e-4f);
    EXPECT_NEAR(glm::length(f.AngularVelocity()), 0.0f, 1e-6f);
    EXPECT_EQ(kinematic.GetTransform().Position(), Vec3(20, 0, 0));  // no gravity, no forces

    // Switched to dynamic it falls from where it is; back to kinematic it stays put.
    k.SetIsKinematic(false);
    Frames(5);
    EXPECT_LT(kinematic.GetTransform().Position().y, -0.01f);
    EXPECT_NEAR(kinematic.GetTransform().Position().x, 20.0f, 1e-4f);  // the spent force never applied
    k.SetIsKinematic(true);
    const Vec3 held = kinematic.GetTransform().Position();
    Frames(5);
    EXPECT_EQ(kinematic.GetTransform().Position(), held);
}

TEST_F(DynamicsTest, MovePositionLandsAfterTheStepAndTransformWritesTeleport) {
    GameObject& go = Ball("mover", {0, 0, 0}, Body::Kinematic);
    auto& rb = *go.GetComponent<Rigidbody>();
    rb.MovePosition({1, 2, 3});
    rb.MoveRotation(Quaternions::Euler(0, 90, 0));
    EXPECT_EQ(rb.Position(), Vec3(1, 2, 3));
    EXPECT_EQ(go.GetTransform().Position(), Vec3(0, 0, 0));
    Frames(1);
    EXPECT_NEAR(glm::distance(go.GetTransform().Position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternions::Angle(go.GetTransform().Rotation(), Quaternions::Euler(0, 90, 0)), 0.0f, 0.01f);

    // A dynamic body written through its Transform continues from there with its velocity.
    GameObject& ball = Ball("ball", {0, 50, 0}, Body::Dynamic);
    auto& b = *ball.GetComponent<Rigidbody>();
    b.SetUseGravity(false);
    b.SetVelocity({1, 0, 0});
    Frames(1);
    ball.GetTransform().SetPosition({100, 50, 0});
    Frames(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 100.0f + kStep, 1e-4f);
}

// Colliders on child objects are parts of the parent's body: they collide, land and are hit by
// rays as the body; a trigger on a child rides along.
TEST_F(DynamicsTest, ChildCollidersMoveWithTheirBody) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10}, Body::None);
    GameObject& body = Make("body", {0, 5, 0}, Body::Dynamic);
    body.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject& foot = E().CreateObject("foot", &body.GetTransform());
    foot.GetTransform().SetLocalPosition({0, -1, 0});
    foot.AddComponent<SphereCollider>();
    GameObject& sensor = E().CreateObject("sensor", &body.GetTransform());
    sensor.GetTransform().SetLocalPosition({3, 0, 0});
    sensor.AddComponent<SphereCollider>().SetIsTrigger(true);
    Frames(150);
    EXPECT_NEAR(body.GetTransform().Position().y, 1.5f, 0.03f);
    auto hit = World().Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->Name(), "foot");
    EXPECT_EQ(hit->rigidbody.Get(), body.GetComponent<Rigidbody>());
    auto sensed = World().Raycast({3, 10, 0}, {0, -1, 0}, 20, PhysicsWorld::AllLayers, true);
    ASSERT_TRUE(sensed);
    EXPECT_EQ(sensed->gameObject->Name(), "sensor");
    EXPECT_NEAR(sensed->point.y, 2.0f, 0.05f);
}

// A kinematic body whose colliders are all triggers (a racer's body, a sensor root) touches
// nothing itself, yet its triggers follow every way it is moved: a Transform write seen by the
// next ray before any step, a move that lands after the step and enters what it reaches.
TEST_F(DynamicsTest, ABodyOfTriggersOnlyCarriesThemWhereverItIsMoved) {
    Box("gate", {10, 0, 0}, {1, 1, 1}, Body::None);
    GameObject& carrier = Make("carrier", {0, 0, 0}, Body::Kinematic);
    GameObject& sensor = E().CreateObject("sensor", &carrier.GetTransform());
    sensor.AddComponent<SphereCollider>().SetIsTrigger(true);
    Frames(1);
    carrier.GetTransform().SetPosition({0, 0, 5});
    auto seen = World().Raycast({0, 10, 5}, {0, -1, 0}, 20, PhysicsWorld::AllLayers, true);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->gameObject->Name(), "sensor");
    EXPECT_NEAR(seen->point.y, 0.5f, 1e-3f);
    Take();
    carrier.GetComponent<Rigidbody>()->MovePosition({10, 0, 0});
    Frames(1);
    EXPECT_NEAR(carrier.GetTransform().Position().x, 10.0f, 1e-5f);
    const auto events = Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "carrier>gate"), events.end())
        << testing::PrintToString(events);
}
