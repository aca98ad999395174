/*
 * Fans each request out to the mounted skin, the container with the shark and effects, and,
 * through RacerLink, the camera's speed lines. Pose calls go to the skin first and then set the
 * shark's fall flag: the fall pose raises it and the other full-body poses lower it, while roll,
 * boost and meteor calls leave it as it was. Targets are looked up and tested on each call, so a
 * racer lacking one still drives the rest. SetVisual refreshes the skin reference, so it has to
 * follow a skin change before poses can reach the new model.
 */
#include "characters/CharVisualController.hpp"

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "race/track/TubeSceneController.hpp"

void CharVisualController::VisitRefs(engine::RefVisitor& visit) {
    visit("characterVisualContainer", characterVisualContainer);
    visit("charController", charController);
    visit("humanoidController", humanoidController);
}

HumanoidController* CharVisualController::Skin() const {
    return humanoidController.Get();
}

bool CharVisualController::IsPlayer() const {
    const CharController* c = charController.Get();
    return c && c->IsPlayer();
}

// The container passes the flag on only while the shark is active in the scene, so pose methods
// can call this for racers in their normal skin too.
void CharVisualController::SharkFall(bool fall) {
    if (CharacterVisualContainer* c = characterVisualContainer.Get()) {
        if (fall)
            c->SharkFall();
        else
            c->SharkLand();
    }
}

void CharVisualController::SetVisual(bool isPlayer, bool isInitialization) {
    CharacterVisualContainer* c = characterVisualContainer.Get();
    if (!c) return;
    c->SetSkin(isPlayer, isInitialization);
    // Copied after SetSkin because the container now points at the new instance; if no skin was
    // found it still holds the old one, so the copy changes nothing. The idle call below must come
    // after it to reach the new skin.
    humanoidController = c->humanoidController;
    if (isPlayer) CharacterAnimationIdle();
}

// Full reset: besides the pose flags, the skin's Idle hides the head stars and picks the showcase
// or plain idle.
void CharVisualController::CharacterAnimationIdle() {
    if (HumanoidController* h = Skin()) h->Idle();
    SharkFall(false);
}
// Lighter than CharacterAnimationIdle: it resets the pose flags but leaves head stars showing.
void CharVisualController::IdleAnimation() {
    if (HumanoidController* h = Skin()) h->IdleAnimation();
    SharkFall(false);
}
void CharVisualController::CharacterAnimationFall() {
    if (HumanoidController* h = Skin()) h->Fall();
    SharkFall(true);
}
void CharVisualController::CharacterAnimationGlider() {
    if (HumanoidController* h = Skin()) h->Glider();
    SharkFall(false);
}
void CharVisualController::CharacterAnimationDiveJump(bool isdirectJump) {
    (void)isdirectJump;
    if (HumanoidController* h = Skin()) h->DiveJump();
    SharkFall(false);
}
void CharVisualController::CharacterAnimationSwim() {
    if (HumanoidController* h = Skin()) h->Swim();
    SharkFall(false);
}
void CharVisualController::CharacterAnimationIdleSwim() {
    if (HumanoidController* h = Skin()) h->IdleSwim();
    SharkFall(false);
}
// Stars shown here stay on until the skin's Idle hides them.
void CharVisualController::CharacterAnimationStandUp(bool stars) {
    if (HumanoidController* h = Skin()) h->StandUp(stars);
    SharkFall(false);
}

void CharVisualController::RollAnimation() {
    HumanoidController* h = Skin();
    const CharController* c = charController.Get();
    // The angle is sent on as it is; the skin picks the pose, and ignores the call while a boost
    // pose is held.
    if (h && c) h->RollAnimation(c->Steering().Roll());
}

void CharVisualController::BoostAnimation() {
    if (HumanoidController* h = Skin()) h->BoostAnimation();
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    // Bots get the boost pose too, but only the player's own boost may change the camera. The
    // callback is tested because it can be unset.
    if (IsPlayer() && link.CameraSpeedLines) link.CameraSpeedLines(true);
}

void CharVisualController::StopBoostAnimation() {
    if (HumanoidController* h = Skin()) h->StopBoostAnimation();
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    if (IsPlayer() && link.CameraSpeedLines) link.CameraSpeedLines(false);
}

void CharVisualController::StartMeteor() {
    if (HumanoidController* h = Skin()) h->StartMeteor();
    const CharController* c = charController.Get();
    if (c && c->charRigidController) c->charRigidController->BumpTrail();
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    if (link.CameraSpeedLines) link.CameraSpeedLines(true);
    if (CharacterVisualContainer* v = characterVisualContainer.Get()) v->StartMeteor();
}

void CharVisualController::StopMeteor() {
    if (HumanoidController* h = Skin()) h->StopMeteor();
    const CharController* c = charController.Get();
    if (c && c->charRigidController) c->charRigidController->StopBumpTrail();
    // A bot's landing leaves the player's speed lines alone.
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    if (IsPlayer() && link.CameraSpeedLines) link.CameraSpeedLines(false);
    if (CharacterVisualContainer* v = characterVisualContainer.Get()) v->StopMeteor();
}

// Positions count from 0: 0 shows the crown, while 1 and 2 hide it just as 7 does.
void CharVisualController::UpdateFirst3Effects(int newPos) {
    if (HumanoidController* h = Skin())
        if (h->Crown) h->Crown->SetActive(newPos == 0);
}

void CharVisualController::PodiumShowcase(int pos) {
    if (HumanoidController* h = Skin()) h->PodiumShowcase(pos);
    SharkFall(false);
}

void CharVisualController::ShowShark() {
    // The mode is recorded even when there is no container to show the model.
    sharkMode = true;
    if (CharacterVisualContainer* v = characterVisualContainer.Get()) v->ShowShark();
}

void CharVisualController::HideShark() {
    sharkMode = false;
    if (CharacterVisualContainer* v = characterVisualContainer.Get()) v->HideShark();
}

void CharVisualController::SharkKill() {
    if (CharacterVisualContainer* v = characterVisualContainer.Get()) v->SharkKill();
}
