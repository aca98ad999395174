// Whole rides on generated tracks: one racer with no input from the start piece to the pool.
#include <gtest/gtest.h>

#include <cmath>

#include "RacerFixture.hpp"
#include "engine/physics/Physics.hpp"
#include "race/ColorManager.hpp"
#include "support/GeneratedTrack.hpp"

using engine::Vec3;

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
    c.RaceStarted();

    float lastDistance = 0, worstOffWall = 0, worstRay = 0;
    int answered = 0, asked = 0;
    const engine::Transform& pivot = c.CharControlGO->GetTransform();
    for (int frame = 0; frame < 60 * 240 && !c.enteredPool; ++frame) {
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
        if (c.DownRay().Cast(c.pathFollower.Get(), pivot.Position(), -pivot.Up(), c.layerMask, own)) {
            ++answered;
            ASSERT_TRUE(engine::Physics::Raycast(pivot.Position(), -pivot.Up(), world));
            worstRay = std::max(worstRay, engine::Vector3f::Distance(own.point, world.point));
        }
    }
    EXPECT_TRUE(c.enteredPool);
    EXPECT_TRUE(c.RaceSettled());
    EXPECT_TRUE(c.isFinishJump);
    for (const std::string& where : departures) EXPECT_EQ(where, "cut tube");
    EXPECT_LT(worstOffWall, 0.2f);  // a sixteen-sided wall: 2 % inside its circle at most
    EXPECT_LT(worstRay, 0.001f);
    EXPECT_GT(answered, asked * 9 / 10);
    RecordProperty("ray_answered_by_piece", answered);
    RecordProperty("ray_asked", asked);
}

// Race number and track length, as the race's hardness would give them.
INSTANTIATE_TEST_SUITE_P(Races, RideTest,
                         ::testing::Values(std::pair{0, 400.0f}, std::pair{3, 900.0f},
                                           std::pair{12, 1500.0f}));
