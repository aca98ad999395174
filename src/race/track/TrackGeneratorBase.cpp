/*
 * Supplies the booster settings as a copy and keeps the follower list, which is searched linearly
 * on each change and compared by the object behind the handle.
 */
#include "race/track/TrackGeneratorBase.hpp"

#include <algorithm>

#include "race/track/PathFollower.hpp"

LevelSetting TrackGeneratorBase::GetSetting() const {
    LevelSetting s;
    s.AccelerationCurve = AccelerationCurve;
    s.MaxAcceleration = MaxAcceleration;
    s.AccelerationDuration = AccelerationDuration;
    return s;
}

void TrackGeneratorBase::AddFollower(PathFollower* follower) {
    if (!follower) return;
    for (const auto& f : m_Followers)
        if (f.Get() == follower) return;
    m_Followers.emplace_back(follower);
}

void TrackGeneratorBase::RemoveFollower(PathFollower* follower) {
    // Handles that are empty by now go in the same pass.
    std::erase_if(m_Followers,
                  [&](const engine::Ref<PathFollower>& f) { return f.Get() == follower || f.IsEmpty(); });
}

void TrackGeneratorBase::StopFollowers() {
    std::erase_if(m_Followers, [](const engine::Ref<PathFollower>& f) { return f.IsEmpty(); });
    // Stopping does not itself unregister: live followers stay listed.
    for (const auto& f : m_Followers)
        if (PathFollower* p = f.Get()) p->StopFollow();
}
