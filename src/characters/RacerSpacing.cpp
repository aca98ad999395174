#include "characters/RacerSpacing.hpp"

#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "engine/core/GameObject.hpp"

using engine::Vec3;

void RacerSpacing::Clear() {
    m_Touching.clear();
    m_Roll = 0;
}

void RacerSpacing::Touched(CharController& other) {
    if (&other == m_Owner) return;
    const bool known = std::any_of(m_Touching.begin(), m_Touching.end(),
                                   [&](const engine::Ref<CharController>& r) { return r.Get() == &other; });
    if (!known) m_Touching.emplace_back(&other);
}

void RacerSpacing::Parted(const CharController* other) {
    std::erase_if(m_Touching, [&](const engine::Ref<CharController>& r) { return !r || r.Get() == other; });
}

float RacerSpacing::TakeRoll() {
    const float roll = m_Roll;
    m_Roll = 0;
    return roll;
}

float RacerSpacing::Part() {
    m_Roll = 0;
    CharController& self = *m_Owner;
    if (m_Touching.empty() || !self.ActiveCharacter || !self.charRigidController) return 0;
    engine::Transform* pivot = self.Pivot();
    if (!pivot) return 0;
    // Which way the body goes round the tube as the roll grows, at the body.
    const Vec3 e = pivot->EulerAngles();
    const Vec3 down =
        engine::Quaternions::Rotate(engine::Quaternions::Euler(e.x, e.y, e.z), -engine::Vectors::Up);
    const Vec3 turned =
        engine::Quaternions::Rotate(engine::Quaternions::Euler(e.x, e.y, e.z + 1), -engine::Vectors::Up);
    const Vec3 along = turned - down;
    const float alongLength = engine::Vector3f::Magnitude(along);
    if (alongLength < 1e-6f) return 0;
    const Vec3 roundTube = along / alongLength;
    const Vec3 own = self.TriggerCentre();
    const float ownReach = self.charRigidController->GetCharRadius();
    float push = 0;  // metres round the tube
    for (const engine::Ref<CharController>& ref : m_Touching) {
        const CharController* them = ref.Get();
        if (!them || them->characterStatus() != CharacterStatus::OnTube || !them->ActiveCharacter ||
            !them->charRigidController)
            continue;
        const Vec3 d = them->TriggerCentre() - own;
        const float reach = ownReach + them->charRigidController->GetCharRadius();
        const float apart = engine::Vector3f::Magnitude(d);
        if (apart >= reach) continue;
        // The separation round the tube that clears the two, whatever else parts them (one
        // behind the other keeps its distance along the track); each racer takes half.
        const float side = engine::Vector3f::Dot(d, roundTube);
        const float rest = apart * apart - side * side;
        const float need = std::sqrt(std::max(reach * reach - rest, 0.0f)) - std::fabs(side);
        if (need <= 0) continue;
        // Away from the other; level with each other, the racers' slots choose opposite ways.
        const float away = std::fabs(side) > 1e-3f
                               ? (side > 0 ? -1.0f : 1.0f)
                               : (self.GetGameObject().Slot() < them->GetGameObject().Slot() ? 1.0f : -1.0f);
        push += away * need * 0.5f;
    }
    if (push == 0) return 0;
    const float fromAxis = engine::Vector3f::Distance(own, pivot->Position());
    // A few degrees a step: a racer parted up the wall leaves the slide's tube volumes (they end
    // a little below the rim) in the physics step before its ray can pass the rim, as a steered
    // one does, so it is never carried on where no wall is.
    constexpr float kMostPerStep = 3.0f;
    m_Roll =
        std::clamp(push / std::max(fromAxis, 0.5f) * engine::Mathf::Rad2Deg, -kMostPerStep, kMostPerStep);
    return m_Roll;
}
