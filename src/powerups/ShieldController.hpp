#pragma once
// The giant: the player's body grows to the skin's giant size over its growth time, stays a giant
// for the upgrade-driven giant time (real time, so a slowed game does not stretch it), then
// shrinks back to the size it had and the effect's object goes back to the race's pool. The hub's
// isShieldOn runs on its own timer alongside. The growth targets an absolute size; the shrink
// returns to the cached one. The giant time is counted from the first step after the effect is
// taken, for a copy taken again from the pool as for a new one (whose Start comes then).
#include "characters/HumanoidController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/Tween.hpp"
#include "powerups/Powerup.hpp"

namespace engine {
class Renderer;
}
class CharController;

class ShieldController : public Powerup {
public:
    engine::Ref<engine::Renderer> mr;  // the ring's mesh, hidden for the giant
    engine::Ref<engine::Transform> targetTransfom;
    engine::Vec3 localScaleCache{1, 1, 1};
    GiantShieldClass giantShield;

    void SetTarget(CharController& cc);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnPowerupDisabled() override;

private:
    // Starts the giant time once per effect, at the first Start, fixed step or frame after the take.
    void ArmEnd();
    engine::Tween m_End;
    bool m_EndDue = false;
};
