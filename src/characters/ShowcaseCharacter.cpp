/*
 * Poses the player's character, floatie and glider for the menu and puts the racer back into its
 * riding pose when play begins. Three bus events drive it: ready-to-race sets the showcase pose
 * and menu camera, the countdown switches to the play view, and a revive does that and then resets
 * the pose. Most steps work through currentCharacter, whose parent is the container that gets
 * moved, turned and scaled, so InitializeCharacter has to come first; until then the container
 * steps do nothing. The effects and the shadow are made on first use and later only hidden, while
 * the floatie and glider are destroyed.
 */
#include "characters/ShowcaseCharacter.hpp"

#include "characters/HumanoidController.hpp"
#include "characters/PlayerNicknameBoard.hpp"
#include "characters/TransportModel.hpp"
#include "engine/core/Engine.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/EventBus.hpp"

void ShowcaseCharacter::OnEnable() {
    // Each Add needs its matching Remove in OnDisable, otherwise the bus would go on calling a
    // disabled object.
    EventBus::OnReadyToRace().Add(this, &ShowcaseCharacter::Init);
    EventBus::OnCountDownStart().Add(this, &ShowcaseCharacter::OnCountDownStart);
    EventBus::OnRevive().Add(this, &ShowcaseCharacter::OnRevive);
}

void ShowcaseCharacter::OnDisable() {
    EventBus::OnReadyToRace().Remove(this, &ShowcaseCharacter::Init);
    EventBus::OnCountDownStart().Remove(this, &ShowcaseCharacter::OnCountDownStart);
    EventBus::OnRevive().Remove(this, &ShowcaseCharacter::OnRevive);
}

// The container is looked up from the skin on every call, so it follows a change of character. It
// is null with no character or when the skin has no parent.
engine::Transform* ShowcaseCharacter::Container() const {
    engine::GameObject* skin = currentCharacter.Get();
    return skin ? skin->GetTransform().Parent() : nullptr;
}

void ShowcaseCharacter::AnimateShowcaseSelection(engine::Transform& target) {
    // The scale found on entry becomes the end of the tween, so the target must already have its
    // full size; a half-finished pop-in would otherwise be kept as the final scale. OutBack
    // overshoots that size slightly before settling.
    const engine::Vec3 scale = target.LocalScale();
    target.SetLocalScale(scale * PopInFrom);
    engine::Tweens::Scale(target, scale, PopInTime).SetEase(engine::Ease::OutBack);
}

void ShowcaseCharacter::ShowShadow() {
    if (!showcaseCharacterShadow) {
        // A soft dark oval on the ground under the racer, made once.
        engine::GameObject& shadow = GetEngine().CreateObject("ShowcaseShadow", &GetTransform());
        auto& renderer = shadow.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Cylinder(1.1f, 0.01f, 32)));
        auto material = engine::Material::Create("ShowcaseShadow");
        material->SetMainColor({0, 0.05f, 0.12f, 0.35f});
        renderer.SetSharedMaterial(material);
        // Detached before it is placed, so the position and angles are world values and the shadow
        // stays put when the racer moves.
        shadow.GetTransform().SetParent(nullptr);
        shadow.GetTransform().SetPosition(ShadowPos);
        // Squeezing one axis to 0.6 turns the round disc into an oval.
        shadow.GetTransform().SetLocalScale({1, 1, 0.6f});
        shadow.GetTransform().SetEulerAngles({0, -61.5f, 0});
        showcaseCharacterShadow = &shadow;
    }
    showcaseCharacterShadow->SetActive(true);
}

void ShowcaseCharacter::InitializeCharacter(engine::GameObject* skin, bool showcaseEffect) {
    // A null skin leaves the character shown so far in place.
    if (!skin) return;
    // Must be set before SetShowcaseOrientation, which finds the container through it.
    currentCharacter = skin;
    auto* humanoid = skin->GetComponent<HumanoidController>();
    if (humanoid) {
        humanoid->isPlayer = true;
        if (humanoid->animator) humanoid->animator->SetBool("ShowcaseIdle", true);
    }
    SetShowcaseOrientation();
    if (showcaseEffect) {
        AnimateShowcaseSelection(skin->GetTransform());
        if (!appearanceEffect) {
            engine::GameObject& effect = GetEngine().CreateObject("AppearanceEffect", &GetTransform());
            auto& particles = effect.AddComponent<engine::ParticleSystem>();
            // The burst starts only through Play below, once the effect has been positioned.
            particles.Main().playOnAwake = false;
            particles.Main().startLifetime = 0.7f;
            particles.Main().startSpeed = 2;
            particles.Main().startSize = 0.15f;
            particles.Main().startColor = engine::Color{1, 0.95f, 0.6f, 1};
            particles.Emission().rateOverTime = 80;
            appearanceEffect = &particles;
        }
        // Taken after the container has been posed, since that moves the skin's world position;
        // the effect sits one unit above it.
        appearanceEffect->GetTransform().SetPosition(skin->GetTransform().Position() + engine::Vec3{0, 1, 0});
        // SetPlayView deactivates this object, so a reused effect has to be activated again before
        // it can play.
        appearanceEffect->GetGameObject().SetActive(true);
        appearanceEffect->Play();
    }
    ShowShadow();
    if (humanoid) {
        humanoid->ApplyRootMotion(true);
        // A random flourish as the racer appears.
        const float r = GetEngine().GetRandom().Range(0.0f, 100.0f);
        // The thresholds share out the range of 100: power 30%, speed 30%, passive income 20% and
        // spin the remaining 20%.
        if (r < 30)
            humanoid->PowerAnimation();
        else if (r < 60)
            humanoid->SpeedAnimation();
        else if (r < 80)
            humanoid->PassiveIncomeAnimation();
        else
            humanoid->SpinAnimation();
    }
    // SetShowcaseOrientation returns early when the skin has no parent, so in that case this line
    // alone turns the skin.
    skin->GetTransform().SetLocalEulerAngles(ShowcaseSkinAngles);
}

void ShowcaseCharacter::Place(engine::GameObject& model, engine::Vec3 position, engine::Vec3 angles, float scale,
                              bool effect) {
    engine::Transform& t = model.GetTransform();
    // With no parent, the local scale and position set below are world values.
    t.SetParent(nullptr);
    t.SetLocalScale(engine::Vec3{scale});
    t.SetEulerAngles(angles);
    t.SetLocalPosition(position);
    if (auto* transport = model.GetComponent<TransportModel>()) transport->EnableModel(true, effect);
    // Old tweens on the model must end before the pop-in starts; killing them afterwards would
    // stop the pop-in as well.
    engine::Tweens::Kill(t);
    if (effect) AnimateShowcaseSelection(t);
}

void ShowcaseCharacter::InitializeFloatie(engine::GameObject* floatie, bool showcaseEffect) {
    // The shown model belongs to this class: a new one replaces and destroys it, and null just
    // removes it. The argument must therefore not be the model already shown.
    if (engine::GameObject* previous = currentFloatie.Get()) GetEngine().Destroy(*previous);
    currentFloatie = floatie;
    if (!floatie) return;
    Place(*floatie, FloatiePos, FloatieAngles, FloatieScale, showcaseEffect);
}

void ShowcaseCharacter::InitializeGlider(engine::GameObject* glider, bool showcaseEffect) {
    if (engine::GameObject* previous = currentGlider.Get()) GetEngine().Destroy(*previous);
    currentGlider = glider;
    if (!glider) return;
    // Place kills the model's tweens, so the hover has to start after it. It rises 0.2 in 2
    // seconds and returns in the next 2, with -1 repeating it without end.
    Place(*glider, GliderPos, GliderAngles, GliderScale, showcaseEffect);
    // The glider hovers.
    engine::Tweens::LocalMoveY(glider->GetTransform(), GliderPos.y + 0.2f, 2)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void ShowcaseCharacter::Init() {
    SetShowcaseOrientation();
    SetShowcaseCamera();
}

void ShowcaseCharacter::OnCountDownStart() {
    SetPlayView();
}

void ShowcaseCharacter::OnRevive() {
    // The play view comes first because it also removes the showcase models and moves the camera;
    // SetToDefault touches only the container and the skin.
    SetPlayView();
    SetToDefault();
}

void ShowcaseCharacter::SetShowcaseOrientation() {
    engine::Transform* container = Container();
    if (!container) return;
    container->SetLocalPosition(ShowcaseContainerPos);
    container->SetLocalEulerAngles(ShowcaseContainerAngles);
    container->SetLocalScale(engine::Vec3{1, 1, 1} * ShowcaseContainerScale);
    if (engine::GameObject* skin = currentCharacter.Get()) skin->GetTransform().SetLocalEulerAngles(ShowcaseSkinAngles);
    ShowNickname(false);
}

void ShowcaseCharacter::ShowNickname(bool shown) {
    engine::Transform* container = Container();
    // The nickname board is searched for from the container's parent, one level above what the
    // showcase poses. Only its text is switched; the board object keeps its state.
    engine::Transform* body = container ? container->Parent() : nullptr;
    if (!body) return;
    if (auto* board = body->GetGameObject().GetComponentInChildren<PlayerNicknameBoard>(true))
        if (engine::TextMesh* text = board->text.Get()) text->SetEnabled(shown);
}

void ShowcaseCharacter::SetShowcaseCamera() {
    if (!cam) return;
    cam->SetLocalPosition(MenuCamPos);
    cam->SetLocalEulerAngles(MenuCamAngles);
}

void ShowcaseCharacter::SetPlayView() {
    StopAllRoutines();
    // Looping over the addresses lets both members be emptied as well as their models destroyed.
    for (engine::Ref<engine::GameObject>* shown : {&currentFloatie, &currentGlider}) {
        if (engine::GameObject* model = shown->Get()) GetEngine().Destroy(*model);
        *shown = {};
    }
    // These three are only hidden, so the next showcase can reuse them.
    if (engine::ParticleSystem* effect = upgradeEffect.Get()) effect->GetGameObject().SetActive(false);
    if (engine::ParticleSystem* effect = appearanceEffect.Get()) effect->GetGameObject().SetActive(false);
    if (engine::GameObject* shadow = showcaseCharacterShadow.Get()) shadow->SetActive(false);
    if (engine::Transform* container = Container()) {
        // The racer drops back onto its floatie while the camera takes the rider's view.
        engine::Tweens::Kill(*container);
        // Position and scale glide for half a second while the rotation snaps at once. Earlier
        // container tweens were killed above so that they cannot pull against these.
        engine::Tweens::LocalMove(*container, PlayContainerPos, 0.5f);
        container->SetLocalEulerAngles({0, 0, 0});
        engine::Tweens::Scale(*container, 1.0f, 0.5f);
    }
    ShowNickname(true);
    if (engine::GameObject* skin = currentCharacter.Get()) {
        skin->GetTransform().SetLocalEulerAngles({0, 0, 0});
        if (auto* humanoid = skin->GetComponent<HumanoidController>()) {
            humanoid->ApplyRootMotion(false);
            if (humanoid->animator) {
                // The flag is cleared before idle is played, so the animator is no longer being
                // asked for the showcase pose.
                humanoid->animator->SetBool("ShowcaseIdle", false);
                humanoid->animator->Play("idle");
            }
        }
    }
    // The camera comes last because this return ends the method; a step that does not need the
    // camera belongs above it.
    if (!cam) return;
    cam->SetLocalPosition(PlayCamPos);
    cam->SetLocalEulerAngles(PlayCamAngles);
}

// Leaves the container's position alone, so the move begun by SetPlayView can finish.
void ShowcaseCharacter::SetToDefault() {
    if (engine::Transform* container = Container()) {
        container->SetLocalEulerAngles({0, 0, 0});
        container->SetLocalScale({1, 1, 1});
    }
    if (engine::GameObject* skin = currentCharacter.Get()) {
        skin->GetTransform().SetLocalEulerAngles({0, 0, 0});
        if (auto* humanoid = skin->GetComponent<HumanoidController>()) {
            humanoid->ApplyRootMotion(false);
            if (humanoid->animator) humanoid->animator->SetBool("ShowcaseIdle", false);
        }
    }
}
