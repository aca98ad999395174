#pragma once
// The giant: the player's body grows to the skin's giant size over its growth time, stays a giant
// for the upgrade-driven giant time (real time, so a slowed game does not stretch it), then
// shrinks back to the size it had and the effect removes itself. The hub's isShieldOn runs on
// its own timer alongside. The growth targets an absolute size; the shrink returns to the cached
// one.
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
    void Start() override;
    void OnPowerupDisabled() override;

private:
    engine::Tween m_End;
};
