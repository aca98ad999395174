#pragma once
// The interfaces of a track generator, its booster settings and its follower registry. Every
// part of the race asks LevelManager for the active ones instead of holding a generator.
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/TubeSceneController.hpp"

namespace engine {
class Transform;
}
class PathFollower;

// The booster acceleration profile a racer reads when it boosts.
struct LevelSetting {
    engine::AnimationCurve AccelerationCurve;
    float MaxAcceleration = 20;
    float AccelerationDuration = 3;
};

enum class LevelMode { Normal = 0, DodgeWall = 1, KingOfTheTrack = 2 };

class ILevelGenerator {
public:
    virtual ~ILevelGenerator() = default;
    // Placed pieces in track order: 0 the starting piece, last the finish piece. Weak handles:
    // a piece destroyed behind the generator's back reads empty instead of dangling.
    virtual std::vector<engine::Ref<TubeSceneController>>& Tubes() = 0;
    // Template indices of the current layout's middle pieces.
    virtual std::vector<int>& CurrentScene() = 0;
    virtual float SpawnedSceneLength() const = 0;
    virtual void OnRaceStart(int raceNum) = 0;
    virtual void Generate() = 0;
    virtual void Clear() = 0;
    virtual engine::Transform& GetTransform() const = 0;
    virtual TubeSceneController* StartingTube() const = 0;
    virtual TubeSceneController* FinishTube() const = 0;
    // The placed pieces as one line in metres (see TrackQuery.hpp); filled as pieces are placed.
    virtual const TrackQuery& Track() const = 0;
};

class ILevelSettingProvider {
public:
    virtual ~ILevelSettingProvider() = default;
    virtual LevelSetting GetSetting() const = 0;
};

class IPathFallowListener {
public:
    virtual ~IPathFallowListener() = default;
    virtual void AddFollower(PathFollower* follower) = 0;
    virtual void RemoveFollower(PathFollower* follower) = 0;
};
