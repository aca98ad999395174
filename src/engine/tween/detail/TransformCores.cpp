/*
 * Computes the pose for rotation, punch, shake and path tweens. Begin records where the transform
 * stands and prepares what the run needs; Apply then turns the progress x into a pose and writes
 * it. Begin has to come first, since Apply works from the stored start and not from the
 * transform's current pose. Punches and shakes share OffsetCore, which adds an offset to the local
 * start value, while paths build a table of distances so that movement along the curve keeps a
 * constant speed. A transform that is gone makes the writes do nothing.
 */
#include "engine/tween/detail/TransformCores.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine::detail {

// ---- rotation ----------------------------------------------------------------------------------

RotateCore::RotateCore(Ref<Transform> t, bool local, Vec3 endEuler, RotateMode mode)
    : m_Transform(t), m_Local(local), m_QuatEnd(false), m_Mode(mode), m_EndEuler(endEuler) {}

// m_Mode keeps its default here and is not consulted, because Begin returns before its switch when
// m_QuatEnd is set.
RotateCore::RotateCore(Ref<Transform> t, bool local, Quat end)
    : m_Transform(t), m_Local(local), m_QuatEnd(true), m_EndQuat(end) {}

// Falls back to identity so that Begin still has a valid rotation to work with when the transform
// is gone.
Quat RotateCore::Read() const {
    const Transform* t = m_Transform.Get();
    if (!t) return Quaternions::Identity;
    return m_Local ? t->LocalRotation() : t->Rotation();
}

void RotateCore::Write(Quat q) {
    Transform* t = m_Transform.Get();
    if (!t) return;
    if (m_Local)
        t->SetLocalRotation(q);
    else
        t->SetRotation(q);
}

// Chooses the blend that Apply will use and fixes its end points. `relative` must be set before
// this runs, as later changes would not alter the stored end.
void RotateCore::Begin() {
    m_FromQ = Read();
    if (m_QuatEnd) {
        m_Blend = Blend::Slerp;
        // Multiplying on the right makes a relative end a turn about the object's own axes,
        // counted from the start rotation.
        m_ToQ = relative ? m_FromQ * m_EndQuat : m_EndQuat;
        return;
    }
    switch (m_Mode) {
        case RotateMode::Fast:
            if (!relative) {
                m_Blend = Blend::Slerp;
                m_ToQ = Quaternions::Euler(m_EndEuler);
                return;
            }
            [[fallthrough]];  // relative: the Euler numbers add up, however far they go
        case RotateMode::FastBeyond360:
            m_Blend = Blend::Euler;
            // Angles are blended as plain numbers, without wrapping: 0 to 720 passes 360 at the
            // halfway point, where a slerp would see no difference between the ends. Likewise 350
            // to 10 turns back through 340 degrees instead of forward through 20. With `relative`,
            // a start of 30 and an end of 400 gives 430.
            m_FromE = Quaternions::ToEuler(m_FromQ);
            m_ToE = relative ? m_FromE + m_EndEuler : m_EndEuler;
            return;
        // The two additive modes store no end: Apply scales the Euler offset itself, so `relative`
        // makes no difference to them.
        case RotateMode::WorldAxisAdd:
            m_Blend = Blend::WorldAdd;
            return;
        case RotateMode::LocalAxisAdd:
            m_Blend = Blend::LocalAdd;
            return;
    }
}

void RotateCore::Apply(float x, int increments) {
    // Each increment adds one whole start-to-end step: x = 0.25 with 2 increments gives 2.25, so
    // an Euler turn from 0 to 90 stands at 202.5. The value is not clamped, which lets an ease
    // overshoot the end.
    const float s = x + static_cast<float>(increments);
    switch (m_Blend) {
        case Blend::Slerp:
            Write(Quaternions::SlerpUnclamped(m_FromQ, m_ToQ, s));
            return;
        case Blend::Euler:
            Write(Quaternions::Euler(m_FromE + (m_ToE - m_FromE) * s));
            return;
        case Blend::WorldAdd:
            // The side of the product decides the axes: an offset on the left turns about the
            // fixed outer axes, one on the right (LocalAdd) about the object's own.
            Write(Quaternions::Euler(m_EndEuler * s) * m_FromQ);
            return;
        case Blend::LocalAdd:
            Write(m_FromQ * Quaternions::Euler(m_EndEuler * s));
            return;
    }
}

// ---- punches and shakes ------------------------------------------------------------------------

void OffsetCore::Begin() {
    // Only the channel in use is recorded, in m_FromQ for rotation and in m_From for the other
    // two.
    const Transform* t = m_Transform.Get();
    if (!t) return;
    switch (m_Channel) {
        case PoseChannel::Position:
            m_From = t->LocalPosition();
            break;
        case PoseChannel::Rotation:
            m_FromQ = t->LocalRotation();
            break;
        case PoseChannel::Scale:
            m_From = t->LocalScale();
            break;
    }
}

// Offsets are added to the recorded start, never to the current pose, so they do not pile up and a
// zero offset restores the start. Other changes to the same channel are overwritten while this
// runs.
void OffsetCore::Write(Vec3 offset) {
    Transform* t = m_Transform.Get();
    if (!t) return;
    switch (m_Channel) {
        case PoseChannel::Position:
            t->SetLocalPosition(m_From + offset);
            break;
        case PoseChannel::Rotation:
            t->SetLocalRotation(m_FromQ * Quaternions::Euler(offset));
            break;
        case PoseChannel::Scale:
            t->SetLocalScale(m_From + offset);
            break;
    }
}

PunchCore::PunchCore(Ref<Transform> t, PoseChannel channel, Vec3 punch, float vibrato, float elasticity)
    : OffsetCore(t, channel),
      m_Punch(punch),
      m_Vibrato(std::max(0.0f, vibrato)),
      m_Elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

void PunchCore::Apply(float x, int increments) {
    (void)increments;  // a punch always settles where it began
    // An ease may run outside 0..1; past 1 the factor (1 - x) below would turn negative and flip
    // the punch.
    x = std::clamp(x, 0.0f, 1.0f);
    // Vibrato 10 over 0.5 seconds gives 5 cycles. The minimum of 1 keeps a very short punch
    // swinging out and back.
    const float cycles = std::max(1.0f, m_Vibrato * duration);
    float wave = std::sin(2.0f * Mathf::PI * cycles * x);
    // Only the backward half of a swing is scaled, so elasticity 0 never goes past the start. With
    // 5 cycles and elasticity 0.5, x = 0.05 gives 0.95 of the punch and x = 0.15 gives -0.425.
    if (wave < 0.0f) wave *= m_Elasticity;
    Write(m_Punch * (wave * (1.0f - x)));
}

ShakeCore::ShakeCore(Ref<Transform> t, PoseChannel channel, Vec3 strength, float vibrato, float randomness,
                     bool fadeOut)
    : OffsetCore(t, channel),
      m_Strength(strength),
      m_Vibrato(std::max(0.0f, vibrato)),
      m_Randomness(std::clamp(randomness, 0.0f, 180.0f)),
      m_FadeOut(fadeOut) {}

// Draws all the jolts up front, so Apply merely interpolates and the same x gives the same offset
// throughout a run. `manager` and `duration` must be set by now.
void ShakeCore::Begin() {
    OffsetCore::Begin();
    Random& random = manager->GetEngine().GetRandom();
    // Vibrato 10 over 0.5 seconds makes 5 jolts, and so 7 points with the zero at either end.
    const int jolts = std::max(1, Mathf::RoundToInt(m_Vibrato * duration));
    m_Points.clear();
    m_Points.reserve(static_cast<std::size_t>(jolts) + 2);
    m_Points.push_back(Vectors::Zero);
    Vec3 dir = random.OnUnitSphere();
    for (int i = 0; i < jolts; ++i) {
        if (i > 0) {
            // Roughly back the way it came, turned by up to `randomness` degrees.
            const Vec3 back = -dir;
            // The cross product is perpendicular to `back`, so turning about it swings the
            // direction by the full angle. It vanishes when the random vector is parallel to
            // `back`; Up is tried next, and Right serves when `back` is itself vertical.
            Vec3 axis = Vector3f::Cross(back, random.OnUnitSphere());
            if (Vector3f::SqrMagnitude(axis) < 1e-8f) axis = Vector3f::Cross(back, Vectors::Up);
            if (Vector3f::SqrMagnitude(axis) < 1e-8f) axis = Vectors::Right;
            const float angle = random.Range(-m_Randomness, m_Randomness);
            dir = Quaternions::Rotate(Quaternions::AngleAxis(angle, Vector3f::Normalized(axis)), back);
        }
        // With 5 jolts the factors are 1, 0.8, 0.6, 0.4 and 0.2; the closing zero point then
        // brings the pose home.
        const float fade = m_FadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(jolts) : 1.0f;
        m_Points.push_back(dir * m_Strength * fade);
    }
    m_Points.push_back(Vectors::Zero);
}

void ShakeCore::Apply(float x, int increments) {
    (void)increments;
    // Also protects the unsigned size() - 2 below from wrapping around.
    if (m_Points.size() < 2) return;
    x = std::clamp(x, 0.0f, 1.0f);
    const float f = x * static_cast<float>(m_Points.size() - 1);
    // With 7 points, x = 0.25 gives f = 1.5, halfway between points 1 and 2. At x = 1, f is 6, so
    // the index is capped at 5 and u becomes 1, landing exactly on the last point.
    const std::size_t i = std::min(static_cast<std::size_t>(f), m_Points.size() - 2);
    const float u = f - static_cast<float>(i);
    Write(m_Points[i] + (m_Points[i + 1] - m_Points[i]) * u);
}

// ---- paths -------------------------------------------------------------------------------------

PathCore::PathCore(Ref<Transform> t, std::vector<Vec3> waypoints, PathOptions options)
    : m_Transform(t), m_Waypoints(std::move(waypoints)), m_Options(options) {
    // Apply divides by the resolution, so it must be at least 1.
    m_Options.resolution = std::max(1, m_Options.resolution);
}

Vec3 PathCore::Control(long i) const {
    const long n = static_cast<long>(m_Points.size());
    if (m_Options.closed) {
        const long m = n - 1;  // the last point repeats the first
        // C++ keeps the sign of i in i % m, hence the added m. With 4 stored points m is 3: index
        // -1 gives point 2 and index 4 gives point 1.
        return m_Points[static_cast<std::size_t>(((i % m) + m) % m)];
    }
    // Open ends: mirror the neighbour, so the curve leaves and arrives along the end segments.
    if (i < 0) return m_Points[0] * 2.0f - m_Points[1];
    if (i >= n)
        return m_Points[static_cast<std::size_t>(n - 1)] * 2.0f - m_Points[static_cast<std::size_t>(n - 2)];
    return m_Points[static_cast<std::size_t>(i)];
}

// A uniform Catmull-Rom segment: it yields p1 at u = 0 and p2 at u = 1, so the curve passes
// through the waypoints, while p0 and p3 only shape it.
Vec3 PathCore::Point(std::size_t segment, float u) const {
    const long s = static_cast<long>(segment);
    const Vec3 p0 = Control(s - 1), p1 = Control(s), p2 = Control(s + 1), p3 = Control(s + 2);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// The derivative of Point with respect to u, so its terms must change along with those. Its length
// varies and can be zero.
Vec3 PathCore::Tangent(std::size_t segment, float u) const {
    const long s = static_cast<long>(segment);
    const Vec3 p0 = Control(s - 1), p1 = Control(s), p2 = Control(s + 1), p3 = Control(s + 2);
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * (u * u));
}

void PathCore::Begin() {
    const Transform* t = m_Transform.Get();
    const Vec3 start = !t ? Vectors::Zero : (m_Options.local ? t->LocalPosition() : t->Position());
    m_Points.clear();
    m_Points.reserve(m_Waypoints.size() + 2);
    m_Points.push_back(start);
    // Relative waypoints are offsets from the start, not from one another: start (1, 0, 0) with
    // (2, 0, 0) and (3, 0, 0) gives (3, 0, 0) and (4, 0, 0).
    for (Vec3 w : m_Waypoints) m_Points.push_back(relative ? start + w : w);
    if (m_Options.closed) m_Points.push_back(start);

    const std::size_t segments = m_Points.size() - 1;
    const int res = m_Options.resolution;
    // Two segments at resolution 10 need 21 entries. Entry 0 stays 0 and the running sum never
    // falls, which gives the sorted order that the binary search in Apply needs.
    m_Distances.assign(segments * static_cast<std::size_t>(res) + 1, 0.0f);
    Vec3 prev = m_Points[0];
    std::size_t k = 1;
    for (std::size_t s = 0; s < segments; ++s) {
        for (int j = 1; j <= res; ++j, ++k) {
            const Vec3 p = Point(s, static_cast<float>(j) / static_cast<float>(res));
            m_Distances[k] = m_Distances[k - 1] + Vector3f::Distance(prev, p);
            prev = p;
        }
    }
}

void PathCore::Apply(float x, int increments) {
    (void)increments;
    Transform* t = m_Transform.Get();
    // Must come before m_Distances.back(), which is not allowed on an empty table.
    if (!t || m_Points.size() < 2) return;
    const float total = m_Distances.back();
    const int res = m_Options.resolution;
    const std::size_t segments = m_Points.size() - 1;
    float sample = static_cast<float>(segments * static_cast<std::size_t>(res));
    if (total > 0.0f) {
        // Constant speed: find the sample interval holding this distance along the path.
        const float d = std::clamp(x, 0.0f, 1.0f) * total;
        // Finds the first entry beyond d. As entry 0 is 0 and d is not negative, `hi` is at least
        // 1. Distances 0, 1, 3 with d = 2 give hi = 2 and sample 1.5. At the full distance no
        // entry is greater, so the last sample is used.
        auto it = std::upper_bound(m_Distances.begin(), m_Distances.end(), d);
        if (it == m_Distances.end()) {
            sample = static_cast<float>(m_Distances.size() - 1);
        } else {
            const std::size_t hi = static_cast<std::size_t>(it - m_Distances.begin());
            const float d0 = m_Distances[hi - 1], d1 = m_Distances[hi];
            sample = static_cast<float>(hi - 1) + (d1 > d0 ? (d - d0) / (d1 - d0) : 0.0f);
        }
    } else {
        // A path of zero length has no distances to search, so x is spread evenly over the
        // samples.
        sample *= std::clamp(x, 0.0f, 1.0f);
    }
    // Sample 15 at resolution 10 is segment 1 with u = 0.5. Sample 20 of a two-segment path would
    // give segment 2, so it is capped to 1 and u becomes 1.
    std::size_t segment = std::min(static_cast<std::size_t>(sample / static_cast<float>(res)), segments - 1);
    const float u = std::clamp(sample / static_cast<float>(res) - static_cast<float>(segment), 0.0f, 1.0f);
    const Vec3 p = Point(segment, u);
    if (m_Options.local)
        t->SetLocalPosition(p);
    else
        t->SetPosition(p);
    if (m_Options.orientToPath) {
        const Vec3 dir = Tangent(segment, u);
        // A direction of almost no length cannot be normalised, so the transform keeps the
        // rotation it has.
        if (Vector3f::SqrMagnitude(dir) > 1e-10f) {
            const Quat q = Quaternions::LookRotation(Vector3f::Normalized(dir), Vectors::Up);
            if (m_Options.local)
                t->SetLocalRotation(q);
            else
                t->SetRotation(q);
        }
    }
}

}  // namespace engine::detail
