#pragma once
// One tube piece of the track: its centre line, its mesh and the flags the generator and the
// racers read. Pieces are templates; the generator copies one, measures it (Init), and attaches
// it to the exit of the piece before it (SetPosition).
//
// Forward pieces are ridden from percent 0 to 1, backward pieces from 1 to 0. A backward piece
// may take its exit point from a connector object instead of its spline's point 0: that is how a
// cut tube leaves a gap between its end and the next piece.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/SplineFollower.hpp"

enum class TubeType {
    None = 0,
    Forward = 1,
    Left45 = 2,
    Right45 = 3,
    Left90 = 4,
    Right90 = 5,
    SnakeLeft = 6,
    SnakeRight = 7,
    Down = 8,
    DownLeft45 = 9,
    DownRight45 = 10,
    DownLeft90 = 11,
    DownRight90 = 12,
    DownSnakeLeft = 13,
    DownSnakeRight = 14
};

class TubeSceneController : public engine::Component {
public:
    static constexpr engine::Vec3 kStartPosition{0, 0, -5.78f};

    engine::Ref<engine::Spline> splineComputer;
    engine::SplineDirection followDirection = engine::SplineDirection::Forward;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    bool ObstaclesAvailable = true;
    bool useConnector = false;
    engine::Ref<engine::Transform> connectorTransform;
    bool fixedMaterial = false;
    bool isBooster = false;
    bool isBrake = false;
    TubeType Type = TubeType::None;
    bool isFirstScene = false;
    bool isFinishScene = false;
    int TubeSceneIndex = -1;
    bool is360Tube = false;
    bool isCutTube = false;
    bool isCutTubeEnd = false;
    float m_Length = 0;
    // Radius of the piece's tube, metres: what riders keep inside and what the track query hands
    // out. The content sets it with the mesh.
    float tubeRadius = 2.5f;
    // Angle of wall around the piece's bottom, degrees, drawn and ridden alike: an ordinary slide
    // is an open channel, a 360-degree piece closed. A racer rolled past the rim finds no wall
    // and leaves the tube. The content sets it with the mesh.
    float drawnArcDegrees = 360;
    bool init = false;
    float targetY = 0;

    bool IsBooster() const { return isBooster; }
    bool IsBrake() const { return isBrake; }
    bool IsForward() const { return followDirection == engine::SplineDirection::Forward; }

    // Measure the piece, then hand it to the callback.
    void Init(const std::function<void(TubeSceneController&)>& callback);
    void Setup();
    // Colour the piece and attach it: index 0 at the track origin, others to previous's exit.
    void SetPosition(int index, const TubeSceneController* previous);
    void SetMaterial(std::shared_ptr<engine::Material> material, bool updateScale);
    engine::Vec3 GetLastPointPos() const;
    engine::Quat GetLastPointRotation() const;
    float GetLength() const { return m_Length; }
    // End control points in world space, by the pieces' own names: the "last" point is point 0.
    engine::Vec3 GetLastPoint() const;
    engine::Vec3 GetFirstPoint() const;
    void SetLastPoint(engine::Vec3 world);
    void SetFirstPoint(engine::Vec3 world);
    void PushDown(float distance);
    bool IsStable() const;

    // A rotation reduced to its heading (turn about world up only), as a unit quaternion.
    static engine::Quat HeadingOnly(engine::Quat q);

    void VisitRefs(engine::RefVisitor& visit) override;
};
