/*
 * Animates props from the engine's game clock. The scrolling and turning scripts work out their
 * value afresh from the total time instead of adding up steps, so a long frame leaves no error
 * behind. The others copy an orientation each frame, or act once through a delayed tween.
 */
#include "race/scenery/SceneryMotion.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"

namespace {
float GameTime(engine::Engine& e) {
    return e.GetTime().GameTime();
}
}  // namespace

void ScrollingTexture::Start() {
    if (!rend) rend = GetGameObject().GetComponent<engine::Renderer>();
    if (engine::Renderer* r = rend.Get()) m_Material = r->GetMaterial();
}

void ScrollingTexture::Update() {
    if (!m_Material) return;
    const float v = GameTime(GetEngine()) * scrollSpeed;
    // Only the fraction is kept: at speed 0.5 and t = 3.5 s, v is 1.75 and the offset 0.75. floor
    // also keeps a negative speed in range, -0.25 giving 0.75.
    m_Material->SetMainTextureOffset({0, v - std::floor(v)});
}

void Billboard::Update() {
    if (!hasCamera) {
        engine::Camera* camera = engine::Camera::Main(GetEngine());
        if (!camera) return;
        mainCameraTransform = &camera->GetTransform();
        hasCamera = true;
    }
    const engine::Transform* camera = mainCameraTransform.Get();
    if (!camera) {
        // The cached camera is gone, so dropping the flag makes the next frame look up the main
        // one again.
        hasCamera = false;
        return;
    }
    // Uses the camera's own axes, not the direction to it, so all billboards stay parallel.
    GetTransform().SetRotation(engine::Quaternions::LookRotation(camera->Forward(), camera->Up()));
}

void sunrotating::LateUpdate() {
    GetTransform().SetLocalEulerAngles({0, 0, rotSpeed * GameTime(GetEngine())});
}

void crownScript::LateUpdate() {
    const engine::Vec3 e = GetTransform().LocalEulerAngles();
    GetTransform().SetLocalEulerAngles({e.x, e.y, RotSpeed * GameTime(GetEngine())});
}

void ProjectorController::LateUpdate() {
    GetTransform().SetEulerAngles(angle);
}

void AudienceCharController::VisitRefs(engine::RefVisitor& visit) {
    visit("animator", animator);
}

void AudienceCharController::Start() {
    engine::Random& rnd = GetEngine().GetRandom();
    const float delay = rnd.Range(0.0f, 2.0f);
    const char* dance = rnd.Range(0, 2) == 0 ? "Dance1" : "Dance2";
    engine::Ref<engine::Animator> target = animator;
    // The tween holds a weak handle because the animator may be destroyed during the delay; the
    // name is a string literal and outlives it.
    engine::Tweens::DelayedCall(GetEngine(), delay, [target, dance] {
        if (engine::Animator* a = target.Get()) a->Play(dance);
    });
}
