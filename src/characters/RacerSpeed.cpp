/*
 * Keeps one racer's speed terms and hands their total to its track follower. A setter checks that
 * its value is finite, stores it and calls Push, which sends a fresh Total through RideAt to the
 * follower. SetWaterFromRoll stores without pushing, and SetSharkMode pushes only on a change.
 */
#include "characters/RacerSpeed.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "race/track/PathFollower.hpp"

namespace {
float SharkBaseSpeed() {
    // Read again for every total taken in shark mode; without a loader the default-built config
    // supplies the factor.
    if (ABTestLoader* loader = ABTestLoader::Instance()) return loader->generalConfig.SharkBaseSpeed;
    return GeneralConfig{}.SharkBaseSpeed;
}
}  // namespace

RacerSpeed::RacerSpeed(const RacerSpeed& other, const engine::Component& owner,
                       const engine::Ref<PathFollower>& follower)
    : m_Owner(&owner),
      m_Follower(&follower),
      m_Follow(other.m_Follow),
      m_Multiplier(other.m_Multiplier),
      m_MinWater(other.m_MinWater),
      m_MaxWater(other.m_MaxWater) {}

float RacerSpeed::Total() const {
    const float sum = m_Follow + m_Default + m_Water + m_Race + m_Interaction + m_Difficulty;
    // The floor guards only the sum: terms of 10 and -8 give 2, lifted to 5, and a multiplier of
    // 0.5 then yields 2.5.
    float total = std::max(5.0f, sum);
    if (m_Shark) total *= SharkBaseSpeed();
    return total * m_Multiplier;
}

bool RacerSpeed::Refuse(float value, const char* what) const {
    if (std::isfinite(value)) return false;
    engine::Log::Error("Racer {}: {} is not a number ({}); ignored", m_Owner->Name(), what, value);
    return true;
}

void RacerSpeed::Push() { RideAt(Total()); }

void RacerSpeed::RideAt(float total) {
    // Finite terms can still overflow when added or multiplied, so the total is checked again
    // here.
    if (Refuse(total, "copied speed")) return;
    if (PathFollower* f = m_Follower->Get()) f->SetSpeed(total);
}

void RacerSpeed::SetFollowSpeed(float s) {
    if (Refuse(s, "ride speed")) return;
    m_Follow = s;
    Push();
}

void RacerSpeed::SetDefaultSpeed(float s) {
    if (Refuse(s, "default speed")) return;
    m_Default = s;
    // A new default speed also ends any boost or brake in progress.
    m_Interaction = 0;
    Push();
}

void RacerSpeed::SetRaceSpeed(float s) {
    if (Refuse(s, "race speed")) return;
    m_Race = s;
    Push();
}

void RacerSpeed::SetInteractionSpeed(float s) {
    if (Refuse(s, "speed")) return;
    m_Interaction = s;
    Push();
}

void RacerSpeed::SetDifficultySpeed(float s) {
    if (Refuse(s, "difficulty speed")) return;
    m_Difficulty = s;
    Push();
}

void RacerSpeed::SetMultiplier(float m) {
    if (Refuse(m, "speed multiplier")) return;
    m_Multiplier = m;
    Push();
}

void RacerSpeed::SetSharkMode(bool on) {
    if (on == m_Shark) return;
    m_Shark = on;
    Push();
}

void RacerSpeed::SetWaterFromRoll(float nearBottom) {
    if (Refuse(nearBottom, "roll")) return;
    // With the range -2 and 7, nearBottom 1 gives 5, 0 gives -2 and -0.5 gives -5.5.
    m_Water = m_MinWater + m_MaxWater * nearBottom;
}

void RacerSpeed::ResetForRace() {
    m_Multiplier = 1;
    m_Race = 0;
    m_Interaction = 0;
    m_Water = 0;
    m_Difficulty = 0;
    Push();
}
