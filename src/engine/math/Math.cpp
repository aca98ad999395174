#include "engine/math/Math.hpp"

#include "engine/math/EulerReads.hpp"
#include "engine/math/Perpendicular.hpp"

#include <algorithm>
#include <cmath>

// Where glm has the same operation the helpers forward to it and keep only the game's rules for
// degenerate input (a zero vector, opposite directions, a zero quaternion) in front of it.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/projection.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector3f::AnyPerpendicular;

namespace Mathf {

float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

int Clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return glm::mix(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
    return glm::mix(a, b, t);
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Critically damped spring, integrated with the usual polynomial approximation of exp(-x).
// The change is limited to maxSpeed * smoothTime so a far target does not yank the value, and a
// step that would cross the target lands on it with zero velocity instead of oscillating.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;  // (output - originalTarget) / deltaTime, without the 0/0 of a zero step
    }
    return output;
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// nearbyint follows the current rounding mode, which is round-half-to-even unless someone
// changed it; std::round would send halves away from zero.
int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
float Round(float v) {
    return std::nearbyint(v);
}
int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

}  // namespace Mathf

namespace Vector3f {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
constexpr float kAngleEpsilon = 1e-15f;
}  // namespace

float SqrMagnitude(Vec3 v) {
    return glm::dot(v, v);
}
float Magnitude(Vec3 v) {
    return glm::length(v);
}

Vec3 Normalized(Vec3 v) {
    const float m = Magnitude(v);
    if (m > kNormalizeEpsilon) return v / m;
    return Vec3(0.0f);
}

float Distance(Vec3 a, Vec3 b) {
    return glm::distance(a, b);
}
float Dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return glm::mix(a, b, t);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 delta = target - current;
    const float sqrDist = SqrMagnitude(delta);
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

// The same spring as Mathf::SmoothDamp, with the change limited by length and the overshoot
// test done along the direction to the target.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 originalTarget = target;
    const Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = target + (change + temp) * decay;
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = Vec3(0.0f);
    }
    return output;
}

Vec3 Project(Vec3 v, Vec3 onNormal) {
    if (SqrMagnitude(onNormal) < Mathf::Epsilon) return Vec3(0.0f);
    return glm::proj(v, onNormal);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - Project(v, planeNormal);
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    const float sqr = SqrMagnitude(v);
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

float Angle(Vec3 from, Vec3 to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < kAngleEpsilon) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Spherical in direction, linear in length: a turning velocity keeps its speed profile.
Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    t = Mathf::Clamp01(t);
    const float lenA = Magnitude(a), lenB = Magnitude(b);
    if (lenA < kNormalizeEpsilon || lenB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    const Vec3 dirA = a / lenA, dirB = b / lenB;
    const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float length = Mathf::LerpUnclamped(lenA, lenB, t);
    if (cosine > 0.9995f) return Normalized(LerpUnclamped(dirA, dirB, t)) * length;
    const float theta = std::acos(cosine) * t;
    Vec3 side = dirB - dirA * cosine;
    side = SqrMagnitude(side) < 1e-8f ? AnyPerpendicular(dirA) : Normalized(side);
    return (dirA * std::cos(theta) + side * std::sin(theta)) * length;
}

Vec3 AnyPerpendicular(Vec3 n) {
    const Vec3 other = std::fabs(n.x) < 0.9f * Magnitude(n) ? Vectors::Right : Vectors::Up;
    return Normalized(Cross(n, other));
}

}  // namespace Vector3f

namespace Quaternions {

namespace {

Quat AxisQuat(float degrees, float ax, float ay, float az) {
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return Quat(std::cos(half), ax * s, ay * s, az * s);
}

float WrapDegrees(float d) {
    // fmod leaves a value under a full turn exactly as it is: the angles read back from a
    // rotation all are, and fmod is dear enough to show in every racer's step.
    if (!(d > -360.0f && d < 360.0f)) d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;  // -tiny + 360 rounds to 360
    return d;
}

}  // namespace

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {  // the short way round
        b = -b;
        cosine = -cosine;
    }
    float wa, wb;
    if (cosine > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(cosine);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize(
        Quat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

Quat Euler(float x, float y, float z) {
    return AxisQuat(y, 0, 1, 0) * AxisQuat(x, 1, 0, 0) * AxisQuat(z, 0, 0, 1);
}

Quat Euler(Vec3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

// With R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] / R[2][2] = tan y, R[1][0] / R[1][1] = tan z
// (row, column). At x = +-90 degrees y and z turn about the same axis; z is then taken as 0.
// The single-angle forms share the matrix and the branch, so each gives ToEuler's own float.
namespace {
struct EulerBasis {
    glm::mat3 m;  // m[column][row]
    float sinX;
    bool gimbal;  // x at +-90 degrees
};
inline EulerBasis BasisOf(Quat q) {
    EulerBasis b{glm::mat3_cast(Normalize(q)), 0.0f, false};
    b.sinX = Mathf::Clamp(-b.m[2][1], -1.0f, 1.0f);
    b.gimbal = !(std::fabs(b.sinX) < 0.99999f);
    return b;
}
inline float PitchOf(const EulerBasis& b) {
    if (!b.gimbal) return std::asin(b.sinX);
    return b.sinX > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
}
inline float YawOf(const EulerBasis& b) {
    return b.gimbal ? std::atan2(-b.m[0][2], b.m[0][0]) : std::atan2(b.m[2][0], b.m[2][2]);
}
inline float RollOf(const EulerBasis& b) {
    return b.gimbal ? 0.0f : std::atan2(b.m[0][1], b.m[1][1]);
}
}  // namespace

Vec3 ToEuler(Quat q) {
    const EulerBasis b = BasisOf(q);
    return Vec3(WrapDegrees(PitchOf(b) * Mathf::Rad2Deg), WrapDegrees(YawOf(b) * Mathf::Rad2Deg),
                WrapDegrees(RollOf(b) * Mathf::Rad2Deg));
}

Vec2 ToEulerXY(Quat q) {
    const EulerBasis b = BasisOf(q);
    return Vec2(WrapDegrees(PitchOf(b) * Mathf::Rad2Deg), WrapDegrees(YawOf(b) * Mathf::Rad2Deg));
}

float ToEulerZ(Quat q) {
    return WrapDegrees(RollOf(BasisOf(q)) * Mathf::Rad2Deg);
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = Vector3f::Normalized(axis);
    if (Vector3f::SqrMagnitude(n) == 0.0f) return Identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = Vector3f::Normalized(forward);
    if (Vector3f::SqrMagnitude(z) == 0.0f) return Identity;
    // With forward along up (or no up at all) there is no plane to keep up in: take the
    // shortest turn from +z instead.
    const Vec3 upDir = Vector3f::Normalized(up);
    if (Vector3f::SqrMagnitude(Vector3f::Cross(upDir, z)) < 1e-9f) return FromToRotation(Vectors::Forward, z);
    return Normalize(glm::quatLookAtLH(z, upDir));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = Vector3f::Normalized(from), b = Vector3f::Normalized(to);
    if (Vector3f::SqrMagnitude(a) == 0.0f || Vector3f::SqrMagnitude(b) == 0.0f) return Identity;
    const float cosine = Vector3f::Dot(a, b);
    if (cosine >= 1.0f - 1e-6f) return Identity;
    if (cosine <= -1.0f + 1e-6f) {  // opposite: half a turn about any perpendicular axis
        const Vec3 axis = AnyPerpendicular(a);
        return Quat(0.0f, axis.x, axis.y, axis.z);
    }
    return Normalize(glm::rotation(a, b));
}

Quat Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Lerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = -b;
    return Normalize(Quat((1.0f - t) * a.w + t * b.w, (1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y,
                          (1.0f - t) * a.z + t * b.z));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

// Poses are unit quaternions, whose squared length and length are almost always exactly one in
// floats: dividing by that one gives the very same numbers, so the divisions are skipped there.
Quat Inverse(Quat q) {
    const float d = Dot(q, q);
    if (d < 1e-20f) return Identity;
    if (d == 1.0f) return glm::conjugate(q);
    return glm::conjugate(q) / d;
}

Quat Normalize(Quat q) {
    const float n = std::sqrt(Dot(q, q));
    if (n < 1e-6f) return Identity;
    if (n == 1.0f) return q;
    return Quat(q.w / n, q.x / n, q.y / n, q.z / n);
}

float Angle(Quat a, Quat b) {
    const float cosine = std::min(std::fabs(Dot(a, b)), 1.0f);
    if (cosine > 1.0f - 1e-6f) return 0.0f;
    return std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

float Dot(Quat a, Quat b) {
    return glm::dot(a, b);
}

}  // namespace Quaternions

}  // namespace engine
