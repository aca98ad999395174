/*
 * Places an object on a spline and moves it along by distance. The setters that change the spline,
 * direction, percent or offset store the value and then call ApplyMotion, which reads the curve
 * through CurrentSample and writes the transform. LateUpdate takes the same route after advancing
 * m_Percent by speed and frame time, and it alone invokes endReached. m_EndArmed links the two
 * paths: setters arm it, and the step that reports an end disarms it.
 */
#include "engine/spline/SplineFollower.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

// m_EndArmed and m_WarnedNoSpline are left out as well as the event, so a copy starts armed and
// may warn once itself. A new setting must be added to this list by hand or copies will lose it.
SplineFollower::SplineFollower(const SplineFollower& other)
    : Component(other),
      m_Spline(other.m_Spline),
      m_Direction(other.m_Direction),
      m_Speed(other.m_Speed),
      m_Follow(other.m_Follow),
      m_Percent(other.m_Percent),
      m_ApplyRotation(other.m_ApplyRotation),
      m_MotionOffset(other.m_MotionOffset) {}

void SplineFollower::VisitRefs(RefVisitor& visit) {
    visit("m_Spline", m_Spline);
}

void SplineFollower::SetSpline(Ref<Spline> spline) {
    m_Spline = spline;
    // The percent is kept, so a Forward follower resting at 1 on the old spline reports the end
    // again at its next step on the new one.
    m_EndArmed = true;
    m_WarnedNoSpline = false;
    ApplyMotion();
}

void SplineFollower::SetDirection(SplineDirection direction) {
    // A cast can put any integer in the enum, and DirectionSign hands that integer straight to
    // Travel, so only 1 and -1 may be stored.
    if (direction != SplineDirection::Forward && direction != SplineDirection::Backward) {
        Log::Warning("SplineFollower {}: direction {} is neither forward nor backward, going forward",
                     IsAlive() ? Name() : std::string("(unattached)"), static_cast<int>(direction));
        direction = SplineDirection::Forward;
    }
    m_Direction = direction;
    m_EndArmed = true;
    ApplyMotion();
}

void SplineFollower::SetSpeed(float metresPerSecond) {
    // A NaN speed would pass through the travelled distance into Travel, so the last good speed
    // stays in force.
    if (!std::isfinite(metresPerSecond)) {
        Log::Warning("SplineFollower {}: speed is not finite, kept {}", IsAlive() ? Name() : std::string("(unattached)"),
                     m_Speed);
        return;
    }
    m_Speed = metresPerSecond;
}

void SplineFollower::SetPercent(float percent) {
    if (!std::isfinite(percent)) {
        Log::Warning("SplineFollower {}: percent is not finite, kept {}",
                     IsAlive() ? Name() : std::string("(unattached)"), m_Percent);
        return;
    }
    m_Percent = percent <= 0.0f ? 0.0f : (percent >= 1.0f ? 1.0f : percent);
    m_EndArmed = true;
    ApplyMotion();
}

float SplineFollower::Distance() const {
    const Spline* s = m_Spline.Get();
    return s ? s->DistanceFromPercent(m_Percent) : 0.0f;
}

void SplineFollower::SetDistance(float metres) {
    const Spline* s = m_Spline.Get();
    // Metres become a percent only through a spline's length: 25 m on a 100 m spline is 0.25.
    // Without a spline the percent stays as it was.
    if (!s) {
        Log::Warning("SplineFollower {}: no spline to set a distance on", IsAlive() ? Name() : std::string("(unattached)"));
        return;
    }
    SetPercent(s->PercentFromDistance(metres));
}

void SplineFollower::SetMotionOffset(Vec3 offset) {
    m_MotionOffset = offset;
    ApplyMotion();
}

bool SplineFollower::CurrentSample(SplineSample& out) const {
    const Spline* s = m_Spline.Get();
    if (!s || s->SegmentCount() == 0) return false;
    s->Evaluate(m_Percent, out);
    // Only the direction is negated; up stays perpendicular to it, so the frame remains valid for
    // Rotation.
    if (m_Direction == SplineDirection::Backward) out.direction = -out.direction;
    return true;
}

void SplineFollower::ApplyMotion() {
    // Setters may run before the component is attached. The value is then stored and nothing is
    // placed, as there is no transform to write.
    if (!IsAlive()) return;
    SplineSample sample;
    if (!CurrentSample(sample)) return;
    const Vec3 position = sample.position + sample.Right() * m_MotionOffset.x + sample.up * m_MotionOffset.y +
                          sample.direction * m_MotionOffset.z;
    Transform& t = GetTransform();
    if (m_ApplyRotation)
        t.SetPositionAndRotation(position, sample.Rotation());
    else
        t.SetPosition(position);
}

bool SplineFollower::AtTravelEnd() const {
    return m_Direction == SplineDirection::Forward ? m_Percent >= 1.0f : m_Percent <= 0.0f;
}

void SplineFollower::LateUpdate() {
    if (!m_Follow) return;
    const Spline* s = m_Spline.Get();
    if (!s || s->SegmentCount() == 0) {
        // Warns once rather than every frame; SetSpline clears the flag.
        if (!m_WarnedNoSpline) {
            m_WarnedNoSpline = true;
            Log::Warning("SplineFollower {}: has no spline with two or more points to follow", Name());
        }
        return;
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    // At 10 metres per second and a 0.02 s frame this covers 0.2 m, which is 0.002 of a 100 m
    // spline.
    m_Percent = s->Travel(m_Percent, m_Speed * dt, DirectionSign());
    ApplyMotion();
    if (!AtTravelEnd()) {
        m_EndArmed = true;
        return;
    }
    if (!m_EndArmed) return;
    // Disarmed before the handlers run: a handler that calls SetPercent, say to start a new lap,
    // arms the flag again, and clearing it afterwards would undo that.
    m_EndArmed = false;
    endReached.Invoke(m_Percent);
}

}  // namespace engine
