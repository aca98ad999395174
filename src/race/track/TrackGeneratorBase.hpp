#pragma once
// What every track generator shares, the normal one and the custom modes' alike: the booster
// profile the racers read when they boost, and the followers registered with it (the racers and
// the pickups riding its track), which it stops when it clears its track.
//
// Rules kept here:
// - A follower is registered once however often it asks; a null one is ignored.
// - The list holds weak handles: a follower destroyed without leaving drops out at the next
//   removal or stop, and is never called.
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "race/track/ILevelGenerator.hpp"

class PathFollower;

class TrackGeneratorBase : public ILevelSettingProvider, public IPathFallowListener {
public:
    // ---- the booster profile (set by the content) ----
    engine::AnimationCurve AccelerationCurve;
    float MaxAcceleration = 20;
    float AccelerationDuration = 3;

    // ---- ILevelSettingProvider ----
    LevelSetting GetSetting() const override;

    // ---- IPathFallowListener ----
    void AddFollower(PathFollower* follower) override;
    void RemoveFollower(PathFollower* follower) override;
    const std::vector<engine::Ref<PathFollower>>& Followers() const { return m_Followers; }

protected:
    // Stops every registered follower (the track under them is going).
    void StopFollowers();

private:
    std::vector<engine::Ref<PathFollower>> m_Followers;
};
