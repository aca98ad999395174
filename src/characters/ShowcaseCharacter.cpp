#include "characters/ShowcaseCharacter.hpp"

#include "characters/HumanoidController.hpp"
#include "engine/render/Animator.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/EventBus.hpp"

void ShowcaseCharacter::OnEnable() {
    EventBus::OnReadyToRace().Add(this, &ShowcaseCharacter::Init);
    EventBus::OnCountDownStart().Add(this, &ShowcaseCharacter::OnCountDownStart);
    EventBus::OnRevive().Add(this, &ShowcaseCharacter::OnRevive);
    EventBus::OnCharacterInstantiate().Add(this, &ShowcaseCharacter::HandleCharacterInstantiate);
}

void ShowcaseCharacter::OnDisable() {
    EventBus::OnReadyToRace().Remove(this, &ShowcaseCharacter::Init);
    EventBus::OnCountDownStart().Remove(this, &ShowcaseCharacter::OnCountDownStart);
    EventBus::OnRevive().Remove(this, &ShowcaseCharacter::OnRevive);
    EventBus::OnCharacterInstantiate().Remove(this, &ShowcaseCharacter::HandleCharacterInstantiate);
}

void ShowcaseCharacter::HandleCharacterInstantiate(engine::GameObject* skin) {
    InitializeCharacter(skin, false);
}

engine::Transform* ShowcaseCharacter::Container() const {
    engine::GameObject* skin = currentCharacter.Get();
    return skin ? skin->GetTransform().Parent() : nullptr;
}

void ShowcaseCharacter::InitializeCharacter(engine::GameObject* skin, bool) {
    if (!skin) return;
    currentCharacter = skin;
    if (auto* humanoid = skin->GetComponent<HumanoidController>()) {
        humanoid->isPlayer = true;
        if (humanoid->animator) humanoid->animator->SetBool("ShowcaseIdle", true);
    }
    SetShowcaseOrientation();
}

void ShowcaseCharacter::Init() {
    SetShowcaseOrientation();
    SetShowcaseCamera();
}

void ShowcaseCharacter::OnCountDownStart() {
    SetPlayView();
}

void ShowcaseCharacter::OnRevive() {
    SetPlayView();
    SetToDefault();
}

void ShowcaseCharacter::SetShowcaseOrientation() {
    engine::Transform* container = Container();
    if (!container) return;
    container->SetLocalPosition(ShowcaseContainerPos);
    container->SetLocalEulerAngles(ShowcaseContainerAngles);
    container->SetLocalScale(engine::Vec3{1, 1, 1} * ShowcaseContainerScale);
}

void ShowcaseCharacter::SetShowcaseCamera() {
    if (!cam) return;
    cam->SetLocalPosition(MenuCamPos);
    cam->SetLocalEulerAngles(MenuCamAngles);
}

void ShowcaseCharacter::SetPlayView() {
    if (engine::Transform* container = Container()) {
        // The racer drops back onto its floatie while the camera takes the rider's view.
        engine::Tweens::Kill(*container);
        engine::Tweens::LocalMove(*container, PlayContainerPos, 0.5f);
        container->SetLocalEulerAngles({0, 0, 0});
        engine::Tweens::Scale(*container, 1.0f, 0.5f);
    }
    if (engine::GameObject* skin = currentCharacter.Get())
        if (auto* humanoid = skin->GetComponent<HumanoidController>(); humanoid && humanoid->animator)
            humanoid->animator->SetBool("ShowcaseIdle", false);
    if (!cam) return;
    cam->SetLocalPosition(PlayCamPos);
    cam->SetLocalEulerAngles(PlayCamAngles);
}

void ShowcaseCharacter::SetToDefault() {
    if (engine::Transform* container = Container()) {
        container->SetLocalEulerAngles({0, 0, 0});
        container->SetLocalScale({1, 1, 1});
    }
    if (engine::GameObject* skin = currentCharacter.Get())
        if (auto* humanoid = skin->GetComponent<HumanoidController>(); humanoid && humanoid->animator)
            humanoid->animator->SetBool("ShowcaseIdle", false);
}
