/*
 * Owns the swap between skins and the switch between skin and shark, both children of this object.
 * SetSkin resolves a template, destroys the old skin, instantiates the new one, links it to the
 * visual controller, announces it if it is the player's, and ends with the skin visible and the
 * shark hidden. ShowShark and HideShark toggle the two models' active state, and the shark's
 * animator is driven only while it is active.
 */
#include "characters/CharacterVisualContainer.hpp"

#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/RacerLink.hpp"
#include "characters/ShowcaseCharacter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/TubeSceneController.hpp"

void CharacterVisualContainer::VisitRefs(engine::RefVisitor& visit) {
    visit("humanoidController", humanoidController);
    visit("charVisualController", charVisualController);
    visit("shark", shark);
    visit("biteEffect", biteEffect);
    visit("meteorEffect", meteorEffect);
    visit("defaultSkin", defaultSkin);
}

bool CharacterVisualContainer::SetSkin(bool isPlayer, bool isInitialization) {
    // The skin is found first: without one the current skin stays, so the racer never loses it.
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    // The template callback may be unset or return null; both cases fall back to the default skin.
    engine::GameObject* skin = link.SkinTemplate ? link.SkinTemplate(isPlayer) : nullptr;
    if (!skin) skin = defaultSkin.Get();
    if (!skin) {
        engine::Log::Error("Racer skin: no card view to build the {} skin from; keeping the current one",
                           isPlayer ? "player's" : "bot's");
        return false;
    }

    engine::Transform& t = GetTransform();
    engine::GameObject* sharkObject = shark ? &shark->GetGameObject() : nullptr;
    // A skin replaced earlier in this frame is still a child until the frame ends: it is gone
    // already, so the skin to replace is the first child still alive.
    for (engine::Transform* child : t.Children()) {
        engine::GameObject& go = child->GetGameObject();
        if (!go.IsAlive() || &go == sharkObject) continue;
        GetEngine().Destroy(go);
        // With a shark, the loop goes on and removes each live child except the shark; without
        // one, it stops after the first live child.
        if (!sharkObject) break;
    }

    engine::GameObject& instance = GetEngine().Instantiate(*skin, &t);
    humanoidController = instance.GetComponent<HumanoidController>();
    if (HumanoidController* h = humanoidController.Get()) h->charVisualController = charVisualController;
    if (isPlayer) {
        // Sent after the references above are set, so listeners receive a skin that is already
        // linked.
        EventBus::OnCharacterInstantiate().Invoke(&instance);
        // The menu shows the player's own skin; a new card pops in, a race's set-up does not.
        if (ShowcaseCharacter* showcase = ShowcaseCharacter::Instance())
            showcase->InitializeCharacter(&instance, !isInitialization);
    }
    // Also activates the new skin, so a racer that was showing its shark comes out of the change
    // in skin form.
    HideShark();
    return true;
}

void CharacterVisualContainer::ShowShark() {
    // Both models are needed: hiding the skin without a shark to replace it would leave the racer
    // invisible.
    if (!shark || !humanoidController) return;
    humanoidController->GetGameObject().SetActive(false);
    shark->GetGameObject().SetActive(true);
}

void CharacterVisualContainer::HideShark() {
    if (!shark) return;
    if (humanoidController) humanoidController->GetGameObject().SetActive(true);
    shark->GetGameObject().SetActive(false);
}

void CharacterVisualContainer::SharkKill() {
    if (biteEffect) biteEffect->Play(true);
    // The bite effect above plays without this test; only the animator trigger depends on the
    // shark being active.
    if (shark && shark->GetGameObject().ActiveInHierarchy()) shark->SetTrigger("Bite");
}

void CharacterVisualContainer::SharkFall() {
    if (shark && shark->GetGameObject().ActiveInHierarchy()) shark->SetBool("Fall", true);
}

void CharacterVisualContainer::SharkLand() {
    if (shark && shark->GetGameObject().ActiveInHierarchy()) shark->SetBool("Fall", false);
}

void CharacterVisualContainer::StartMeteor() {
    if (meteorEffect) meteorEffect->Play(true);
}

void CharacterVisualContainer::StopMeteor() {
    if (meteorEffect) meteorEffect->Stop(true);
}

void CharacterVisualContainer::GiveOffset(float offset) {
    engine::Vec3 p = GetTransform().LocalPosition();
    // Measured from the base height, not the current one: with the default 0.4, an offset of 0.25
    // gives 0.65 however often it is repeated. An offset of 0 restores the base.
    p.y = defaultYPos + offset;
    GetTransform().SetLocalPosition(p);
}

void CharacterVisualContainer::ResetOffset() {
    GiveOffset(0);
}
