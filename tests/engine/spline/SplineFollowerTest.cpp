// Moving along a spline by distance in the late update, and stopping exactly at the ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "support/EngineFixture.hpp"
#include "support/Near.hpp"

using namespace engine;

namespace {

using testing_support::ExpectNear;

// Reads the follower's percent during Update, before the late update moves it.
struct UpdateProbe : Component {
    SplineFollower* follower = nullptr;
    std::vector<float> seen;
    void Update() override { seen.push_back(follower->Percent()); }
};

class SplineFollowerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& track = E().CreateObject("Track");
        spline = &track.AddComponent<Spline>();
        // 12 m straight along +z with uneven points.
        spline->SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 2}, {0, 0, 12}});
        rider = &E().CreateObject("Rider");
        follower = &rider->AddComponent<SplineFollower>();
        follower->SetSpline(spline);
        follower->endReached.Add([this](float end) { ends.push_back(end); });
    }
    Spline* spline = nullptr;
    GameObject* rider = nullptr;
    SplineFollower* follower = nullptr;
    std::vector<float> ends;
};

}  // namespace

TEST_F(SplineFollowerTest, MovesBySpeedAndScaledTimeInTheLateUpdate) {
    UpdateProbe& probe = rider->AddComponent<UpdateProbe>();
    probe.follower = follower;
    follower->SetSpeed(6.0f);
    Frames(30);  // half a second at 60 frames per second
    EXPECT_NEAR(follower->Distance(), 3.0f, 1e-3f);
    ExpectNear(rider->GetTransform().Position(), {0, 0, 3}, 1e-3f);
    // Update saw the percent the previous frame's late update left.
    ASSERT_EQ(probe.seen.size(), 30u);
    EXPECT_EQ(probe.seen.front(), 0.0f);
    EXPECT_NEAR(probe.seen.back(), 2.9f / 12.0f, 1e-4f);

    E().GetTime().SetTimeScale(0.5f);
    Frames(30);
    EXPECT_NEAR(follower->Distance(), 4.5f, 1e-3f);

    follower->SetFollow(false);
    Frames(30);
    EXPECT_NEAR(follower->Distance(), 4.5f, 1e-3f);
}

TEST_F(SplineFollowerTest, EndReachedFiresOnceAndClampsExactly) {
    follower->SetSpeed(5.0f);
    follower->SetPercent(0.9f);
    Frames(60);
    EXPECT_EQ(follower->Percent(), 1.0f);
    ExpectNear(rider->GetTransform().Position(), {0, 0, 12}, 0.0f);
    EXPECT_EQ(ends, std::vector<float>{1.0f});

    // Sent back and run out again: a second arrival.
    follower->SetPercent(0.95f);
    Frames(60);
    EXPECT_EQ(ends, (std::vector<float>{1.0f, 1.0f}));

    // Backward runs out at exactly 0.
    follower->SetDirection(SplineDirection::Backward);
    follower->SetSpeed(50.0f);
    Frames(60);
    EXPECT_EQ(follower->Percent(), 0.0f);
    EXPECT_EQ(ends, (std::vector<float>{1.0f, 1.0f, 0.0f}));
}

TEST_F(SplineFollowerTest, SettingThePercentPlacesTheObjectAtOnce) {
    follower->SetPercent(1.4f);
    EXPECT_EQ(follower->Percent(), 1.0f);
    follower->SetPercent(-0.2f);
    EXPECT_EQ(follower->Percent(), 0.0f);

    follower->SetPercent(0.5f);
    ExpectNear(rider->GetTransform().Position(), {0, 0, 6}, 1e-4f);
    ExpectNear(rider->GetTransform().Forward(), Vectors::Forward, 1e-4f);

    // Going backward it faces percent 0; the offset is right / up / forward of that facing.
    follower->SetDirection(SplineDirection::Backward);
    follower->SetMotionOffset({1, 2, 0.5f});
    ExpectNear(rider->GetTransform().Forward(), Vectors::Back, 1e-4f);
    ExpectNear(rider->GetTransform().Position(), {-1, 2, 5.5f}, 1e-4f);

    // Position only: the rotation stays as the game left it.
    follower->SetApplyRotation(false);
    rider->GetTransform().SetRotation(Quaternions::Euler(0, 90, 0));
    follower->SetDistance(3.0f);
    ExpectNear(rider->GetTransform().Position(), {-1, 2, 2.5f}, 1e-4f);
    ExpectNear(rider->GetTransform().Forward(), Vectors::Right, 1e-4f);
}

TEST_F(SplineFollowerTest, MissingSplineIsLoggedOnceAndNothingMoves) {
    GameObject& other = E().CreateObject("Lost");
    SplineFollower& lost = other.AddComponent<SplineFollower>();
    lost.SetSpeed(10.0f);
    other.GetTransform().SetPosition({1, 1, 1});
    Frames(5);
    ExpectNear(other.GetTransform().Position(), {1, 1, 1}, 0.0f);
    EXPECT_EQ(LogLines().Count(LogLevel::Warning), 1u);

    // The track's object is destroyed under a running follower.
    follower->SetSpeed(1.0f);
    E().Destroy(spline->GetGameObject());
    Frames(3);
    EXPECT_TRUE(follower->GetSpline().IsEmpty());
    EXPECT_EQ(follower->Distance(), 0.0f);
}
