// The shape of whole tracks: every middle piece descends, pieces that are not neighbours keep two
// tube diameters apart, and every joint is continuous in position and direction.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/TrackFixture.hpp"
#include "engine/spline/Spline.hpp"

using engine::Vec3;

namespace {

struct Line {
    std::vector<Vec3> points;
    Vec3 min, max;
    float radius = 0;
};

Line Sample(const TubeSceneController& piece) {
    Line l;
    const engine::Spline& s = *piece.splineComputer;
    const int n = static_cast<int>(std::ceil(s.Length() / 0.5f)) + 1;
    for (int i = 0; i < n; ++i) l.points.push_back(s.EvaluatePosition(static_cast<float>(i) / (n - 1)));
    l.min = l.max = l.points[0];
    for (const Vec3& p : l.points) {
        l.min = glm::min(l.min, p);
        l.max = glm::max(l.max, p);
    }
    l.radius = piece.tubeRadius;
    return l;
}

float PointToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// Travel direction at the ride's start (entry) or end of a piece.
Vec3 TravelDirection(const TubeSceneController& t, bool atEnd) {
    const float p = t.IsForward() == atEnd ? 1.0f : 0.0f;
    const Vec3 d = t.splineComputer->EvaluateDirection(p);
    return t.IsForward() ? d : -d;
}
Vec3 RidePoint(const TubeSceneController& t, bool atEnd) {
    return t.splineComputer->EvaluatePosition(t.IsForward() == atEnd ? 1.0f : 0.0f);
}

// Every fault of one placed track, one line each; empty when it is sound.
std::string Faults(const std::vector<engine::Ref<TubeSceneController>>& tubes) {
    std::ostringstream out;
    std::vector<Line> lines;
    for (const auto& t : tubes) lines.push_back(Sample(*t));
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        const TubeSceneController& t = *tubes[i];
        if (i > 0 && i + 1 < tubes.size() && RidePoint(t, true).y > RidePoint(t, false).y - 1.0f)
            out << "piece " << i << " (" << t.Name() << ") does not descend\n";
        if (i > 0 && !tubes[i - 1]->isCutTube) {
            const TubeSceneController& prev = *tubes[i - 1];
            const float gap = engine::Vector3f::Distance(RidePoint(prev, true), RidePoint(t, false));
            const float cosine = glm::dot(TravelDirection(prev, true), TravelDirection(t, false));
            const float degrees = std::acos(std::min(1.0f, cosine)) * engine::Mathf::Rad2Deg;
            if (gap > 0.01f || degrees >= 0.5f)
                out << "joint " << i << " (" << prev.Name() << " > " << t.Name() << ") gap " << gap
                    << " m, kink " << degrees << " degrees\n";
        }
        // Sampled every 0.5 m, a point can be 0.25 m nearer the other line than its nearest
        // sample: 0.25 m more is asked so that passing means really clear.
        for (std::size_t j = 0; j + 2 <= i; ++j) {
            const Line &a = lines[i], &b = lines[j];
            const float need = 2 * (a.radius + b.radius) + 0.25f;
            if (glm::any(glm::lessThan(a.max + need, b.min)) ||
                glm::any(glm::greaterThan(a.min - need, b.max)))
                continue;
            float nearest = 1e9f;
            for (const Vec3& p : a.points)
                for (std::size_t k = 0; k + 1 < b.points.size(); ++k)
                    nearest = std::min(nearest, PointToSegment(p, b.points[k], b.points[k + 1]));
            if (nearest < need)
                out << "pieces " << j << " (" << tubes[j]->Name() << ") and " << i << " (" << t.Name()
                    << ") pass " << nearest << " m apart\n";
        }
    }
    return out.str();
}

}  // namespace

TEST_F(TrackTest, FixedLayoutsDescendKeepClearAndJoinSmoothly) {
    Build(0, 400, false);
    EXPECT_EQ(Faults(gen().Tubes()), "");
    Build(1, 1200, false);
    EXPECT_EQ(Faults(gen().Tubes()), "");
}

// One test per race length of the hardness table, so the four thousand-race runs go side by side.
class ThousandDrawnRaces : public TrackTest, public ::testing::WithParamInterface<float> {};

TEST_P(ThousandDrawnRaces, DescendKeepClearAndJoinSmoothly) {
    const float length = GetParam();
    int broken = 0;
    for (int race = 0; race < 1000; ++race) {
        Build(2 + race, length, true);
        ASSERT_TRUE(gen().FinishTube());
        ASSERT_GE(gen().SpawnedSceneLength(), length);
        const std::string faults = Faults(gen().Tubes());
        if (!faults.empty() && ++broken <= 3) ADD_FAILURE() << length << " m race " << race << ":\n" << faults;
        // Release the pieces now rather than holding a thousand tracks until the test ends.
        gen().Clear();
        E().Step();
    }
    EXPECT_EQ(broken, 0) << length << " m";
}

INSTANTIATE_TEST_SUITE_P(HardnessTableLengths, ThousandDrawnRaces, ::testing::Values(400.0f, 1200.0f, 1000.0f, 2000.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "m";
                         });

namespace {
// A template with level ends: lead-in, a turn of `degrees` (negative is left) of radius 30 or,
// for 0 degrees, 32 m straight on dropping `drop` metres, lead-out.
engine::Ref<engine::GameObject> TestPiece(engine::Engine& e, const char* name, float degrees, float drop,
                                          int kind) {
    std::vector<Vec3> pts{{0, 0, 0}, {0, 0, 4}};
    const float s = degrees < 0 ? -1.0f : 1.0f;
    const int n = static_cast<int>(std::fabs(degrees) / 10);
    for (int i = 1; i <= n; ++i) {
        const float th =
            std::fabs(degrees) * engine::Mathf::Deg2Rad * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(Vec3{s * 30 * (1 - std::cos(th)), 0, 4 + 30 * std::sin(th)});
    }
    for (int i = 1; n == 0 && i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4;
        pts.push_back({0, -drop * (1 - std::cos(engine::Mathf::PI * t)) / 2, 4 + 32 * t});
    }
    const float yaw = degrees * engine::Mathf::Deg2Rad;
    pts.push_back(pts.back() + Vec3{4 * std::sin(yaw), 0, 4 * std::cos(yaw)});
    engine::GameObject& go = e.CreateTemplate(name);
    auto& spline = go.AddComponent<engine::Spline>();
    spline.SetSpace(engine::SplineSpace::Local);
    spline.SetPoints(pts);
    auto& tube = go.AddComponent<TubeSceneController>();
    tube.splineComputer = &spline;
    tube.TubeSceneIndex = kind;
    return &go;
}
}  // namespace

TEST_F(TrackTest, DrawnPieceThatWouldRunIntoTheTrackIsSwappedAndTheRaceReplaysAsPlaced) {
    // Flat left turns only, but for one steep drop: four turns in a row close a loop onto the
    // starting piece, and only the drop takes the track clear below it.
    gen().m_TubeObjects.clear();
    for (int i = 0; i < 10; ++i)
        gen().m_TubeObjects.push_back(i == 5 ? TestPiece(E(), "Drop", 0, 14, i)
                                             : TestPiece(E(), "FlatLeft90", -90, 0, i));
    gen().LevelPatterns = {0};
    Build(2, 420, true);
    const std::string faults = Faults(gen().Tubes());
    EXPECT_EQ(faults.find("apart"), std::string::npos) << faults;
    EXPECT_TRUE(LogLines().Contains("instead")) << "the swap is logged";
    std::vector<Vec3> placed;
    for (auto& t : gen().Tubes()) placed.push_back(t->GetTransform().Position());
    const std::vector<int> kinds = PlacedKinds();
    ASSERT_NE(std::find(kinds.begin(), kinds.end(), 5), kinds.end());

    // The saved layout holds the pieces actually placed: the replay lays the same track.
    SaveRace();
    Build(2, 420, false);
    EXPECT_EQ(PlacedKinds(), kinds);
    ASSERT_EQ(gen().Tubes().size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_LT(engine::Vector3f::Distance(gen().Tubes()[i]->GetTransform().Position(), placed[i]), 1e-3f);
}
