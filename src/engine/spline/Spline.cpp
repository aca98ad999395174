/*
 * Turns control points into a smooth curve that is addressed by percent of its length. Edits go to
 * the control points and settings, and Rebuild then derives world-space points, cubic segments and
 * a table of sampled distances, positions, ups and speeds, in that order. Queries convert a
 * percent to a distance, the distance to a curve parameter through the table, and the parameter to
 * a position on a cubic. A parameter counts segments, so 1.25 is a quarter of the way through
 * segment 1. Update rebuilds a local-space spline when its object's transform has changed.
 */
#include "engine/spline/Spline.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Perpendicular.hpp"

namespace engine {

namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float SanitizePercent(float p) {
    // NaN and both infinities become 0, so positive infinity means the start, not the end. NaN has
    // to be caught here because clamp would pass it through.
    if (!std::isfinite(p)) return 0.0f;
    return std::clamp(p, 0.0f, 1.0f);
}

// `up` made perpendicular to unit `dir`; `fallback` (and then any perpendicular) when `up` is
// (nearly) parallel to dir.
Vec3 Orthogonalize(Vec3 up, Vec3 dir, Vec3 fallback) {
    // Subtracts the part of up that runs along dir, which needs dir to be unit length. For up (0,
    // 1, 0) and dir (0, 0.6, 0.8) the dot is 0.6, leaving (0, 0.64, -0.48), which normalises to
    // (0, 0.8, -0.6).
    Vec3 u = up - glm::dot(up, dir) * dir;
    float len = glm::length(u);
    if (len > 1e-5f) return u / len;
    u = fallback - glm::dot(fallback, dir) * dir;
    len = glm::length(u);
    if (len > 1e-5f) return u / len;
    return Vector3f::AnyPerpendicular(dir);
}

std::string SplineName(const Spline& s, bool attached) {
    return attached ? s.Name() : std::string("(unattached)");
}

}  // namespace

// The operand order sets the side: up +Y and direction +Z give +X. The result is unit length
// because both inputs are unit and perpendicular.
Vec3 SplineSample::Right() const {
    return glm::cross(up, direction);
}

Quat SplineSample::Rotation() const {
    return Quaternions::LookRotation(direction, up);
}

Spline::Spline(std::span<const Vec3> points, bool closed) : m_Closed(closed) {
    SetPoints(points);
}

// ---- control points --------------------------------------------------------------------------

Vec3 Spline::GetPoint(std::size_t index) const {
    if (index >= m_Points.size()) {
        Log::Error("Spline {}: no control point {} (it has {})", SplineName(*this, Attached()), index,
                   m_Points.size());
        return Vectors::Zero;
    }
    return m_Points[index];
}

// Reads the points of the last rebuild, so a moved object shows here only once Update has noticed
// the change.
Vec3 Spline::GetPointWorld(std::size_t index) const {
    if (index >= m_WorldPoints.size()) {
        Log::Error("Spline {}: no control point {} (it has {})", SplineName(*this, Attached()), index,
                   m_WorldPoints.size());
        return Vectors::Zero;
    }
    return m_WorldPoints[index];
}

// Replaces all points with a single rebuild, which is cheaper than adding them one at a time.
// Dropped points close the gap: if the second of three is not finite, the third becomes index 1.
// Ups set earlier are reset.
void Spline::SetPoints(std::span<const Vec3> points) {
    m_Points.clear();
    m_Points.reserve(points.size());
    std::size_t dropped = 0;
    for (Vec3 p : points) {
        if (Finite(p))
            m_Points.push_back(p);
        else
            ++dropped;
    }
    if (dropped > 0)
        Log::Error("Spline {}: dropped {} control points that were not finite positions",
                   SplineName(*this, Attached()), dropped);
    m_PointUps.assign(m_Points.size(), Vectors::Up);
    Rebuild();
}

void Spline::SetPoint(std::size_t index, Vec3 position) {
    if (index >= m_Points.size()) {
        Log::Error("Spline {}: cannot set control point {} (it has {})", SplineName(*this, Attached()), index,
                   m_Points.size());
        return;
    }
    if (!Finite(position)) {
        Log::Error("Spline {}: control point {} kept, the new position is not finite",
                   SplineName(*this, Attached()), index);
        return;
    }
    m_Points[index] = position;
    Rebuild();
}

void Spline::AddPoint(Vec3 position) {
    InsertPoint(m_Points.size(), position);
}

void Spline::InsertPoint(std::size_t index, Vec3 position) {
    if (!Finite(position)) {
        Log::Error("Spline {}: control point not added, its position is not finite",
                   SplineName(*this, Attached()));
        return;
    }
    if (index > m_Points.size()) {
        Log::Error("Spline {}: cannot insert a control point at {} (it has {}); added at the end",
                   SplineName(*this, Attached()), index, m_Points.size());
        index = m_Points.size();
    }
    // Points and ups are parallel arrays, so both must change at the same index before Rebuild
    // reads them.
    m_Points.insert(m_Points.begin() + static_cast<std::ptrdiff_t>(index), position);
    m_PointUps.insert(m_PointUps.begin() + static_cast<std::ptrdiff_t>(index), Vectors::Up);
    Rebuild();
}

void Spline::RemovePoint(std::size_t index) {
    if (index >= m_Points.size()) {
        Log::Error("Spline {}: cannot remove control point {} (it has {})", SplineName(*this, Attached()),
                   index, m_Points.size());
        return;
    }
    m_Points.erase(m_Points.begin() + static_cast<std::ptrdiff_t>(index));
    m_PointUps.erase(m_PointUps.begin() + static_cast<std::ptrdiff_t>(index));
    Rebuild();
}

void Spline::ClearPoints() {
    m_Points.clear();
    m_PointUps.clear();
    Rebuild();
}

Vec3 Spline::GetPointUp(std::size_t index) const {
    if (index >= m_PointUps.size()) {
        Log::Error("Spline {}: no control point {} (it has {})", SplineName(*this, Attached()), index,
                   m_PointUps.size());
        return Vectors::Up;
    }
    return m_PointUps[index];
}

void Spline::SetPointUp(std::size_t index, Vec3 up) {
    if (index >= m_PointUps.size()) {
        Log::Error("Spline {}: cannot set the up of control point {} (it has {})",
                   SplineName(*this, Attached()), index, m_PointUps.size());
        return;
    }
    // The length test keeps normalize from dividing by zero, and the stored up is unit length, so
    // blends between neighbouring ups weigh both equally.
    if (!Finite(up) || glm::length(up) < 1e-6f) {
        Log::Error("Spline {}: up of control point {} kept, the new one is zero or not finite",
                   SplineName(*this, Attached()), index);
        return;
    }
    m_PointUps[index] = glm::normalize(up);
    Rebuild();
}

// ---- settings --------------------------------------------------------------------------------

void Spline::SetClosed(bool closed) {
    // An unchanged setting returns early because a rebuild recomputes every segment and sample.
    if (m_Closed == closed) return;
    m_Closed = closed;
    Rebuild();
}

void Spline::SetSpace(SplineSpace space) {
    if (m_Space == space) return;
    m_Space = space;
    Rebuild();
}

void Spline::SetUpMode(SplineUpMode mode) {
    if (m_UpMode == mode) return;
    m_UpMode = mode;
    Rebuild();
}

void Spline::SetSamplesPerSegment(int samples) {
    if (samples < 1 || samples > kMaxSamplesPerSegment) {
        const int clamped = std::clamp(samples, 1, kMaxSamplesPerSegment);
        Log::Warning("Spline {}: {} samples per segment is out of range, using {}",
                     SplineName(*this, Attached()), samples, clamped);
        samples = clamped;
    }
    if (samples == m_SamplesPerSegment) return;
    m_SamplesPerSegment = samples;
    Rebuild();
}

// Precision is another view of the sample count: 10 samples per segment read as 0.9, 4 as 0.75 and
// 1 as 0.
float Spline::Precision() const {
    return 1.0f - 1.0f / static_cast<float>(m_SamplesPerSegment);
}

void Spline::SetPrecision(float precision) {
    // The highest accepted precision is the one matching the maximum sample count, which also
    // keeps the divisor below above zero.
    const float maxPrecision = 1.0f - 1.0f / static_cast<float>(kMaxSamplesPerSegment);
    if (!std::isfinite(precision) || precision < 0.0f || precision > maxPrecision) {
        const float clamped = std::isfinite(precision) ? std::clamp(precision, 0.0f, maxPrecision) : 0.9f;
        Log::Warning("Spline {}: precision {} is out of range, using {}", SplineName(*this, Attached()),
                     precision, clamped);
        precision = clamped;
    }
    // Rounding matters here: 1 - 0.9f is slightly more than 0.1, so the quotient falls just under
    // 10 and plain truncation would give 9 samples.
    const int samples = static_cast<int>(std::nearbyint(1.0f / (1.0f - precision)));
    SetSamplesPerSegment(std::clamp(samples, 1, kMaxSamplesPerSegment));
}

// ---- building --------------------------------------------------------------------------------

bool Spline::Attached() const {
    return IsAlive();
}

Mat4 Spline::CurrentMatrix() const {
    return Attached() ? GetTransform().LocalToWorldMatrix() : Mat4(1.0f);
}

void Spline::Awake() {
    // A build made while unattached used the identity matrix, so a local-space spline builds again
    // here to take in its object's transform. World-space points do not depend on it.
    if (m_Space == SplineSpace::Local) Rebuild();
}

void Spline::Update() {
    if (m_Space != SplineSpace::Local || !Attached()) return;
    const Transform& t = GetTransform();
    // The cheap test for the usual frame: same transform, same version, nothing to do. The
    // matrices are compared only when this fails.
    if (&t == m_BuiltTransform && t.Version() == m_BuiltVersion) return;
    // A write that left the pose where it was (the same value set again) needs no rebuild.
    if (CurrentMatrix() != m_BuiltMatrix) {
        Rebuild();
        return;
    }
    // Remember the new version even though nothing was rebuilt, so that the next Update leaves at
    // the cheap test again.
    m_BuiltTransform = &t;
    m_BuiltVersion = t.Version();
}

// Recomputes everything derived from the points and settings. The order is fixed: the segments
// read the world points, and the table reads the segments and world ups. The matrix, transform and
// version used are recorded for Update to compare against; world-space or unattached splines
// record the identity, null and 0.
void Spline::Rebuild() {
    const bool local = m_Space == SplineSpace::Local && Attached();
    m_BuiltMatrix = local ? CurrentMatrix() : Mat4(1.0f);
    m_BuiltTransform = local ? &GetTransform() : nullptr;
    m_BuiltVersion = local ? GetTransform().Version() : 0;
    m_WorldPoints = m_Points;
    m_WorldUps = m_PointUps;
    if (local) {
        const Transform& t = GetTransform();
        for (Vec3& p : m_WorldPoints) p = t.TransformPoint(p);
        for (Vec3& u : m_WorldUps) u = glm::normalize(t.TransformDirection(u));
    }
    // Any edit re-arms the warning, so a spline that is still too short warns once more after each
    // rebuild.
    m_WarnedUnusable = false;
    RebuildSegments();
    RebuildTable();
}

// Builds one cubic per pair of neighbouring points, each shaped by four points: the two it joins
// and one on either side. With fewer than two points the list stays empty, which the queries test
// for.
void Spline::RebuildSegments() {
    m_Segments.clear();
    const int n = static_cast<int>(m_WorldPoints.size());
    if (n < 2) return;
    // Closing needs three points; a closed spline with two is built as an open one. Four points
    // give four segments when closed and three when open.
    const bool closed = m_Closed && n >= 3;
    const int count = closed ? n : n - 1;
    const std::vector<Vec3>& w = m_WorldPoints;

    // Point k of the extended sequence: wrapped when closed, mirrored phantoms past the ends.
    auto at = [&](int k) -> Vec3 {
        // Adding n before the second modulo handles negative k: with n = 4, k = -1 wraps to 3.
        if (closed) return w[static_cast<std::size_t>(((k % n) + n) % n)];
        // Mirrors the neighbour through the end point: ends at 0 and 1 give a phantom at -1, so
        // the curve leaves the end without needing an extra control point.
        if (k < 0) return 2.0f * w[0] - w[1];
        if (k >= n) return 2.0f * w[static_cast<std::size_t>(n - 1)] - w[static_cast<std::size_t>(n - 2)];
        return w[static_cast<std::size_t>(k)];
    };

    m_Segments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Centripetal knot spacing: square root of the chord lengths. Coincident points would make
        // a spacing of zero; borrowing the middle spacing keeps the segment finite.
        float d0 = std::sqrt(glm::length(p1 - p0));
        float d1 = std::sqrt(glm::length(p2 - p1));
        float d2 = std::sqrt(glm::length(p3 - p2));
        // The middle spacing is repaired first because the two outer ones borrow it.
        if (d1 < 1e-4f) d1 = 1.0f;
        if (d0 < 1e-4f) d0 = d1;
        if (d2 < 1e-4f) d2 = d1;
        // Tangents of the non-uniform Catmull-Rom, rescaled to the segment's unit parameter.
        Vec3 m1 = (p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1;
        Vec3 m2 = (p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2;
        // The tangents were per unit of knot spacing, while each segment runs its parameter from 0
        // to 1, so they are scaled by the middle spacing.
        m1 *= d1;
        m2 *= d1;
        Segment s;
        s.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
        s.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
        s.c = m1;
        s.d = p1;
        m_Segments.push_back(s);
    }
}

// Samples the curve at even parameter steps and stores running distance, position, up and speed
// for each sample. The length is the sum of the chords between samples, so more samples per
// segment bring it closer to the true arc length.
void Spline::RebuildTable() {
    m_SampleDistance.clear();
    m_SamplePosition.clear();
    m_SampleUp.clear();
    m_SampleSpeed.clear();
    m_SampleSpeedIn.clear();
    m_Length = 0;
    if (m_Segments.empty()) return;

    const int perSegment = m_SamplesPerSegment;
    // Neighbouring segments share the sample between them, and the extra one is the end of the
    // last segment: 3 segments of 10 give 31 samples.
    const std::size_t total = m_Segments.size() * static_cast<std::size_t>(perSegment) + 1;
    m_SampleDistance.resize(total);
    m_SamplePosition.resize(total);
    m_SampleUp.resize(total);
    m_SampleSpeed.resize(total);
    m_SampleSpeedIn.resize(total);

    std::vector<Vec3> tangents(total);
    for (std::size_t j = 0; j < total; ++j) {
        const float g = static_cast<float>(j) / static_cast<float>(perSegment);
        Vec3 derivative;
        EvaluateParameter(g, m_SamplePosition[j], derivative);
        tangents[j] = derivative;
        // At a joint the parameter is a whole number, which EvaluateParameter assigns to the
        // segment that starts there, so this is the leaving speed. The very last sample has no
        // next segment and uses the end of the final one.
        m_SampleSpeed[j] = glm::length(derivative);
        m_SampleSpeedIn[j] = m_SampleSpeed[j];
        if (j > 0 && j % static_cast<std::size_t>(perSegment) == 0) {
            // A control point: arriving, the speed is the ending segment's, not the next one's.
            const Segment& before = m_Segments[j / static_cast<std::size_t>(perSegment) - 1];
            // The derivative 3au² + 2bu + c at u = 1. The two speeds at a joint can differ because
            // each segment is scaled by its own knot spacing.
            m_SampleSpeedIn[j] = glm::length(3.0f * before.a + 2.0f * before.b + before.c);
        }
        m_SampleDistance[j] =
            j == 0 ? 0.0f
                   : m_SampleDistance[j - 1] + glm::length(m_SamplePosition[j] - m_SamplePosition[j - 1]);
    }
    m_Length = m_SampleDistance.back();

    // Unit tangents; where the curve stalls (coincident points) borrow the chord, then a neighbour.
    for (std::size_t j = 0; j < total; ++j) {
        Vec3& t = tangents[j];
        if (glm::length(t) > 1e-6f) {
            t = glm::normalize(t);
            continue;
        }
        // The last sample has no successor and looks back instead. Reading j - 1 is valid there
        // because one segment already gives at least two samples.
        const Vec3 chord = j + 1 < total ? m_SamplePosition[j + 1] - m_SamplePosition[j]
                                         : m_SamplePosition[j] - m_SamplePosition[j - 1];
        if (glm::length(chord) > 1e-6f)
            t = glm::normalize(chord);
        else
            t = j > 0 ? tangents[j - 1] : Vectors::Forward;
    }

    const std::size_t n = m_WorldUps.size();
    // The first up seeds the carried frame; in rotation-minimising mode it is the only control
    // point up that matters.
    const Vec3 firstUp = Orthogonalize(m_WorldUps[0], tangents[0], Vectors::Up);
    m_SampleUp[0] = firstUp;
    for (std::size_t j = 1; j < total; ++j) {
        // Carry the previous up to this sample by double reflection; it is the rotation-minimising
        // frame and the fallback of the per-point blend where that blend runs along the tangent.
        const Vec3 prevUp = m_SampleUp[j - 1];
        Vec3 carried = prevUp;
        const Vec3 v1 = m_SamplePosition[j] - m_SamplePosition[j - 1];
        const float c1 = glm::dot(v1, v1);
        // Coincident samples have no reflection plane, so the previous up is kept and then only
        // made perpendicular to the new tangent.
        if (c1 > 1e-12f) {
            // The first reflection, across the plane halfway between the samples, mirrors both the
            // up and the old tangent. The second takes that mirrored tangent onto the new one, and
            // applying it to the mirrored up turns the frame without extra twist.
            const Vec3 rL = prevUp - (2.0f / c1) * glm::dot(v1, prevUp) * v1;
            const Vec3 tL = tangents[j - 1] - (2.0f / c1) * glm::dot(v1, tangents[j - 1]) * v1;
            const Vec3 v2 = tangents[j] - tL;
            const float c2 = glm::dot(v2, v2);
            carried = c2 > 1e-12f ? rL - (2.0f / c2) * glm::dot(v2, rL) * v2 : rL;
        }
        carried = Orthogonalize(carried, tangents[j], prevUp);
        if (m_UpMode == SplineUpMode::RotationMinimising) {
            m_SampleUp[j] = carried;
            continue;
        }
        // Subtracting 1 assigns a joint to the segment it ends. With 10 samples per segment,
        // sample 10 gives segment 0 and u = 1, exactly the up of point 1, while sample 11 gives
        // segment 1 and u = 0.1.
        const std::size_t seg =
            std::min((j - 1) / static_cast<std::size_t>(perSegment), m_Segments.size() - 1);
        const float u = static_cast<float>(j - seg * static_cast<std::size_t>(perSegment)) /
                        static_cast<float>(perSegment);
        // The modulo lets the last segment of a closed spline blend back to the up of point 0.
        // Opposite ups cancel halfway, and the carried up then takes over in Orthogonalize.
        const Vec3 blended = glm::mix(m_WorldUps[seg], m_WorldUps[(seg + 1) % n], u);
        m_SampleUp[j] = Orthogonalize(blended, tangents[j], carried);
    }
}

// ---- measures --------------------------------------------------------------------------------

float Spline::DistanceFromPercent(float percent) const {
    // Percent is a share of the length, not of the control points, so equal percent steps cover
    // about equal distances even where points are unevenly spaced.
    return SanitizePercent(percent) * m_Length;
}

float Spline::PercentFromDistance(float distance) const {
    if (m_Length <= 0.0f || !std::isfinite(distance)) return 0.0f;
    return SanitizePercent(distance / m_Length);
}

float Spline::Travel(float fromPercent, float distance, int direction) const {
    const float from = SanitizePercent(fromPercent);
    if (!std::isfinite(distance)) {
        Log::Warning("Spline {}: cannot travel a distance that is not finite", SplineName(*this, Attached()));
        return from;
    }
    // Direction only flips the sign, and 0 counts as forward; a negative distance with a negative
    // direction therefore moves forward.
    const float signedDistance = direction < 0 ? -distance : distance;
    if (signedDistance == 0.0f) return from;
    // Without a length, any movement reaches the end it heads for, which also avoids dividing by
    // zero.
    if (m_Length <= 0.0f) return signedDistance > 0.0f ? 1.0f : 0.0f;
    // On a length of 20, travelling 5 from 0.5 gives 0.75, or 0.25 backwards. The result stops at
    // 0 and 1 and does not wrap, even when the spline is closed.
    const float to = from + signedDistance / m_Length;
    if (to >= 1.0f) return 1.0f;
    if (to <= 0.0f) return 0.0f;
    return to;
}

float Spline::PercentAtPoint(std::size_t index) const {
    if (index >= m_WorldPoints.size()) {
        Log::Error("Spline {}: no control point {} (it has {})", SplineName(*this, Attached()), index,
                   m_WorldPoints.size());
        return 0.0f;
    }
    if (m_Length <= 0.0f) return 0.0f;
    // Control point i sits exactly on sample i times the samples per segment, so no search is
    // needed.
    const std::size_t sample = index * static_cast<std::size_t>(m_SamplesPerSegment);
    if (sample >= m_SampleDistance.size()) return 1.0f;  // cannot happen for a built spline
    return index == 0 ? 0.0f : m_SampleDistance[sample] / m_Length;
}

// ---- evaluation ------------------------------------------------------------------------------

float Spline::ParameterAtDistance(float distance) const {
    const float end = static_cast<float>(m_Segments.size());
    if (m_SampleDistance.size() < 2 || distance <= 0.0f) return 0.0f;
    if (distance >= m_Length) return end;
    // Finds the first sample strictly beyond the distance; the interval wanted starts one before
    // it. With samples at 0, 1, 2, 3 a distance of 1.5 finds index 2, so j = 1 and the first guess
    // is f = 0.5. Zero-length intervals are skipped over.
    const auto it = std::upper_bound(m_SampleDistance.begin(), m_SampleDistance.end(), distance);
    std::size_t j = static_cast<std::size_t>(it - m_SampleDistance.begin());
    j = std::clamp<std::size_t>(j, 1, m_SampleDistance.size() - 1) - 1;
    const float span = m_SampleDistance[j + 1] - m_SampleDistance[j];
    const float target = distance - m_SampleDistance[j];
    float f = span > 0.0f ? target / span : 0.0f;
    if (span > 0.0f) {
        // The curve's speed changes across a sample interval, so distance is not linear in the
        // parameter there: model it as a cubic with the sampled speeds at both ends (limited to
        // three times the chord, which keeps it increasing) and solve it with a few Newton steps.
        const float h = 1.0f / static_cast<float>(m_SamplesPerSegment);
        // Sampled speeds are per whole segment, so h scales them to one sample interval. The far
        // end uses the arriving speed, since the interval lies in the segment that ends there.
        const float v0 = std::min(m_SampleSpeed[j] * h, 3.0f * span);
        const float v1 = std::min(m_SampleSpeedIn[j + 1] * h, 3.0f * span);
        for (int i = 0; i < 3; ++i) {
            const float f2 = f * f, f3 = f2 * f;
            const float s = v0 * (f3 - 2.0f * f2 + f) + span * (3.0f * f2 - 2.0f * f3) + v1 * (f3 - f2);
            const float ds = v0 * (3.0f * f2 - 4.0f * f + 1.0f) + span * (6.0f * f - 6.0f * f2) +
                             v1 * (3.0f * f2 - 2.0f * f);
            // Dividing by a vanishing slope would throw the guess far off, so the current f is
            // kept.
            if (ds <= 1e-12f) break;
            f = std::clamp(f - (s - target) / ds, 0.0f, 1.0f);
        }
    }
    // Converts samples to segments: j = 12 and f = 0.5 at 10 samples per segment give 1.25.
    return std::min(end, (static_cast<float>(j) + f) / static_cast<float>(m_SamplesPerSegment));
}

// Needs at least one segment, because count - 1 would wrap around on an empty list. Whole
// parameters fall at u = 0 of the next segment, so u reaches 1 only at the end of the last one.
void Spline::EvaluateParameter(float g, Vec3& position, Vec3& derivative) const {
    const std::size_t count = m_Segments.size();
    std::size_t seg = g <= 0.0f ? 0 : static_cast<std::size_t>(g);
    if (seg >= count) seg = count - 1;
    const float u = std::clamp(g - static_cast<float>(seg), 0.0f, 1.0f);
    const Segment& s = m_Segments[seg];
    derivative = (3.0f * s.a * u + 2.0f * s.b) * u + s.c;
    // The derivative is already set at this point, so the early return leaves both outputs filled.
    if (u >= 1.0f) {
        // The exact control point, not the cubic's rounding of it.
        const bool wraps = seg + 1 == m_WorldPoints.size();
        position = m_WorldPoints[wraps ? 0 : seg + 1];
        return;
    }
    position = ((s.a * u + s.b) * u + s.c) * u + s.d;
}

Vec3 Spline::PositionAtParameter(float g) const {
    Vec3 p, d;
    EvaluateParameter(g, p, d);
    return p;
}

void Spline::WarnUnusable() const {
    if (m_WarnedUnusable) return;
    m_WarnedUnusable = true;
    Log::Warning("Spline {}: needs at least two control points to be evaluated (it has {})",
                 SplineName(*this, Attached()), m_Points.size());
}

void Spline::Evaluate(float percent, SplineSample& out) const {
    const float p = SanitizePercent(percent);
    out.percent = p;
    if (m_Segments.empty()) {
        WarnUnusable();
        // An unusable spline still fills the sample: its single point, or zero when it has none,
        // with a forward direction.
        out.position = m_WorldPoints.empty() ? Vectors::Zero : m_WorldPoints[0];
        out.direction = Vectors::Forward;
        out.up =
            m_WorldUps.empty() ? Vectors::Up : Orthogonalize(m_WorldUps[0], Vectors::Forward, Vectors::Up);
        return;
    }
    const float g = ParameterAtDistance(p * m_Length);
    Vec3 derivative;
    EvaluateParameter(g, out.position, derivative);

    const std::size_t last = m_SampleDistance.size() - 1;
    const float scaled = g * static_cast<float>(m_SamplesPerSegment);
    // Capped so that j + 1 is still a sample: at the very end j is the last interval and f is 1.
    const std::size_t j = std::min(static_cast<std::size_t>(scaled), last - 1);
    const float f = std::clamp(scaled - static_cast<float>(j), 0.0f, 1.0f);

    if (glm::length(derivative) > 1e-6f) {
        out.direction = glm::normalize(derivative);
    } else {
        const Vec3 chord = m_SamplePosition[j + 1] - m_SamplePosition[j];
        out.direction = glm::length(chord) > 1e-6f ? glm::normalize(chord) : Vectors::Forward;
    }
    const Vec3 up = glm::mix(m_SampleUp[j], m_SampleUp[j + 1], f);
    // Interpolated ups are neither unit length nor perpendicular to the exact direction, so they
    // are corrected here; opposite ups that cancel fall back to the nearer table entry.
    out.up = Orthogonalize(up, out.direction, m_SampleUp[j]);
}

SplineSample Spline::Evaluate(float percent) const {
    SplineSample s;
    Evaluate(percent, s);
    return s;
}

Vec3 Spline::EvaluatePosition(float percent) const {
    if (m_Segments.empty()) return Evaluate(percent).position;
    // Skips the direction and up, which keeps the repeated calls from NearestPercent cheap.
    return PositionAtParameter(ParameterAtDistance(SanitizePercent(percent) * m_Length));
}

Vec3 Spline::EvaluateDirection(float percent) const {
    return Evaluate(percent).direction;
}

Vec3 Spline::EvaluateUp(float percent) const {
    return Evaluate(percent).up;
}

Quat Spline::EvaluateRotation(float percent) const {
    return Evaluate(percent).Rotation();
}

// Works in two steps: scan all sample chords for the closest, then refine along the real curve
// near it. The scan covers the whole spline, so the search does not settle on a distant loop's
// local minimum.
float Spline::NearestPercent(Vec3 worldPoint) const {
    if (m_Segments.empty() || m_Length <= 0.0f) {
        if (m_Segments.empty()) WarnUnusable();
        return 0.0f;
    }
    if (!Finite(worldPoint)) {
        Log::Warning("Spline {}: nearest point to a position that is not finite",
                     SplineName(*this, Attached()));
        return 0.0f;
    }
    // Coarse: the nearest point of the sample polyline.
    const std::size_t last = m_SamplePosition.size() - 1;
    std::size_t best = 0;
    float bestT = 0.0f;
    float bestD2 = INFINITY;
    for (std::size_t j = 0; j < last; ++j) {
        const Vec3 a = m_SamplePosition[j];
        const Vec3 ab = m_SamplePosition[j + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // Projects the point onto the chord and clamps to its ends; a zero-length chord uses its
        // start.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(worldPoint - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec3 q = a + t * ab;
        const float d2 = glm::dot(worldPoint - q, worldPoint - q);
        // The strict comparison keeps the earlier interval on a tie, so a point on the joint of a
        // closed spline gives 0 rather than 1.
        if (d2 < bestD2) {
            bestD2 = d2;
            best = j;
            bestT = t;
        }
    }
    const float coarse =
        (m_SampleDistance[best] + bestT * (m_SampleDistance[best + 1] - m_SampleDistance[best])) / m_Length;

    // Fine: golden-section search on the curve itself around the coarse hit.
    auto dist2 = [&](float p) {
        const Vec3 d = EvaluatePosition(p) - worldPoint;
        return glm::dot(d, d);
    };
    // The bracket reaches one interval to either side of the best chord, since the curve's nearest
    // point may lie just past a sample.
    float lo = m_SampleDistance[best > 0 ? best - 1 : 0] / m_Length;
    float hi = m_SampleDistance[std::min(best + 2, last)] / m_Length;
    constexpr float kInvPhi = 0.618034f;
    // Two inner probes split the bracket: 0 to 1 gives about 0.382 and 0.618. If the first is
    // closer, hi becomes 0.618, the old x1 serves as x2, and only a new x1 near 0.236 is
    // evaluated.
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = dist2(x1), f2 = dist2(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = dist2(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = dist2(x2);
        }
    }
    float result = coarse;
    float resultD2 = dist2(coarse);
    // The probes never land on the bracket's ends, so those are tried too, and the coarse answer
    // stands unless a candidate is strictly closer.
    for (float candidate : {0.5f * (lo + hi), lo, hi}) {
        const float d2 = dist2(candidate);
        if (d2 < resultD2) {
            resultD2 = d2;
            result = candidate;
        }
    }
    return SanitizePercent(result);
}

}  // namespace engine
