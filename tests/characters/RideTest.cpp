// Whole rides on generated tracks: one racer with no input from the start piece to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "RacerFixture.hpp"
#include "characters/RacerLayers.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/CarriedSphere.hpp"
#include "race/track/ColorManager.hpp"
#include "support/GeneratedTrack.hpp"

using engine::Vec3;

namespace {

// Right after every physics step (and its callbacks): the tube volumes a carried racer holds
// must be the ones its sphere overlaps, measured here from the poses alone. Only volumes clearly
// in or clearly out count, so the comparison does not hang on rounding at a face.
struct TubeVolumeCheck : engine::EngineSystem {
    explicit TubeVolumeCheck(engine::Engine&) {}
    int Order() const override { return -50; }
    void FixedStep(float) override {
        const auto sphere = testing_support::CarriedRacerSphere(racer);
        if (!sphere) return;
        ++carriedSteps;
        std::set<const engine::GameObject*> held;
        for (const auto& t : racer->Riding().HeldTubes())
            if (t) held.insert(t.Get());
        for (const engine::BoxCollider* box : boxes) {
            const float gap = testing_support::GapToBox(*box, *sphere);
            if (std::fabs(gap) < 0.01f) continue;
            const bool inside = held.count(&box->GetGameObject()) > 0;
            if (inside != (gap < 0)) ++wrong;
            if (gap < 0) ++touches;
        }
    }
    CharController* racer = nullptr;
    std::vector<const engine::BoxCollider*> boxes;  // the track's "tube" volumes
    int carriedSteps = 0, touches = 0, wrong = 0;
};

// Right after every physics step: two carried racers list each other as touching exactly when
// their spheres overlap, measured here from the poses alone (clearly in or clearly out).
struct RacerContactCheck : engine::EngineSystem {
    explicit RacerContactCheck(engine::Engine&) {}
    int Order() const override { return -50; }
    void FixedStep(float) override {
        for (std::size_t i = 0; i < racers.size(); ++i)
            for (std::size_t j = i + 1; j < racers.size(); ++j) {
                CharController& a = *racers[i];
                CharController& b = *racers[j];
                if (!Carried(a) || !Carried(b)) continue;
                const float gap = engine::Vector3f::Distance(Centre(a), Centre(b)) - Radius(a) - Radius(b);
                if (std::fabs(gap) < 0.01f) continue;
                const auto& listed = a.TouchingRacers();
                const bool touching = std::any_of(listed.begin(), listed.end(), [&](const auto& r) { return r.Get() == &b; });
                if (touching != (gap < 0)) ++wrong;
                if (gap < 0) ++touches;
            }
    }
    static bool Carried(const CharController& c) {
        return c.characterStatus() == CharacterStatus::OnTube && c.charRigidContainer->Layer() == racer_layers::Racer;
    }
    static const engine::SphereCollider& Sphere(const CharController& c) {
        return *c.charRigidContainer->GetComponent<engine::SphereCollider>();
    }
    static Vec3 Centre(const CharController& c) {
        return c.charRigidContainer->GetTransform().TransformPoint(Sphere(c).Center());
    }
    static float Radius(const CharController& c) {
        return Sphere(c).Radius() * c.charRigidContainer->GetTransform().LossyScale().x;
    }
    std::vector<CharController*> racers;
    int touches = 0, wrong = 0;
};

}  // namespace

class RideTest : public RacerTest,
                 public testing_support::GeneratedTrack,
                 public ::testing::WithParamInterface<std::pair<int, float>> {
protected:
    void SetUp() override {
        RacerTest::SetUp();
        CreateTrack(E());
        link().GameStarted = [] { return true; };
    }
};

TEST_P(RideTest, ARacerWithNoInputRidesFromTheStartToThePool) {
    GenerateTrack(GetParam().first, GetParam().second);
    E().Step();
    auto& tubes = rig.generator->Tubes();
    CharController& c = Spawn(CharController::CharType::Bot);
    std::vector<std::string> departures;
    EventBus::OnCharacterStatusChange().Add([&](CharController*, CharacterStatus old, CharacterStatus) {
        if (old != CharacterStatus::OnTube) return;
        const int i = c.pathFollower->CurrentSplineIndex - 1;  // the follower has moved on to the next piece
        departures.push_back(i >= 0 && tubes[i]->isCutTube ? "cut tube" : "elsewhere");
    });
    // The physics world pairs no carried racer with the tube volumes or walls: the volumes come
    // from the track (the check above holds them to the poses), the walls only answer rays.
    auto& physics = E().GetSystem<engine::PhysicsWorld>();
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(racer_layers::Racer, racer_layers::TubeVolume));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(racer_layers::Racer, racer_layers::TubeWall));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(racer_layers::RacerInAir, racer_layers::TubeWall));
    auto& check = E().GetSystem<TubeVolumeCheck>();
    check.racer = &c;
    for (auto& piece : tubes)
        for (engine::BoxCollider* box : piece->GetGameObject().GetComponentsInChildren<engine::BoxCollider>())
            if (box->IsTrigger() && box->GetGameObject().CompareTag("tube")) check.boxes.push_back(box);
    c.RaceStarted();

    float lastDistance = 0, worstOffWall = 0, worstRay = 0;
    int answered = 0, asked = 0;
    const engine::Transform& pivot = c.CharControlGO->GetTransform();
    for (int frame = 0; frame < 60 * 240 && !c.Riding().InPool(); ++frame) {
        E().Step();
        const float d = c.pathFollower->FollowerDistancePassed;
        ASSERT_GE(d, lastDistance) << "distance went back at frame " << frame;
        lastDistance = d;
        if (c.characterStatus() != CharacterStatus::OnTube || !c.pathFollower->IsFollowing()) continue;
        // Riding: on the wall, one tube radius from the centre line.
        worstOffWall = std::max(worstOffWall,
                                std::fabs(engine::Vector3f::Distance(BodyOf(c).Position(), pivot.Position()) -
                                          content::kTubeRadius));
        // The piece's own wall answers the downward ray as the world does.
        engine::RaycastHit own, world;
        ++asked;
        if (c.Riding().DownRay().Cast(c.pathFollower.Get(), pivot.Position(), -pivot.Up(),
                                      c.Riding().LayerMask(), own)) {
            ++answered;
            ASSERT_TRUE(engine::Physics::Raycast(pivot.Position(), -pivot.Up(), world));
            worstRay = std::max(worstRay, engine::Vector3f::Distance(own.point, world.point));
        }
    }
    EXPECT_TRUE(c.Riding().InPool());
    EXPECT_TRUE(c.Riding().FinishReported());
    EXPECT_TRUE(c.IsFinishJump());
    for (const std::string& where : departures) EXPECT_EQ(where, "cut tube");
    EXPECT_LT(worstOffWall, 0.2f);  // a sixteen-sided wall: 2 % inside its circle at most
    EXPECT_LT(worstRay, 0.001f);
    EXPECT_GT(answered, asked * 9 / 10);
    EXPECT_EQ(check.wrong, 0) << "of " << check.touches << " touches in " << check.carriedSteps << " carried steps";
    EXPECT_GT(check.carriedSteps, asked / 2);
    RecordProperty("ray_answered_by_piece", answered);
    RecordProperty("ray_asked", asked);
}

// A pack started a metre apart rides into each other: the contacts between carried racers come
// from their distances along the track and still begin and end as their spheres meet and part.
TEST_F(RideTest, APackOfRacersTouchesAndPartsAsTheirSpheresDo) {
    GenerateTrack(3, 600);
    E().Step();
    auto& check = E().GetSystem<RacerContactCheck>();
    for (int i = 0; i < 6; ++i) {
        CharController& c = Spawn(CharController::CharType::Bot, "Bot");
        c.SetFollowOffset(10 + 0.8f * static_cast<float>(i));
        c.SetCurrentRot(static_cast<float>(i % 3) * 8 - 8, false);
        check.racers.push_back(&c);
    }
    for (CharController* c : check.racers) c->RaceStarted();
    for (int frame = 0; frame < 60 * 20; ++frame) E().Step();
    EXPECT_EQ(check.wrong, 0) << "of " << check.touches << " touching pairs";
    EXPECT_GT(check.touches, 20);
}

// Race number and track length, as the race's hardness would give them.
INSTANTIATE_TEST_SUITE_P(Races, RideTest,
                         ::testing::Values(std::pair{0, 400.0f}, std::pair{3, 900.0f},
                                           std::pair{12, 1500.0f}));

// The slides of a generated track are open channels: a racer rides their wall up to the rim and
// leaves the tube past it; the spiral is ridden all round.
class RimTest : public RacerTest, public testing_support::GeneratedTrack {
protected:
    void SetUp() override {
        RacerTest::SetUp();
        CreateTrack(E());
        link().GameStarted = [] { return true; };
    }
};

TEST_F(RimTest, EachPieceIsRiddenUpToItsRimAndLeftPastIt) {
    GenerateTrack(12, 1500);
    E().Step();
    auto& tubes = rig.generator->Tubes();
    const TrackQuery& track = rig.generator->Track();
    std::set<int> kinds;
    int pieces = 0;
    for (int i = 0; i < static_cast<int>(tubes.size()); ++i) {
        const TubeSceneController& piece = *tubes[i];
        if (piece.isCutTube || !kinds.insert(piece.TubeSceneIndex).second) continue;
        ++pieces;
        const float mid = track.PieceStart(i) + track.PieceLength(i) / 2;
        const float rim = piece.drawnArcDegrees / 2;
        struct Case {
            float roll;
            bool leaves;
        };
        std::vector<Case> cases{{0, false}, {100, false}, {-110, false}, {rim - 5, false}};
        if (piece.is360Tube)
            cases.push_back({180, false});
        else
            cases.insert(cases.end(), {{rim + 10, true}, {-rim - 20, true}});
        for (const Case& k : cases) {
            SCOPED_TRACE(piece.Name() + " at roll " + std::to_string(k.roll));
            CharController& c = Spawn(CharController::CharType::Bot);
            int ownExits = 0;
            c.jumpedCallback = [&](bool isSuicide, CharController*, bool, bool) { ownExits += isSuicide; };
            c.SetFollowOffset(mid);
            c.RaceStarted();
            Frames(2);
            c.ControlCharacter(k.roll, 0, false, 0);
            bool riddenWithoutWall = false;
            for (int f = 0; f < 60 && c.characterStatus() == CharacterStatus::OnTube; ++f) {
                Frames(1);
                // Nobody rides where no wall is: on the tube, the ray always finds it.
                if (c.characterStatus() == CharacterStatus::OnTube && !c.Riding().TubeBelow())
                    riddenWithoutWall = true;
            }
            EXPECT_FALSE(riddenWithoutWall);
            if (k.leaves) {
                // Its own exit over the rim: flying, the follower stopped where it left.
                EXPECT_EQ(c.characterStatus(), CharacterStatus::ControlJumped);
                EXPECT_EQ(ownExits, 1);
                EXPECT_FALSE(c.pathFollower->IsFollowing());
                EXPECT_FALSE(c.rb->IsKinematic());
            } else {
                EXPECT_EQ(c.characterStatus(), CharacterStatus::OnTube);
                EXPECT_EQ(ownExits, 0);
                const float fromAxis =
                    engine::Vector3f::Distance(BodyOf(c).Position(), c.CharControlGO->GetTransform().Position());
                EXPECT_NEAR(fromAxis, content::kTubeRadius, 0.2f) << "on the wall";
            }
            E().Destroy(c.GetGameObject());
            Frames(1);
        }
    }
    EXPECT_GE(pieces, 8);
}
