#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;
using physics_test::Body;

namespace {

using Events = std::vector<std::string>;

class ContactTest : public physics_test::PhysicsTest {};

}  // namespace

// A mover slides through a still collider; triggers report on both objects once on the way in
// and once on the way out, for every pair where at least one side has a rigid body.
TEST_F(ContactTest, TriggerEnterAndExitAcrossPairKinds) {
    struct Case {
        const char* name;
        Body mover;
        bool moverTrigger;
        Body still;
        bool stillTrigger;
        bool reports;
    };
    const Case cases[] = {
        {"kinematic body into a static trigger", Body::Kinematic, false, Body::None, true, true},
        {"kinematic trigger over a static wall", Body::Kinematic, true, Body::None, false, true},
        {"kinematic trigger and static trigger", Body::Kinematic, true, Body::None, true, true},
        {"kinematic body into a kinematic trigger", Body::Kinematic, false, Body::Kinematic, true, true},
        {"static trigger moved over a static wall", Body::None, true, Body::None, false, false},
        {"two kinematic solids", Body::Kinematic, false, Body::Kinematic, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& m = Ball("M", {-3, 0, 0}, c.mover, c.moverTrigger);
        GameObject& s = Box("S", {0, 0, 0}, {1, 1, 1}, c.still, c.stillTrigger);
        Frames(1);
        m.GetTransform().SetPosition({-0.2f, 0, 0});
        Frames(1);
        EXPECT_EQ(Take(), c.reports ? (Events{"M>S", "S>M"}) : Events{});
        m.GetTransform().SetPosition({0.3f, 0, 0});
        Frames(2);
        EXPECT_EQ(Take(), Events{});  // staying inside is silent
        m.GetTransform().SetPosition({3, 0, 0});
        Frames(1);
        EXPECT_EQ(Take(), c.reports ? (Events{"M<S", "S<M"}) : Events{});
        E().Destroy(m);
        E().Destroy(s);
        Frames(1);
    }
}

TEST_F(ContactTest, DynamicBodyFallingThroughATrigger) {
    Box("zone", {0, 0, 0}, {4, 1, 4}, Body::None, true);
    GameObject& ball = Ball("ball", {0, 2, 0}, Body::Dynamic);
    Events seen;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        for (auto& e : Take()) seen.push_back(e);
    }
    EXPECT_EQ(seen, (Events{"zone>ball", "ball>zone", "zone<ball", "ball<zone"}));
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);  // a trigger does not stop it
}

// Leaving by disable, deactivation or destroy sends no exit to anyone; coming back while still
// overlapping enters again.
TEST_F(ContactTest, ColliderThatLeavesSendsNoExit) {
    enum class Way { DisableCollider, DeactivateObject, DestroyCollider, DestroyObject };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {{"disable collider", Way::DisableCollider},
                          {"deactivate object", Way::DeactivateObject},
                          {"destroy collider", Way::DestroyCollider},
                          {"destroy object", Way::DestroyObject}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
        GameObject& racer = Ball("racer", {0, 0, 0}, Body::Kinematic);
        Ref<GameObject> racerRef = &racer;
        Frames(1);
        EXPECT_EQ(Take(), (Events{"zone>racer", "racer>zone"}));
        auto* collider = racer.GetComponent<SphereCollider>();
        switch (c.way) {
            case Way::DisableCollider:
                collider->SetEnabled(false);
                break;
            case Way::DeactivateObject:
                racer.SetActive(false);
                break;
            case Way::DestroyCollider:
                E().Destroy(*collider);
                break;
            case Way::DestroyObject:
                E().Destroy(racer);
                break;
        }
        Frames(3);
        EXPECT_EQ(Take(), Events{});
        if (c.way == Way::DisableCollider || c.way == Way::DeactivateObject) {
            collider->SetEnabled(true);
            racer.SetActive(true);
            Frames(1);
            EXPECT_EQ(Take(), (Events{"zone>racer", "racer>zone"}));
        }
        E().Destroy(zone);
        if (racerRef) E().Destroy(*racerRef);
        Frames(1);
        Take();
    }
}

namespace {

// On entering a trigger: moves a wall into the ray's path and casts at once, then destroys what
// entered, before the other side has been told.
class Gatekeeper : public Component {
public:
    Ref<GameObject> wall;
    std::optional<RaycastHit> seen;
    void OnTriggerEnter(Collider& other) override {
        wall->GetTransform().SetPosition({0, 10, 5});
        seen = Physics::Raycast({0, 10, 0}, {0, 0, 1}, 20);
        GetEngine().Destroy(other.GetGameObject());
    }
};

}  // namespace

TEST_F(ContactTest, CallbacksSeeTransformWritesAndDestroyedObjectsHearNothing) {
    GameObject& gate = Box("gate", {0, 0, 0}, {2, 2, 2}, Body::None, true);  // first: told first
    auto& keeper = gate.AddComponent<Gatekeeper>();
    keeper.wall = &Box("wall", {50, 10, 5}, {4, 4, 1}, Body::None);
    Ball("intruder", {0, 0, 0}, Body::Kinematic);
    Frames(1);
    EXPECT_EQ(Take(), Events{"gate>intruder"});  // the intruder, destroyed, hears nothing
    ASSERT_TRUE(keeper.seen.has_value());
    EXPECT_EQ(keeper.seen->gameObject->Name(), "wall");
    EXPECT_NEAR(keeper.seen->distance, 4.5f, 1e-3f);
    Frames(2);
    EXPECT_EQ(Take(), Events{});  // and its leaving sends no exit
}

TEST_F(ContactTest, CollisionEnterStayExitWithContactsSeenFromEachSide) {
    GameObject& ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10}, Body::None);
    GameObject& ball = Ball("ball", {0, 1.5f, 0}, Body::Dynamic);
    Events seen;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        for (auto& e : Take()) seen.push_back(e);
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], "ground+ball");
    EXPECT_EQ(seen[1], "ball+ground");
    for (std::size_t i = 2; i < seen.size(); ++i)
        EXPECT_EQ(seen[i][seen[i].find_first_of("+=-")], '=') << seen[i];

    const Collision& onBall = ball.GetComponent<physics_test::Recorder>()->lastEnter;
    ASSERT_FALSE(onBall.contacts.empty());
    EXPECT_NEAR(onBall.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(onBall.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(onBall.relativeVelocity.y, 3.0f);  // the ground rushing up at it
    EXPECT_EQ(onBall.gameObject->Name(), "ground");
    EXPECT_TRUE(onBall.rigidbody.IsEmpty());
    EXPECT_GT(onBall.impulse.y, 0.0f);
    const Collision& onGround = ground.GetComponent<physics_test::Recorder>()->lastEnter;
    ASSERT_FALSE(onGround.contacts.empty());
    EXPECT_NEAR(onGround.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(onGround.relativeVelocity.y, -3.0f);
    EXPECT_EQ(onGround.rigidbody.Get(), ball.GetComponent<Rigidbody>());

    ball.GetTransform().SetPosition({0, 5, 0});
    Frames(1);
    EXPECT_EQ(Take(), (Events{"ground-ball", "ball-ground"}));
}

TEST_F(ContactTest, LayerMatrixStopsCollisionsTriggersAndRays) {
    struct Case {
        const char* name;
        bool ignoreBefore;  // set before the objects exist
        bool ignoreAfter;   // set once they have touched
        bool restsOnGround;
    };
    const Case cases[] = {
        {"layers collide by default", false, false, true},
        {"ignored from the start", true, false, false},
        {"ignored while touching", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World().IgnoreLayerCollision(8, 9, c.ignoreBefore);
        GameObject& ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10}, Body::None);
        ground.SetLayer(9);
        GameObject& ball = Ball("ball", {0, 0.5f, 0}, Body::Dynamic);
        ball.SetLayer(8);
        Frames(5);
        if (c.ignoreAfter) Physics::IgnoreLayerCollision(8, 9);
        Take();
        Frames(50);
        const float y = ball.GetTransform().Position().y;
        if (c.restsOnGround)
            EXPECT_NEAR(y, 0.5f, 0.02f);
        else
            EXPECT_LT(y, -1.0f);
        EXPECT_EQ(World().GetIgnoreLayerCollision(8, 9), !c.restsOnGround);
        E().Destroy(ground);
        E().Destroy(ball);
        World().IgnoreLayerCollision(8, 9, false);
        Frames(1);
        Take();
    }

    // A trigger on an ignored layer stays silent; rays skip layers outside their mask.
    World().IgnoreLayerCollision(3, 4);
    GameObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    zone.SetLayer(3);
    GameObject& racer = Ball("racer", {0, 0, 0}, Body::Kinematic);
    racer.SetLayer(4);
    Frames(2);
    EXPECT_EQ(Take(), Events{});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 3).has_value());  // triggers off
    EXPECT_EQ(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 3, true)->gameObject->Name(), "zone");
    EXPECT_EQ(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 4)->gameObject->Name(), "racer");
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, ~((1u << 3) | (1u << 4)), true).has_value());
}

// A ball rolling down a straight tube rides the wall: the seams between its triangles are flat,
// so they must not kick it off. (Bullet sees each triangle alone; a contact near a triangle's
// edge gets the edge's normal, and the gap measured towards that edge, unless the mesh knows its
// neighbours.) Either registration order, since the mesh may be either side of Bullet's pair.
TEST_F(ContactTest, BallRollingDownATubeStaysOnTheWall) {
    std::vector<TubeFrame> frames;
    for (int i = 0; i <= 100; ++i) {
        const float z = 2.0f * static_cast<float>(i);
        frames.push_back({{0, -0.1f * z, z}, {0, -0.1f, 1}, {0, 1, 0}});
    }
    TubeSettings settings;
    settings.radius = 4;
    settings.sides = 24;
    const auto mesh = std::make_shared<const Mesh>(MeshBuilder::Tube(frames, settings));
    for (const bool tubeFirst : {true, false}) {
        SCOPED_TRACE(tubeFirst ? "tube made first" : "ball made first");
        auto makeTube = [&] {
            GameObject& tube = Make("tube", {0, 0, 0}, Body::None);
            tube.AddComponent<MeshCollider>().SetMesh(mesh);
            return &tube;
        };
        GameObject* tube = tubeFirst ? makeTube() : nullptr;
        GameObject& ball = Ball("ball", {0, -0.2f - 4 + 0.51f, 2}, Body::Dynamic);
        if (!tube) tube = makeTube();
        Take();

        int touching = 0, enters = 0;
        const int steps = 1000;  // 20 s: about 140 m down, across 70 rings
        for (int i = 0; i < steps; ++i) {
            Frames(1);
            bool touched = false;
            for (const std::string& e : Take()) {
                if (e.rfind("ball", 0) != 0) continue;
                touched = touched || e[4] == '+' || e[4] == '=';
                enters += e[4] == '+' ? 1 : 0;
            }
            touching += touched ? 1 : 0;
        }
        EXPECT_GE(touching, steps * 95 / 100);
        EXPECT_LE(enters, 3) << "the first touch and at most two lost contacts";
        EXPECT_GT(ball.GetTransform().Position().z, 100.0f) << "it rolled down";
        E().Destroy(ball);
        E().Destroy(*tube);
        Frames(1);
        Take();
    }
}

namespace {

// Reports the ball and the box whenever the world says they touch, while its ball is on the
// layer the box's ignores (the source's turn); on any other layer the world finds the pair.
class BallSource : public engine::TouchSource {
public:
    void FindTouches(engine::PhysicsWorld& world) override {
        if (!ball || !box || ball->GetGameObject().Layer() != kSourceLayer) return;
        if (world.Touching(*ball, *box)) world.ReportTouch(*ball, *box);
    }
    static constexpr int kSourceLayer = 1, kWorldLayer = 2, kBoxLayer = 3;
    engine::Collider* ball = nullptr;
    engine::Collider* box = nullptr;
};

}  // namespace

// A pair found outside Bullet enters and exits as Bullet's would, once, and handing it between
// the source and the world while it overlaps raises nothing. The overlap test is the world's:
// touching counts, a gap does not.
TEST_F(ContactTest, TouchesFromASourceEnterAndExitAsTheWorldsOwn) {
    World().IgnoreLayerCollision(BallSource::kSourceLayer, BallSource::kBoxLayer);
    BallSource source;
    World().AddTouchSource(source);
    GameObject& ball = Ball("Ball", {-3, 0, 0}, Body::Kinematic, true, 0.5f);
    GameObject& box = Box("Box", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    ball.SetLayer(BallSource::kSourceLayer);
    box.SetLayer(BallSource::kBoxLayer);
    source.ball = ball.GetComponent<engine::SphereCollider>();
    source.box = box.GetComponent<engine::BoxCollider>();
    struct Step {
        const char* what;
        float x;
        int layer;
        Events expected;
    };
    const Step steps[] = {
        {"apart", -3, BallSource::kSourceLayer, {}},
        {"a gap of 1 cm", -1.51f, BallSource::kSourceLayer, {}},
        {"touching", -1.49f, BallSource::kSourceLayer, {"Ball>Box", "Box>Ball"}},
        {"inside, the world's turn", 0, BallSource::kWorldLayer, {}},
        {"inside, the source's again", 0.5f, BallSource::kSourceLayer, {}},
        {"on the far face", 1.45f, BallSource::kSourceLayer, {}},
        {"out", 1.6f, BallSource::kSourceLayer, {"Ball<Box", "Box<Ball"}},
        {"back in with the world", 1.2f, BallSource::kWorldLayer, {"Ball>Box", "Box>Ball"}},
        {"out with the source", 3, BallSource::kSourceLayer, {"Ball<Box", "Box<Ball"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ball.SetLayer(s.layer);
        ball.GetTransform().SetPosition({s.x, 0, 0});
        Frames(1);
        EXPECT_EQ(Take(), s.expected);
    }

    // A box switched off while the source keeps asking about it is gone from the world at once,
    // and one switched on again is found anew, however recently it was asked about.
    ball.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (Events{"Ball>Box", "Box>Ball"}));
    source.box->SetEnabled(false);
    EXPECT_FALSE(World().Touching(*source.ball, *source.box));
    Frames(1);
    Take();
    source.box->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(World().Touching(*source.ball, *source.box));
    EXPECT_EQ(Take(), (Events{"Ball>Box", "Box>Ball"}));
    World().RemoveTouchSource(source);
}

// A trigger on a layer kept out of the broad phase is paired by nothing in the step, whatever the
// layer matrix says, yet keeps its pose there: the overlap test and rays asking for triggers see
// it where it is. Put back on a layer the broad phase holds, its pairs are found again in that
// same step; one made, moved and destroyed while out leaves nothing behind.
TEST_F(ContactTest, TriggersKeptOutOfTheBroadphaseAreFoundOnlyBySourcesAndRays) {
    constexpr int kOut = 4, kIn = 2;
    World().KeepLayerOutOfBroadphase(kOut);
    GameObject& box = Box("Box", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    GameObject& ball = Ball("Ball", {0, 0, 0}, Body::Kinematic, true, 0.5f);
    auto* sphere = ball.GetComponent<engine::SphereCollider>();
    auto* volume = box.GetComponent<engine::BoxCollider>();
    auto rayHitsBall = [&](bool triggers) {
        const auto hit = World().Raycast({0, 10, 5}, {0, -1, 0}, 20, PhysicsWorld::AllLayers, triggers);
        return hit && hit->collider == sphere;
    };
    struct Step {
        const char* what;
        float z;
        int layer;
        Events expected;
        bool touching;
    };
    const Step steps[] = {
        {"in the broad phase", 0, kIn, {"Box>Ball", "Ball>Box"}, true},
        {"kept out while inside", 0, kOut, {"Box<Ball", "Ball<Box"}, true},
        {"moved out while kept out", 5, kOut, {}, false},
        {"moved back in, still out", 0.5f, kOut, {}, true},
        {"back in the broad phase", 0.5f, kIn, {"Box>Ball", "Ball>Box"}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ball.SetLayer(s.layer);
        ball.GetTransform().SetPosition({0, 0, s.z});
        Frames(1);
        EXPECT_EQ(Take(), s.expected);
        EXPECT_EQ(World().Touching(*sphere, *volume), s.touching);
        // A ray down through z = 5 meets the ball only where it stands, kept out or not.
        World().SyncTransforms();
        EXPECT_EQ(rayHitsBall(true), s.z == 5);
        EXPECT_FALSE(rayHitsBall(false));
    }
    ball.SetLayer(kOut);
    ball.GetTransform().SetPosition({0, 0, 5});
    Frames(1);
    Take();
    World().SyncTransforms();
    EXPECT_TRUE(rayHitsBall(true));

    // Made on the layer, moved into the box and destroyed there: no pair, no event, and the
    // box still meets a ball in the broad phase afterwards.
    GameObject& late = Ball("Late", {0, 0, -5}, Body::Kinematic, true, 0.5f);
    late.SetLayer(kOut);
    Frames(1);
    late.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    E().Destroy(late);
    Frames(1);
    EXPECT_EQ(Take(), Events{});
    ball.SetLayer(kIn);
    ball.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (Events{"Box>Ball", "Ball>Box"}));

    // Letting the layer back into the broad phase brings its triggers back with it.
    ball.SetLayer(kOut);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"Box<Ball", "Ball<Box"}));
    World().KeepLayerOutOfBroadphase(kOut, false);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"Box>Ball", "Ball>Box"}));
}
