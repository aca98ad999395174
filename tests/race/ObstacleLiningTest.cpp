#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "support/TrackFixture.hpp"
#include "characters/CharController.hpp"
#include "characters/RacerFactory.hpp"
#include "characters/RacerLink.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/TrackQuery.hpp"
#include "obstacles/PendulumObstacleController.hpp"
#include "characters/RacerLayers.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/CarriedSphere.hpp"

using engine::Vec3;

namespace {

// On the racer's body: the obstacle volumes its sphere is in, as the physics world's enter and
// exit events say.
struct HeldVolumes : engine::Component {
    void OnTriggerEnter(engine::Collider& other) override {
        held.insert(&other);
        entered.push_back(&other);
    }
    void OnTriggerExit(engine::Collider& other) override { held.erase(&other); }
    std::set<const engine::Collider*> held;
    std::vector<const engine::Collider*> entered;  // since the check last looked
};

// Right after every physics step (and its callbacks), while the tube carries the racer: the
// obstacle volumes it holds are the enabled ones its sphere overlaps, measured here from the
// poses alone (clearly in or clearly out). A wall the racer breaks is disabled in its enter and
// raises no event after that step.
struct ObstacleVolumeCheck : engine::EngineSystem {
    explicit ObstacleVolumeCheck(engine::Engine&) {}
    int Order() const override { return -50; }
    void FixedStep(float) override {
        const auto sphere = testing_support::CarriedRacerSphere(racer);
        if (!sphere) return;
        ++carriedSteps;
        auto& log = *racer->charRigidContainer->GetComponent<HeldVolumes>();
        for (const engine::Collider* c : log.entered) {
            late += off.count(c);
            met += c->GetGameObject().Layer() == racer_layers::Obstacle;
        }
        log.entered.clear();
        auto& held = log.held;
        for (const auto& o : obstacles)
            for (const engine::BoxCollider* box : o->GetGameObject().GetComponentsInChildren<engine::BoxCollider>(true)) {
                if (!box->IsActiveAndEnabled()) {
                    met += off.insert(box).second;  // broken by the racer
                    held.erase(box);
                    continue;
                }
                const bool inside = held.count(box) > 0;
                const float gap = testing_support::GapToBox(*box, *sphere);
                if (std::fabs(gap) < 0.01f) continue;
                if (inside != (gap < 0)) ++wrong;
                if (gap < 0) ++touches;
            }
    }
    CharController* racer = nullptr;
    std::vector<engine::Ref<ObstacleController>> obstacles;
    std::set<const engine::Collider*> off;  // volumes seen disabled
    int carriedSteps = 0, touches = 0, wrong = 0, late = 0, met = 0;
};

}  // namespace

TEST_F(TrackObjectsTest, ObstaclesLineTheTubeFrom180MetresOnPiecesThatAllowThem) {
    obstacles().JetstreamGO = objects.jetStream;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        E().GetRandom().Seed(seed);
        Build(3, 2000, true);
        const int placed = obstacles().SpawnObstaclesAndTramps(3, 180);
        ASSERT_GT(placed, 10);
        const TrackQuery& track = gen().Track();
        float last = -1;
        int jets = 0;
        for (const auto& ref : obstacles().Placed()) {
            const ObstacleController& o = *ref;
            EXPECT_GE(o.trackDistance, 180.0f);
            // Track order, never closer than the minimum spacing.
            if (last >= 0) {
                EXPECT_GE(o.trackDistance - last, obstacles().ObstaclesDeltaDistance.x - 1e-3f);
            }
            last = o.trackDistance;
            const int piece = track.PieceIndexAt(o.trackDistance);
            ASSERT_GE(piece, 0);
            EXPECT_TRUE(gen().Tubes()[piece]->ObstaclesAvailable);
            // Nor right before a gap: a braked racer would not reach its far side.
            if (piece + 1 < static_cast<int>(gen().Tubes().size())) {
                EXPECT_FALSE(gen().Tubes()[piece + 1]->isCutTube);
            }
            EXPECT_GT((o.trackDistance - track.PieceStart(piece)) / track.PieceLength(piece), 0.3f);
            // On the tube: 1.3 m from the centre line towards the wall, at its roll, as a child of
            // the generator (never at the origin).
            TrackPoint p;
            ASSERT_TRUE(track.Locate(o.trackDistance, p));
            const Vec3 at = o.GetTransform().Position();
            EXPECT_NEAR(engine::Vector3f::Distance(at, p.position), ObstacleTrampManager::kDropFromCentre,
                        1e-3f);
            EXPECT_NEAR(glm::dot(at - p.position, p.forward), 0, 1e-3f);
            const float cosRoll = glm::dot(glm::normalize(p.position - at), p.up);
            EXPECT_NEAR(cosRoll, std::cos(o.roll * engine::Mathf::Deg2Rad), 1e-3f);
            EXPECT_GE(o.roll, o.minMaxAngle.x);
            EXPECT_LE(o.roll, o.minMaxAngle.y);
            EXPECT_EQ(o.GetTransform().Parent(), &gen().GetTransform());
            EXPECT_TRUE(o.GetGameObject().CompareTag("obstacleContainer"));
            jets += o.isJetstream;
        }
        // Jets take about four draws in eleven.
        EXPECT_GT(jets, 0);
        EXPECT_LT(jets, placed);
    }
}

TEST_F(TrackObjectsTest, TheRaceFlowGetsObstaclesOnlyInRacesThatHaveThem) {
    engine::GameObject& go = E().CreateObject("RaceManager");
    RaceManager& race = go.AddComponent<RaceManager>();
    struct Case {
        int race;
        bool forced;
        bool any;
    };
    for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, false, true},
                         Case{3, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(c.race);
        race.m_RaceNum(c.race);
        race.CalculateRaceHardness();
        // The generator asks once every piece is placed, through the race link.
        link().SpawnObstacles = [&](float from, bool) { obstacles().SpawnObstacles(from, c.forced); };
        Build(c.race, race.SceneLength, true);
        E().Step();
        const std::size_t live = E().FindGameObjectsWithTag("obstacleContainer").size();
        EXPECT_EQ(live > 0, c.any);
        // The race flow clears them with the race.
        for (engine::GameObject* o : E().FindGameObjectsWithTag("obstacleContainer")) E().Destroy(*o);
        E().Step();
    }
}

TEST_F(TrackObjectsTest, LiningEndsOnUnusableSpacingAndEmptyTemplates) {
    Build(3, 2000, true);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    for (const engine::Vec2 spacing :
         {engine::Vec2{0, 0}, engine::Vec2{-5, 40}, engine::Vec2{50, 20}, engine::Vec2{nan, 40}}) {
        SCOPED_TRACE(spacing.x);
        obstacles().ObstaclesDeltaDistance = spacing;
        EXPECT_EQ(obstacles().SpawnObstaclesAndTramps(3, 180), 0);
        EXPECT_TRUE(LogLines().Contains("not a positive range"));
    }
    // No template to draw: every position gives up after its retries, and the lining still ends.
    obstacles().ObstaclesDeltaDistance = {40, 80};
    obstacles().LeftObstacles.clear();
    obstacles().CenterObstacles.clear();
    obstacles().RightObstacles.clear();
    obstacles().JetstreamGO = {};
    EXPECT_EQ(obstacles().SpawnObstaclesAndTramps(3, 180), 0);
    EXPECT_TRUE(LogLines().Contains("no obstacle template"));
    // A start before 180 m is 180 m.
    obstacles().CenterObstacles = {objects.centreWall};
    ASSERT_GT(obstacles().SpawnObstaclesAndTramps(3, 0), 0);
    EXPECT_GE(obstacles().Placed().front()->trackDistance, 180.0f);
}

// A racer riding the bottom of the tube, from the start of a race-2 track.
class ObstacleRideTest : public TrackObjectsTest {
protected:
    CharController& Rider() {
        racers = characters::BuildRacerTemplates(E());
        CharController& c = characters::SpawnRacer(E(), racers, CharController::CharType::Bot, "Rider");
        c.InitCharacter(CharController::CharType::Bot);
        E().GetSystem<RacerLink>().GameStarted = [] { return true; };
        c.charRigidContainer->AddComponent<HeldVolumes>();
        auto& check = E().GetSystem<ObstacleVolumeCheck>();
        check.racer = &c;
        check.obstacles = obstacles().Placed();
        return c;
    }
    // The check above found no volume held wrongly in the carried steps, and the racer met some.
    void ExpectHeldAsOverlapped() {
        const auto& check = E().GetSystem<ObstacleVolumeCheck>();
        EXPECT_EQ(check.wrong, 0) << "of " << check.touches << " touches in " << check.carriedSteps << " carried steps";
        EXPECT_EQ(check.late, 0) << "events from disabled volumes";
        EXPECT_GT(check.met, 0);
        EXPECT_GT(check.carriedSteps, 60 * 20);
    }
    characters::RacerTemplates racers;
};

TEST_F(ObstacleRideTest, ARacerBreaksTheWallsInItsLaneAndStillReachesThePool) {
    obstacles().LeftObstacles.clear();
    obstacles().RightObstacles.clear();
    obstacles().JetstreamGO = {};
    Build(2, 1000, true);
    ASSERT_GT(obstacles().SpawnObstaclesAndTramps(2, 180), 0);
    E().Step();
    CharController& c = Rider();
    int hits = 0;
    E().GetSystem<RacerLink>().ObstacleHit = [&] { ++hits; };
    c.RaceStarted();
    for (int frame = 0; frame < 60 * 150 && !c.Riding().InPool(); ++frame) E().Step();
    EXPECT_TRUE(c.Riding().InPool());
    int broken = 0;
    for (const auto& o : obstacles().Placed()) {
        // Centre walls stand within 12 degrees of the bottom: every one is in the rider's way.
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->IsBroken()) << "wall at " << o->trackDistance << " m, roll " << o->roll;
        broken += o->IsBroken();
        EXPECT_FALSE(o->VisualContainer->ActiveSelf());
        EXPECT_TRUE(o->BreakParticles->ActiveSelf());
        for (const auto& box : o->boxColliders) EXPECT_FALSE(box->IsEnabled());
    }
    EXPECT_GT(broken, 0);
    ExpectHeldAsOverlapped();
}

TEST_F(ObstacleRideTest, ARacerAJetThrowsUpLandsBackOnTheTubeAndRidesOnToThePool) {
    obstacles().LeftObstacles.clear();
    obstacles().CenterObstacles.clear();
    obstacles().RightObstacles.clear();
    obstacles().JetstreamGO = objects.jetStream;
    objects.jetStream->GetComponent<ObstacleController>()->minMaxAngle = {0, 0};
    Build(2, 1000, true);
    ASSERT_GT(obstacles().SpawnObstaclesAndTramps(2, 180), 1);
    E().Step();
    CharController& c = Rider();
    // Steps since the last throw, -1 once the racer is back on the tube.
    int thrown = 0, landedAfterThrow = 0, inAir = -1, longestFlight = 0;
    float thrownAt = 0;
    EventBus::OnHitSprinkler().Add([&] {
        ++thrown;
        inAir = 0;
        thrownAt = c.pathFollower->FollowerDistancePassed;
    });
    c.SetLandedCallback([&] {
        if (inAir < 0) return;
        ++landedAfterThrow;
        inAir = -1;
        // It comes down ahead of the jet, on the wall (the roll sweep found the tube).
        EXPECT_GT(c.pathFollower->FollowerDistancePassed, thrownAt + 3);
    });
    c.RaceStarted();
    for (int frame = 0; frame < 60 * 150 && !c.Riding().InPool(); ++frame) {
        E().Step();
        if (inAir >= 0) longestFlight = std::max(longestFlight, ++inAir);
        // Steered back to the bottom on the tube, as an owner does: a throw on a bend comes down
        // on the channel's side, off the line of the next jets.
        if (c.characterStatus() == CharacterStatus::OnTube) c.ControlCharacter(0, 0, false, 0);
    }
    EXPECT_TRUE(c.Riding().InPool());
    EXPECT_GE(thrown, 2);
    EXPECT_EQ(landedAfterThrow, thrown);
    EXPECT_LT(longestFlight, 60 * 3);
    EXPECT_FALSE(LogLines().Contains("no tube below"));
    EXPECT_FALSE(LogLines().Contains("without a tube"));
    ExpectHeldAsOverlapped();
}

TEST_F(TrackObjectsTest, PendulumSwingsWithTheGameClock) {
    engine::GameObject& a = E().CreateObject("PendulumA");
    a.SetActive(false);
    auto& first = a.AddComponent<PendulumObstacleController>();
    first.length = 10;
    first.amplitude = 40;
    engine::GameObject& b = E().CreateObject("PendulumB");
    b.SetActive(false);
    auto& later = b.AddComponent<PendulumObstacleController>();
    later.length = 10;
    later.amplitude = 40;
    later.startOffset = 1;
    engine::GameObject& c = E().CreateObject("Still");
    c.SetActive(false);
    c.AddComponent<PendulumObstacleController>().length = 0;
    a.SetActive(true);
    b.SetActive(true);
    c.SetActive(true);
    EXPECT_NEAR(first.period, 2 * engine::Mathf::PI, 1e-5f);
    // Half a period apart: opposite swings, opposite sides for a racer's bump.
    for (float t : {0.0f, 0.7f, 2.0f}) {
        first.Swing(t);
        later.Swing(t + first.period / 2);
        EXPECT_NEAR(first.angle, later.angle, 1e-4f);
        later.Swing(t);
        EXPECT_NEAR(first.angle, -later.angle, 1e-4f);
    }
    first.Swing(0);
    EXPECT_EQ(first.CurrentDirection(), PendulumObstacleController::Direction::Left);
    first.Swing(first.period / 2);
    EXPECT_EQ(first.CurrentDirection(), PendulumObstacleController::Direction::Right);
    // The racers' hook reads the side from the pendulum the volume belongs to.
    engine::GameObject& volume = E().CreateObject("Blade", &a.GetTransform());
    first.Swing(first.period / 2);
    EXPECT_TRUE(E().GetSystem<RacerLink>().PendulumDirection(volume));
    // A pendulum of no length hangs still instead of dividing by zero.
    auto* still = c.GetComponent<PendulumObstacleController>();
    still->Swing(1.3f);
    EXPECT_EQ(still->angle, 0.0f);
    EXPECT_TRUE(LogLines().Contains("hangs still"));
}
