// The volumes a racer's body meets on a placed track: "tube" triggers round the riding space,
// "tubeExit" only past a cut tube, and the finish pool.
#include <gtest/gtest.h>

#include <cmath>

#include "support/TrackFixture.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "race/track/PoolController.hpp"
#include "race/track/TrackQuery.hpp"

using engine::Vec3;

namespace {

// Trigger boxes with `tag` among the children of a piece.
std::vector<engine::BoxCollider*> Boxes(const TubeSceneController& piece, std::string_view tag) {
    std::vector<engine::BoxCollider*> out;
    for (auto* box : piece.GetGameObject().GetComponentsInChildren<engine::BoxCollider>())
        if (box->GetGameObject().Tag() == tag) out.push_back(box);
    return out;
}

bool Inside(const engine::BoxCollider& box, Vec3 world) {
    const Vec3 local = box.GetTransform().InverseTransformPoint(world) - box.Center();
    const Vec3 half = box.Size() * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

bool InsideAny(const std::vector<engine::BoxCollider*>& boxes, Vec3 world) {
    for (const auto* b : boxes)
        if (Inside(*b, world)) return true;
    return false;
}

}  // namespace

TEST_F(TrackTest, TubeVolumesHoldARidingRacerAllTheWayIncludingAcrossJoints) {
    // Race 1's layout (spiral, backward snake, cut tubes) and a drawn race.
    for (int race : {1, 3}) {
        Build(race, race == 1 ? 1200.0f : 2000.0f, race != 1);
        const TrackQuery& track = gen().Track();
        auto& tubes = gen().Tubes();
        std::vector<std::vector<engine::BoxCollider*>> volumes;
        for (auto& t : tubes) {
            volumes.push_back(Boxes(*t, "tube"));
            for (auto* b : volumes.back()) EXPECT_TRUE(b->IsTrigger());
        }
        for (float d = 0; d < track.TotalLength(); d += 0.5f) {
            TrackPoint p;
            ASSERT_TRUE(track.Locate(d, p));
            const Vec3 side = glm::cross(p.forward, p.up);
            const TubeSceneController& piece = *tubes[p.pieceIndex];
            // Where a riding racer's body trigger sits (its sphere, lifted 0.6 m above the floatie
            // towards the centre line): on the bottom of the tube, up the wall, and a racer
            // thrown up to the centre.
            for (Vec3 at :
                 {p.position - 1.5f * p.up, p.position - 2.3f * p.up, p.position + 1.9f * side, p.position}) {
                bool held = InsideAny(volumes[p.pieceIndex], at);
                // Just past a joint the previous piece's volumes may be the ones holding it.
                if (!held && p.pieceIndex > 0) held = InsideAny(volumes[p.pieceIndex - 1], at);
                ASSERT_TRUE(held) << "race " << race << " at " << d << " m, piece " << p.pieceIndex << " ("
                                  << piece.Name() << ")";
            }
        }
        // Across every joint but the cut tubes' gaps, the two pieces' volumes overlap.
        for (std::size_t i = 1; i < tubes.size(); ++i) {
            if (tubes[i - 1]->isCutTube) continue;
            const Vec3 joint = tubes[i - 1]->GetLastPointPos() - 1.5f * engine::Vectors::Up;
            EXPECT_TRUE(InsideAny(volumes[i - 1], joint) && InsideAny(volumes[i], joint)) << "joint " << i;
        }
    }
}

TEST_F(TrackTest, OnlyCutTubesThrowRacersOutAndThePoolLiesBeyondTheFinish) {
    Build(1, 1200, false);
    auto& tubes = gen().Tubes();
    int cuts = 0;
    for (auto& t : tubes) {
        SCOPED_TRACE(t->Name());
        auto exits = Boxes(*t, "tubeExit");
        if (!t->isCutTube) {
            EXPECT_TRUE(exits.empty()) << "an ordinary joint is not a jump";
            continue;
        }
        ++cuts;
        ASSERT_EQ(exits.size(), 1u);
        // Past the end of the ride, where the last tube volume has already let the racer go.
        const Vec3 rideEnd = t->splineComputer->EvaluatePosition(0);
        const Vec3 beyond = rideEnd + 1.5f * t->splineComputer->EvaluateDirection(0) * -1.0f;
        EXPECT_TRUE(Inside(*exits[0], beyond));
        EXPECT_FALSE(Inside(*exits[0], rideEnd));
    }
    EXPECT_GT(cuts, 0);

    // The pool of the placed finish piece is the one the race flow sees.
    TubeSceneController& finish = *gen().FinishTube();
    auto* pool = finish.GetGameObject().GetComponentInChildren<PoolController>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(link().poolController.Get(), pool);
    ASSERT_TRUE(pool->PoolWater);
    const float surface = pool->WaterHeight();
    const Vec3 exit = finish.GetLastPointPos();
    EXPECT_LT(surface, exit.y);

    auto water = Boxes(finish, "poolWater");
    auto top = Boxes(finish, "topPoolWater");
    ASSERT_EQ(water.size(), 1u);
    ASSERT_EQ(top.size(), 1u);
    const Vec3 centre = pool->PoolWater->GetTransform().Position();
    // A racer sinks 13 or 14 m below the surface and must still be in the water.
    for (float below : {0.1f, 13.0f, 14.0f, 15.0f})
        EXPECT_TRUE(Inside(*water[0], centre - Vec3{0, below, 0})) << below;
    EXPECT_FALSE(Inside(*water[0], centre + Vec3{0, 0.5f, 0}));
    EXPECT_TRUE(Inside(*top[0], centre + Vec3{0, 2, 0}));
    EXPECT_FALSE(Inside(*top[0], centre - Vec3{0, 0.5f, 0}));
    // Still riding the finish tube, a racer is in neither.
    EXPECT_FALSE(Inside(*water[0], exit));
    EXPECT_FALSE(Inside(*top[0], exit));

    // The next race's pool takes the slot.
    Build(3, 400, true);
    ASSERT_TRUE(gen().FinishTube());
    EXPECT_EQ(link().poolController.Get(),
              gen().FinishTube()->GetGameObject().GetComponentInChildren<PoolController>());
}
