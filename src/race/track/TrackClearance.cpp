/*
 * Tests whether a track piece, given as a polyline of its centre line, would come too near the
 * pieces already recorded. A template's line is taken into its own space, moved to a candidate
 * position and rotation, and passed to Check; Add then records a placed line with its bounding
 * box. The order of Add calls matters, because Check treats the last recorded piece as the
 * neighbour the candidate joins and skips it.
 */
#include "race/track/TrackClearance.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/spline/Spline.hpp"
#include "race/track/TubeSceneController.hpp"

using engine::Vec3;

namespace {
std::vector<Vec3> Sample(const engine::Spline& spline) {
    // Rounding up keeps the gaps at or under the spacing: length 10.2 gives 12 points, 11 gaps of
    // about 0.93. The minimum of 2 keeps n - 1 from being zero.
    const int n =
        std::max(2, static_cast<int>(std::ceil(spline.Length() / TrackClearance::kSampleSpacing)) + 1);
    std::vector<Vec3> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.push_back(spline.EvaluatePosition(static_cast<float>(i) / static_cast<float>(n - 1)));
    return out;
}
}  // namespace

std::vector<Vec3> TrackClearance::CentreLine(const TubeSceneController& piece) {
    const engine::Spline* spline = piece.splineComputer.Get();
    return spline ? Sample(*spline) : std::vector<Vec3>{};
}

std::vector<Vec3> TrackClearance::TemplateCentreLine(const TubeSceneController& templatePiece) {
    std::vector<Vec3> line = CentreLine(templatePiece);
    const engine::Transform& t = templatePiece.GetTransform();
    for (Vec3& p : line) p = t.InverseTransformPoint(p);
    return line;
}

std::vector<Vec3> TrackClearance::CentreLineAt(const std::vector<Vec3>& templateLine, Vec3 position,
                                               engine::Quat rotation) {
    std::vector<Vec3> out;
    out.reserve(templateLine.size());
    for (const Vec3& p : templateLine) out.push_back(position + engine::Quaternions::Rotate(rotation, p));
    return out;
}

void TrackClearance::Add(std::vector<Vec3> centreLine, float radius) {
    Piece p;
    p.radius = radius;
    // An empty line still counts as a piece, with a point box at the origin, but has no points to
    // clash with.
    p.min = p.max = centreLine.empty() ? Vec3{0, 0, 0} : centreLine.front();
    for (const Vec3& v : centreLine) {
        p.min = glm::min(p.min, v);
        p.max = glm::max(p.max, v);
    }
    p.line = std::move(centreLine);
    m_Pieces.push_back(std::move(p));
}

TrackClearance::Result TrackClearance::Check(std::span<const Vec3> line, float radius) const {
    Result r;
    if (line.empty()) return r;
    Vec3 lo = line.front(), hi = line.front();
    for (const Vec3& v : line) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Every piece but the last one, which the new piece joins.
    for (int i = 0; i + 1 < PieceCount(); ++i) {
        const Piece& p = m_Pieces[i];
        // Two tube diameters between the centre lines, for tubes of either radius.
        const float need = 2 * (radius + p.radius) + kSamplingMargin;
        const Vec3 pad{need, need, need};
        // A gap wider than `need` on one axis already rules out a clash, so the pairwise loop is
        // skipped. Two radii of 2 give a `need` of 9.5.
        if (glm::any(glm::lessThan(hi + pad, p.min)) || glm::any(glm::greaterThan(lo - pad, p.max))) continue;
        const float need2 = need * need;
        for (const Vec3& a : line)
            for (const Vec3& b : p.line) {
                const Vec3 d = a - b;
                const float d2 = glm::dot(d, d);
                // `clear` is tested first because `distance` starts at 0; afterwards only a nearer
                // pair replaces the result, across all tested pieces.
                if (d2 < need2 && (r.clear || d2 < r.distance * r.distance)) {
                    r.clear = false;
                    r.nearestPiece = i;
                    r.distance = std::sqrt(d2);
                }
            }
    }
    return r;
}
