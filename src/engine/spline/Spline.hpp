#pragma once
// A smooth curve through control points: the centre line of a tube piece, the path of anything
// that rides along the track. Also usable as a plain object (not attached to a GameObject) for
// maths, e.g. to build a tube mesh.
//
// Curve: centripetal Catmull-Rom (alpha = 0.5) through every control point, so the curve passes
// exactly through each point and never forms cusps or loops inside a segment when points are
// unevenly spaced. An open spline's end tangents come from mirrored phantom points (the first
// and last segments leave their end point heading straight at their neighbour). A closed
// spline (three points or more) adds the segment from the last point back to the first.
//
// Percent is the fraction of arc length: percent p lies p * Length() metres from point 0. The
// game measures progress along the track in metres and converts with the piece length, so a
// percent that was uniform in the curve parameter would make racers speed up and slow down on
// unevenly spaced points. The arc-length table holds SamplesPerSegment() samples per segment;
// between samples the distance is modelled from the curve's speed at both samples.
//
// Up: by default each control point carries an up vector (world up unless the game sets one);
// the up between points is blended from the two ends and made perpendicular to the direction.
// In RotationMinimising mode the up is carried along the curve with as little twist as
// possible, starting from point 0's up (a closed loop may not meet itself without a twist).
//
// Space: control points are world positions by default. In Local space they are relative to the
// owning object's transform and follow it; the world shape is recomputed by Rebuild(), when
// the spline wakes (so a fresh copy of a template starts where it was placed) and, while the
// spline is enabled, in Update() whenever the transform has moved. A disabled spline
// keeps the shape it had (evaluation never depends on the enabled flag).
//
// Every edit rebuilds at once. Evaluation, length, distance and nearest-point queries never
// allocate.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

// One evaluated point of a spline, in world space.
struct SplineSample {
    Vec3 position{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit tangent, towards increasing percent
    Vec3 up{0, 1, 0};         // unit, perpendicular to direction
    float percent = 0;

    Vec3 Right() const;
    // Looks along direction with up as its up axis.
    Quat Rotation() const;
};

enum class SplineSpace { World, Local };
enum class SplineUpMode { PerPoint, RotationMinimising };

class Spline : public Component {
public:
    static constexpr int kDefaultSamplesPerSegment = 20;
    static constexpr int kMaxSamplesPerSegment = 1000;

    Spline() = default;
    explicit Spline(std::span<const Vec3> points, bool closed = false);

    // ---- control points (in the spline's space) ----
    std::size_t PointCount() const { return m_Points.size(); }
    std::span<const Vec3> Points() const { return m_Points; }
    Vec3 GetPoint(std::size_t index) const;
    // The point where the curve passes, in world space.
    Vec3 GetPointWorld(std::size_t index) const;
    void SetPoints(std::span<const Vec3> points);
    void SetPoint(std::size_t index, Vec3 position);
    void AddPoint(Vec3 position);
    void InsertPoint(std::size_t index, Vec3 position);
    void RemovePoint(std::size_t index);
    void ClearPoints();
    // Per-point up (in the spline's space); new points get world up.
    Vec3 GetPointUp(std::size_t index) const;
    void SetPointUp(std::size_t index, Vec3 up);

    // ---- settings ----
    bool IsClosed() const { return m_Closed; }
    void SetClosed(bool closed);
    SplineSpace Space() const { return m_Space; }
    void SetSpace(SplineSpace space);
    SplineUpMode UpMode() const { return m_UpMode; }
    void SetUpMode(SplineUpMode mode);
    int SamplesPerSegment() const { return m_SamplesPerSegment; }
    void SetSamplesPerSegment(int samples);
    // Precision p in [0, 1) means round(1 / (1 - p)) samples per segment: 0.9 is 10, 0.98 is 50.
    float Precision() const;
    void SetPrecision(float precision);

    // Recompute the world shape and the arc-length table now (edits already do this; call it after
    // moving the object of a Local-space spline to see the new shape in the same frame).
    void Rebuild();

    // ---- measures ----
    float Length() const { return m_Length; }
    std::size_t SegmentCount() const { return m_Segments.size(); }
    float DistanceFromPercent(float percent) const;   // percent clamped to [0, 1]
    float PercentFromDistance(float distance) const;  // clamped to [0, 1]
    // Percent reached after travelling `distance` metres from `fromPercent` along increasing
    // percent (direction > 0) or decreasing percent (direction < 0). Clamped to exactly 0 or 1.
    float Travel(float fromPercent, float distance, int direction = 1) const;
    // Percent at which the curve passes through control point `index`.
    float PercentAtPoint(std::size_t index) const;

    // ---- evaluation (world space) ----
    void Evaluate(float percent, SplineSample& out) const;
    SplineSample Evaluate(float percent) const;
    Vec3 EvaluatePosition(float percent) const;
    Vec3 EvaluateDirection(float percent) const;
    Vec3 EvaluateUp(float percent) const;
    Quat EvaluateRotation(float percent) const;

    // Percent of the point of the curve nearest to a world position.
    float NearestPercent(Vec3 worldPoint) const;

protected:
    void Awake() override;
    void Update() override;

private:
    // Cubic of one segment, u in [0, 1]: ((a u + b) u + c) u + d.
    struct Segment {
        Vec3 a, b, c, d;
    };

    void RebuildSegments();
    void RebuildTable();
    bool Attached() const;
    Mat4 CurrentMatrix() const;
    // Global curve parameter g in [0, SegmentCount()] (segment index + local u) at a distance.
    float ParameterAtDistance(float distance) const;
    void EvaluateParameter(float g, Vec3& position, Vec3& derivative) const;
    Vec3 PositionAtParameter(float g) const;
    void WarnUnusable() const;

    std::vector<Vec3> m_Points;
    std::vector<Vec3> m_PointUps;
    bool m_Closed = false;
    SplineSpace m_Space = SplineSpace::World;
    SplineUpMode m_UpMode = SplineUpMode::PerPoint;
    int m_SamplesPerSegment = kDefaultSamplesPerSegment;

    // Built state, world space.
    Mat4 m_BuiltMatrix{1.0f};
    // The transform and its version the built shape was checked against: while neither moved the
    // shape is current, so a spline that stays put costs no matrix compare per frame. (A replaced
    // transform starts its versions again, hence the pointer.)
    const Transform* m_BuiltTransform = nullptr;
    std::uint32_t m_BuiltVersion = 0;
    std::vector<Vec3> m_WorldPoints;
    std::vector<Vec3> m_WorldUps;
    std::vector<Segment> m_Segments;
    std::vector<float> m_SampleDistance;  // cumulative, SegmentCount() * samples + 1 entries
    std::vector<Vec3> m_SamplePosition;
    std::vector<Vec3> m_SampleUp;
    // |d position / d parameter| leaving each sample, and arriving at it: they differ at control
    // points, where one segment's cubic ends and the next one's begins.
    std::vector<float> m_SampleSpeed;
    std::vector<float> m_SampleSpeedIn;
    float m_Length = 0;
    mutable bool m_WarnedUnusable = false;
};

}  // namespace engine
