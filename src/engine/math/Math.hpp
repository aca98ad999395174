#pragma once
// Game maths with the conventions the game was designed under: left-handed, y up, z forward,
// angles in degrees at the API. Euler angles apply z, then x, then y (R = Ry * Rx * Rz) and read
// back in [0, 360). All arithmetic is single precision. glm supplies the vector types; these are
// the helpers the game's code calls by the names it was written with.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // glm stores (w, x, y, z); construct with Quat(w, x, y, z)
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Vectors {
inline constexpr Vec3 Zero{0, 0, 0};
inline constexpr Vec3 One{1, 1, 1};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Down{0, -1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Back{0, 0, -1};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Left{-1, 0, 0};
}  // namespace Vectors

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.401298e-45f;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);          // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);   // 0 when a == b
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);  // shortest signed difference in [-180, 180]
float Repeat(float t, float length);
float PingPong(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
bool Approximately(float a, float b);
float Sign(float v);                            // 1 for v >= 0, -1 otherwise
int RoundToInt(float v);                        // halves to even
float Round(float v);                           // halves to even
int FloorToInt(float v);
int CeilToInt(float v);
}  // namespace Mathf

namespace Vector3f {
float Magnitude(Vec3 v);
float SqrMagnitude(Vec3 v);
Vec3 Normalized(Vec3 v);                        // zero for lengths below 1e-5
float Distance(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vec3 Project(Vec3 v, Vec3 onNormal);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
float Angle(Vec3 from, Vec3 to);                // degrees; 0 when either length is tiny
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 Slerp(Vec3 a, Vec3 b, float t);
}  // namespace Vector3f

namespace Quaternions {
inline const Quat Identity{1, 0, 0, 0};
Quat Euler(Vec3 degrees);                       // z, then x, then y
Quat Euler(float x, float y, float z);
Vec3 ToEuler(Quat q);                           // each in [0, 360)
Quat AngleAxis(float degrees, Vec3 axis);
Quat LookRotation(Vec3 forward, Vec3 up = Vectors::Up);  // identity for a zero forward
Quat FromToRotation(Vec3 from, Vec3 to);
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);  // t may leave [0, 1] (overshooting eases)
Quat Lerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
Quat Inverse(Quat q);
Quat Normalize(Quat q);                         // identity when degenerate
float Angle(Quat a, Quat b);
float Dot(Quat a, Quat b);
// Inline: every world pose read and placed walks its parent chain through this.
inline Vec3 Rotate(Quat q, Vec3 v) { return q * v; }
}  // namespace Quaternions

}  // namespace engine
