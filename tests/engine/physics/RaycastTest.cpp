#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;
using physics_test::Body;

namespace {

class RaycastTest : public physics_test::PhysicsTest {
protected:
    GameObject& Tube(const std::vector<TubeFrame>& frames, float radius, int sides) {
        GameObject& go = E().CreateObject("tube");
        go.SetTag("tube");
        TubeSettings s;
        s.radius = radius;
        s.sides = sides;
        go.AddComponent<MeshCollider>().SetMesh(MeshBuilder::Tube(frames, s));
        return go;
    }
};

std::vector<TubeFrame> Straight() {
    std::vector<TubeFrame> f;
    for (int i = 0; i <= 10; ++i) f.push_back({{0, 0, 2.0f * static_cast<float>(i)}, {0, 0, 1}, {0, 1, 0}});
    return f;
}

// A quarter turn of radius 30 about the y axis, banked 30 degrees.
std::vector<TubeFrame> Bend() {
    std::vector<TubeFrame> f;
    for (int i = 0; i <= 24; ++i) {
        const float a = Mathf::PI / 2 * static_cast<float>(i) / 24;
        const Vec3 p{30 - 30 * std::cos(a), 0, 30 * std::sin(a)};
        const Vec3 t{std::sin(a), 0, std::cos(a)};
        f.push_back({p, t, Quaternions::Rotate(Quaternions::AngleAxis(30, t), Vectors::Up)});
    }
    return f;
}

}  // namespace

// Racers find the slide below them with a ray from the tube's axis: every direction across the
// tube must hit the inner wall, with the normal pointing back at the axis.
TEST_F(RaycastTest, RaysFromTheAxisHitTheTubesInnerWall) {
    const float radius = 2;
    const int sides = 16;
    struct Case {
        const char* name;
        std::vector<TubeFrame> frames;
        std::size_t at;  // frame whose centre the rays start from
    };
    const Case cases[] = {{"straight", Straight(), 5}, {"banked bend", Bend(), 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& tube = Tube(c.frames, radius, sides);
        const TubeFrame& f = c.frames[c.at];
        const Vec3 forward = glm::normalize(f.tangent);
        const Vec3 up = glm::normalize(f.up - forward * glm::dot(f.up, forward));
        const Vec3 right = glm::cross(up, forward);
        for (int deg = 0; deg < 360; deg += 25) {
            const float a = static_cast<float>(deg) * Mathf::Deg2Rad;
            const Vec3 dir = -up * std::cos(a) + right * std::sin(a);
            auto hit = Physics::Raycast(f.position, dir);
            ASSERT_TRUE(hit.has_value()) << deg << " degrees";
            // Flat facets lie between the inscribed and the circumscribed circle.
            EXPECT_GE(hit->distance, radius * std::cos(Mathf::PI / sides) - 1e-3f) << deg;
            EXPECT_LE(hit->distance, radius + 1e-3f) << deg;
            EXPECT_GT(glm::dot(hit->normal, -dir), 0.9f) << deg << " degrees: normal must face the axis";
            EXPECT_NEAR(glm::distance(hit->point, f.position + dir * hit->distance), 0.0f, 1e-3f);
            EXPECT_TRUE(hit->gameObject->CompareTag("tube"));
            EXPECT_GE(hit->triangleIndex, 0);
        }
        // Along the axis the open ends let the ray out.
        EXPECT_FALSE(Physics::Raycast(c.frames.front().position, -glm::normalize(c.frames.front().tangent)));
        E().Destroy(tube);
        Frames(1);
    }
}

TEST_F(RaycastTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    Tube(Straight(), 2, 16);
    Ball("ball", {0, 0, 10}, Body::Kinematic, false, 0.5f);
    Ball("ghost", {-5, 0, 10}, Body::None, true, 0.5f);
    // From outside, across the tube: the wall is crossed twice but reported once, at x = 2.
    auto hits = Physics::RaycastAll({6, 0, 10}, {-1, 0, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "tube");
    EXPECT_NEAR(hits[0].distance, 4.0f, 0.01f);
    EXPECT_EQ(hits[1].gameObject->Name(), "ball");
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.x, 1.0f, 1e-3f);
    EXPECT_FALSE(hits[1].rigidbody.IsEmpty());
    EXPECT_EQ(Physics::RaycastAll({6, 0, 10}, {-1, 0, 0}, Physics::Infinity, Physics::AllLayers, true).size(),
              3u);
    // Short rays stop short; a ray starting inside the ball does not see it.
    EXPECT_EQ(Physics::RaycastAll({6, 0, 10}, {-1, 0, 0}, 4.5f).size(), 1u);
    auto fromInside = Physics::Raycast({0, 0, 10}, {0, -1, 0});
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->gameObject->Name(), "tube");
}

TEST_F(RaycastTest, QueriesSeeTransformWritesAtOnce) {
    GameObject& wall = Box("wall", {0, 0, 10}, {4, 4, 1}, Body::None);
    GameObject& mover = Ball("mover", {0, 0, 30}, Body::Kinematic);
    Frames(1);
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 9.5f, 1e-3f);
    wall.GetTransform().SetPosition({0, 0, 20});
    wall.GetTransform().SetLocalScale({1, 1, 4});  // now 4 deep: front face at 18
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 18.0f, 1e-3f);
    mover.GetTransform().SetPosition({0, 0, 5});
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->gameObject->Name(), "mover");
    mover.GetComponent<SphereCollider>()->SetCenter({0, 0, -2});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 2.5f, 1e-3f);
    // Moved again and again, the ball keeps its centre on the body; mirrored (the same size), the
    // centre goes to the other side.
    for (float z : {6.0f, 7.0f, 5.0f}) {
        mover.GetTransform().SetPosition({0, 0, z});
        Frames(1);
        EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, z - 2.5f, 1e-3f) << z;
    }
    mover.GetTransform().SetLocalScale({1, 1, -1});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 6.5f, 1e-3f);
    Frames(1);
    mover.GetTransform().SetPosition({0, 0, 8});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 9.5f, 1e-3f);
}

// The sync before a query visits only what changed, so every kind of change must reach it: a
// write to a parent, a reparent, a layer change, a destroy in the same frame.
TEST_F(RaycastTest, QueriesSeeChangesMadeAnywhereAboveACollider) {
    GameObject& rig = E().CreateObject("rig");
    GameObject& other = E().CreateObject("other");
    other.GetTransform().SetPosition({0, 0, 40});
    GameObject& wall = Box("wall", {0, 0, 10}, {4, 4, 1}, Body::None);
    wall.GetTransform().SetParent(&rig.GetTransform());
    Frames(1);
    auto distance = [] {
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 9.5f, 1e-3f);
    rig.GetTransform().SetPosition({0, 0, 5});
    EXPECT_NEAR(distance(), 14.5f, 1e-3f);
    rig.GetTransform().SetLocalRotation(Quaternions::AngleAxis(90, Vectors::Up));  // swings the wall aside
    EXPECT_LT(distance(), 0.0f);
    rig.GetTransform().SetLocalRotation(Quaternions::Identity);
    wall.GetTransform().SetParent(&other.GetTransform(), false);  // local (0, 0, 10) under the other
    EXPECT_NEAR(distance(), 49.5f, 1e-3f);
    wall.SetLayer(3);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::Infinity, 1u << 0));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::Infinity, 1u << 3));
    E().Destroy(other);
    EXPECT_LT(distance(), 0.0f);
}

// Copies of one tube at other scales share its triangle tree and still hit at their own size.
TEST_F(RaycastTest, ScaledCopiesOfOneMeshHitAtTheirScale) {
    GameObject& small = Tube(Straight(), 2, 16);
    GameObject& big = E().Instantiate(small);
    big.GetTransform().SetPosition({0, 0, 40});
    big.GetTransform().SetLocalScale({2, 2, 1});
    Frames(1);
    EXPECT_NEAR(Physics::Raycast({0, 0, 10}, {0, -1, 0})->distance, 2.0f, 0.05f);
    EXPECT_NEAR(Physics::Raycast({0, 0, 50}, {0, -1, 0})->distance, 4.0f, 0.1f);
}

TEST_F(RaycastTest, BadInputIsLoggedAndHarmless) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* logged;
    };
    const Case cases[] = {
        {"ray without direction",
         [] {
             EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
         },
         "direction"},
        {"negative ray length",
         [] {
             EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 1, 0}, -1).empty());
         },
         "max distance"},
        {"mesh collider without a mesh",
         [this] {
             E().CreateObject("hollow").AddComponent<MeshCollider>();
             Frames(1);
         },
         "collides with nothing"},
        {"mesh with an index past its vertices",
         [this] {
             Mesh m = MeshBuilder::Box();
             m.indices[4] = 1000;
             E().CreateObject("broken").AddComponent<MeshCollider>().SetMesh(std::move(m));
             Frames(1);
         },
         "1000"},
        {"layer out of range",
         [this] {
             Ball("stray", {0, 0, 0}, Body::None).SetLayer(40);
             Frames(1);
         },
         "outside 0..31"},
        {"negative radius",
         [this] {
             auto* c = Ball("shrunk", {0, 0, 0}, Body::None).GetComponent<SphereCollider>();
             c->SetRadius(-2);
             EXPECT_FLOAT_EQ(c->Radius(), 0.5f);
         },
         "radius"},
        {"zero mass",
         [this] {
             Ball("light", {0, 0, 0}, Body::Dynamic).GetComponent<Rigidbody>()->SetMass(0);
         },
         "mass"},
        {"ignored layer out of range", [] { Physics::IgnoreLayerCollision(-1, 3); }, "outside 0..31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines().Clear();
        c.act();
        EXPECT_TRUE(LogLines().Contains(c.logged)) << c.name;
    }
    Frames(2);  // and the world keeps stepping
}
