#pragma once
// Carries anything that travels along the track (racers, booster pads, the race gem, item boxes,
// projectiles) from tube piece to tube piece, on the engine's spline follower. The follow step
// runs every physics step: it measures the speed along the piece, keeps FollowerDistancePassed
// (metres from the start of the starting piece along the chain, which orders the standings) and
// hands the follower to the next piece at the end of each one, carrying over what it overshot.
//
// The racer side is reached through IPathFollowerRider, which the racer's controller implements;
// pads, gems and boxes ride without one.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "race/track/ILevelGenerator.hpp"

class TubeSceneController;

// What the follower calls back on the racer it carries.
class IPathFollowerRider {
public:
    virtual ~IPathFollowerRider() = default;
    // The racer switches between its normal and its 360-degree update.
    virtual void checkFollowing360Tube(bool is360) = 0;
    // The racer left a cut tube: it jumps over the gap.
    virtual void JumpFromCutTube() = 0;
    virtual void NearestPositionFound() = 0;
    virtual void NearestPositionNotFound() = 0;
    // Where the racer's body is, for the nearest-point search.
    virtual engine::Vec3 RiderBodyPosition() const = 0;
};

class PathFollower : public engine::Component {
public:
    using FollowerUpdateCallback = std::function<void()>;
    using ReachedLastTubeEndCallback = std::function<void()>;

    PathFollower() = default;
    PathFollower(const PathFollower& other);

    // The racer this follower carries (a component implementing IPathFollowerRider), or none.
    engine::Ref<engine::Component> charController;
    engine::Ref<engine::SplineFollower> splineFollower;
    int CurrentSplineIndex = 0;
    float FollowerDistancePassed = 0;
    float TotalPassedTubesLength = 0;
    engine::Vec3 startPos{0, 0, 0};
    bool isFollowing360Tube = false;
    float TotalDistanceBeforeCurrentSpline = 0;
    FollowerUpdateCallback followerUpdateCallback;
    float currentSpeed = 0;
    float prevDist = 0;
    float currentL = 0;
    float prevPercent = 0;
    int prevSplineIndex = -1;
    std::vector<engine::Ref<TubeSceneController>> AlreadyPassedTubeScenes;
    ReachedLastTubeEndCallback reachedLastTubeEndCallback;
    float deltaPosToMove = 0.5f;  // sampling step of the nearest-point search, metres
    engine::Ref<engine::Spline> findNearestStartComputer;
    float findNearestStartPercent = 0;
    int findNearestStartSplineIndex = 0;

    void InitFollower(int index);
    // Place the follower `offset` metres from the start of the track; false past the track's end.
    bool SetFollowOffsetDistance(float offset);
    void StartFollow();
    void StopFollow();
    void PauseFollow() { m_IsFollowing = false; }
    void SetSpeed(float speed);
    // After a landing: find where on the track the racer's body now is.
    void FindNearest();
    // One follow step (every physics step while following).
    void Follow();
    void Copy(const PathFollower& p);

    void SetLevelGenerator(ILevelGenerator* generator);
    void SetPathFallowListener(IPathFallowListener* listener);
    void SetFollowerUpdateCallback(FollowerUpdateCallback cb) { followerUpdateCallback = std::move(cb); }
    void SetReachedLastTubeEndCallback(ReachedLastTubeEndCallback cb) {
        reachedLastTubeEndCallback = std::move(cb);
    }

    ILevelGenerator* GetLevelGenerator() const;
    IPathFallowListener* GetPathFallowListener() const;
    bool IsFollowing() const { return m_IsFollowing; }
    float CurrentSplineLength() const { return m_CurrentSplineLength; }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    IPathFollowerRider* Rider() const;
    engine::SplineFollower* Toolkit();
    void TakeGeneratorFromLevelManager();
    void CharReachedSplineEnd();
    void CheckFollowing360Tube(const TubeSceneController* tube, bool flag);
    void TakePiece(const TubeSceneController& tube);
    bool AlreadyPassed(const TubeSceneController* tube) const;
    // Pieces before `index` counted as passed, and their summed length.
    void CountPiecesBefore(int index);

    float m_CurrentSplineLength = 0;
    bool m_IsFollowing = false;
    bool m_StartPosRecorded = false;
    // Components implementing the two interfaces; weak, as the generator may go first.
    engine::Ref<engine::Component> m_LevelGenerator;
    engine::Ref<engine::Component> m_PathFallowListener;
    // The generator's interface, for the object m_LevelGenerator last named.
    mutable engine::Component* m_LevelGeneratorSeen = nullptr;
    mutable ILevelGenerator* m_LevelGeneratorInterface = nullptr;
};
