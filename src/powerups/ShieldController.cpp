/*
 * Grows the target's transform to the giant size, waits out the giant time, then shrinks it and
 * despawns the effect's object. The hub calls SetTarget once the copy is taken; OnEnable marks the
 * end as due and ArmEnd starts the countdown. Both that countdown and an early abort finish in
 * OnPowerupDisabled.
 */
#include "powerups/ShieldController.hpp"

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TubeSceneController.hpp"

namespace Tweens = engine::Tweens;

void ShieldController::VisitRefs(engine::RefVisitor& visit) {
    visit("mr", mr);
}

void ShieldController::SetTarget(CharController& cc) {
    if (CharRigidController* body = cc.charRigidController.Get()) targetTransfom = &body->GetTransform();
    if (CharVisualController* visual = cc.charVisualController.Get())
        if (HumanoidController* skin = visual->humanoidController.Get()) giantShield = skin->GiantShield;
    if (engine::Transform* t = targetTransfom.Get()) {
        // Read before the growth tween starts, since the shrink returns to this value. With
        // ScaleUpSize 2 and a body at 1, it grows to 2 and comes back to 1.
        localScaleCache = t->LocalScale();
        const float s = giantShield.ScaleUpSize;
        Tweens::Scale(*t, engine::Vec3{s, s, s}, giantShield.ScaleUpDownDuration);
    }
    if (engine::Renderer* ring = mr.Get()) ring->SetEnabled(false);
}

void ShieldController::OnEnable() {
    Powerup::OnEnable();
    m_EndDue = true;
}

void ShieldController::Start() {
    ArmEnd();
}

void ShieldController::FixedUpdate() {
    if (m_EndDue) ArmEnd();
}

void ShieldController::Update() {
    if (m_EndDue) ArmEnd();
}

void ShieldController::ArmEnd() {
    if (!m_EndDue) return;
    m_EndDue = false;
    Sprint1Container* hub = Sprint1Container::Instance();
    engine::Ref<ShieldController> self(this);
    m_End = Tweens::DelayedCall(
        GetEngine(), hub ? hub->shieldTime() : 0.0f,
        [self] {
            if (ShieldController* s = self.Get()) s->DisablePowerup();
        },
        true);
}

void ShieldController::OnPowerupDisabled() {
    // After an early abort the countdown would otherwise still fire and could end this object's
    // next life from the pool.
    if (m_End.IsActive()) m_End.Kill();
    engine::Ref<engine::GameObject> me(&GetGameObject());
    engine::Transform* t = targetTransfom.Get();
    if (!t) {
        Despawn(GetGameObject());
        return;
    }
    // Stops a growth still running, so two tweens don't write the same scale.
    Tweens::Kill(*t);
    Tweens::Scale(*t, localScaleCache, giantShield.ScaleUpDownDuration).OnComplete([me] {
        if (engine::GameObject* go = me.Get()) Despawn(*go);
    });
}
