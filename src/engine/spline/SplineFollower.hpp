#pragma once
// Moves its object along a Spline by distance: speed in metres per second of scaled game time,
// travelling towards percent 1 (Forward) or percent 0 (Backward). Movement happens in LateUpdate,
// after every Update, so code that sets the speed or the percent during the frame sees the
// object placed by the end of it; setting the percent (or the spline) places the object at once.
//
// The percent is always in [0, 1] and lands on exactly 0 or 1 at the ends, where the follower
// stops. endReached fires once when a movement step arrives at the end it travels towards (1
// going forward, 0 going backward), with that end as argument. It fires again only after the
// follower has been sent elsewhere: SetPercent, SetSpline or SetDirection re-arm it.
//
// The object faces its direction of travel (a Backward follower looks towards percent 0), with
// the spline's up. The motion offset is added in that frame: x to the right, y up, z forward.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Math.hpp"
#include "engine/spline/Spline.hpp"

namespace engine {

enum class SplineDirection { Forward = 1, Backward = -1 };

class SplineFollower : public Component {
public:
    SplineFollower() = default;
    // A copy (Instantiate) keeps the settings but none of the template's endReached handlers.
    SplineFollower(const SplineFollower& other);

    Ref<Spline> GetSpline() const { return m_Spline; }
    // Keeps the current percent and places the object on the new spline.
    void SetSpline(Ref<Spline> spline);

    SplineDirection Direction() const { return m_Direction; }
    void SetDirection(SplineDirection direction);
    // +1 or -1, as the travel direction of Spline::Travel.
    int DirectionSign() const { return static_cast<int>(m_Direction); }

    // Metres per second; a negative speed moves against the direction (and never reaches its end).
    float Speed() const { return m_Speed; }
    void SetSpeed(float metresPerSecond);

    // Whether LateUpdate moves the follower.
    bool IsFollowing() const { return m_Follow; }
    void SetFollow(bool follow) { m_Follow = follow; }

    float Percent() const { return m_Percent; }
    // Clamped to [0, 1]; places the object at once.
    void SetPercent(float percent);
    // Metres from the spline's percent 0.
    float Distance() const;
    void SetDistance(float metres);

    // Whether the rotation follows the spline as well as the position.
    bool AppliesRotation() const { return m_ApplyRotation; }
    void SetApplyRotation(bool apply) { m_ApplyRotation = apply; }
    Vec3 MotionOffset() const { return m_MotionOffset; }
    void SetMotionOffset(Vec3 offset);

    // Where the follower is on its spline now (world space, facing its travel direction, without
    // the motion offset). False when it has no usable spline.
    bool CurrentSample(SplineSample& out) const;

    // Place the object at the current percent now.
    void ApplyMotion();

    // Argument: the end reached, 0 or 1.
    Event<float> endReached;

    void VisitRefs(RefVisitor& visit) override;
protected:
    void LateUpdate() override;

private:
    bool AtTravelEnd() const;

    Ref<Spline> m_Spline;
    SplineDirection m_Direction = SplineDirection::Forward;
    float m_Speed = 0;
    bool m_Follow = true;
    float m_Percent = 0;
    bool m_ApplyRotation = true;
    Vec3 m_MotionOffset{0, 0, 0};
    bool m_EndArmed = true;
    bool m_WarnedNoSpline = false;
};

}  // namespace engine
