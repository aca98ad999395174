// A racer following a tube piece's centre line at constant speed must move the same distance
// every frame, across control points too: a jump at a joint shows as a jolt of the camera and a
// wrong race time.
#include <gtest/gtest.h>

#include <cmath>

#include "content/TrackContent.hpp"
#include "engine/spline/Spline.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/EngineFixture.hpp"

class SplineSpeedTest : public testing_support::EngineTest {};

TEST_F(SplineSpeedTest, ConstantSpeedCoversTheSameArcEveryFrameOnEveryPiece) {
    const content::TrackTemplates t = content::BuildTrackTemplates(E());
    std::vector<engine::Ref<engine::GameObject>> pieces = t.middle;
    pieces.push_back(t.start);
    pieces.push_back(t.finish);
    constexpr float kSpeed = 25.0f, kDt = 1.0f / 60.0f, kStep = kSpeed * kDt;
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece->Name());
        const engine::Spline& spline = *piece->GetComponent<TubeSceneController>()->splineComputer;
        ASSERT_EQ(spline.SamplesPerSegment(), engine::Spline::kDefaultSamplesPerSegment);
        float percent = 0, worst = 0;
        engine::Vec3 previous = spline.EvaluatePosition(0);
        int frames = 0;
        while (percent < 1.0f && frames < 100000) {
            percent = spline.Travel(percent, kStep, 1);
            const engine::Vec3 now = spline.EvaluatePosition(percent);
            if (percent < 1.0f)
                worst = std::max(worst, std::fabs(glm::length(now - previous) - kStep) / kStep);
            previous = now;
            ++frames;
        }
        EXPECT_GT(frames, 10);
        EXPECT_LE(worst, 0.005f);
    }
}
