/*
 * Sizes the score labels by camera distance and moves the height meter's caret with the player's
 * body. A label is rescaled in LateUpdate, and its text and visibility are set from outside
 * through the other methods. The meter measures itself in Start, gets its height-to-caret ratio
 * when a scene loads, and applies it each Update; until a game-over line has been found the ratio
 * is 0 and the caret rests at 0.
 */
#include "obstacles/TargetModeViews.hpp"

#include <cmath>

#include "characters/CameraUtils.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/TextMesh.hpp"

namespace Lirrow::UI::View {

// ---- score label ----------------------------------------------------------------------------

std::string TargetModeScoreIndicator::Text() const {
    const engine::TextMesh* l = label.Get();
    return l ? l->Text() : std::string();
}

void TargetModeScoreIndicator::SetText(std::string text) {
    if (engine::TextMesh* l = label.Get()) l->SetText(std::move(text));
}

void TargetModeScoreIndicator::Show() {
    SetShown(true);
}

void TargetModeScoreIndicator::Hide() {
    SetShown(false);
}

void TargetModeScoreIndicator::SetShown(bool shown) {
    if (engine::TextMesh* l = label.Get()) {
        l->GetGameObject().SetActive(shown);
        l->SetEnabled(shown);
    }
}

void TargetModeScoreIndicator::LateUpdate() {
    engine::Transform* camera = nullptr;
    hasCamera = CameraUtils::TryGetMainCameraTransform(camera);
    mainCameraTransform = camera;
    if (!hasCamera) return;
    // The label grows with the square root of its distance, so a far ring's score stays readable
    // without a near one filling the screen.
    engine::Transform& t = GetTransform();
    // Rotation and scale are reset so that the matrix read below holds only what the parents
    // contribute. Left in place, last frame's scale would feed into the new one.
    const engine::Quat kept = t.Rotation();
    t.SetRotation(engine::Quaternions::Identity);
    t.SetLocalScale(engine::Vectors::One);
    const float size = std::sqrt(glm::length(camera->Position() - t.Position()));
    const engine::Mat4 toLocal = t.WorldToLocalMatrix();
    // The fourth component is 0, so position has no effect. At distance 9 the world size is 3;
    // under an unrotated parent scaled by 2, the local scale becomes 1.5.
    const engine::Vec4 local = toLocal * engine::Vec4(size, size, size, 0);
    t.SetLocalScale({local.x, local.y, local.z});
    t.SetRotation(kept);
}

void TargetModeScoreIndicator::VisitRefs(engine::RefVisitor& visit) {
    visit("label", label);
    visit("mainCameraTransform", mainCameraTransform);
}

// ---- height meter ---------------------------------------------------------------------------

void TargetModeHeightMeter::Show() {
    GetGameObject().SetActive(true);
}

void TargetModeHeightMeter::Hide() {
    GetGameObject().SetActive(false);
}

void TargetModeHeightMeter::Start() {
    // These sizes come before the subscription because OnSceneLoaded divides the half height by
    // the line's depth.
    if (const auto* rect = engine::RectTransform::Of(&GetTransform())) rectHeight = rect->Rect().height;
    rectHalfHeight = rectHeight * 0.5f;
    if (const engine::RectTransform* c = caret.Get()) anchoredPositionX = c->AnchoredPosition().x;
    GetEngine().Scenes().sceneLoaded.Add(this, &TargetModeHeightMeter::OnSceneLoaded);
    m_Subscribed = true;
}

void TargetModeHeightMeter::OnDestroy() {
    // The object may be destroyed before Start ran, when there is no subscription to remove.
    if (m_Subscribed) GetEngine().Scenes().sceneLoaded.Remove(this, &TargetModeHeightMeter::OnSceneLoaded);
}

void TargetModeHeightMeter::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) {
    // The game-over line is the bottom of the meter; the track's start, at height 0, its middle.
    if (const engine::GameObject* line = GetEngine().FindWithTag(kGameOverTag)) {
        // A line at y = -50 has depth 50; with a half height of 100 the ratio is 2, so a player at
        // -25 puts the caret at -50. A depth of 0 keeps the previous ratio instead of dividing by
        // zero.
        const float depth = -line->GetTransform().Position().y;
        if (depth != 0) ratio = rectHalfHeight / depth;
    }
}

void TargetModeHeightMeter::Update() {
    engine::RectTransform* c = caret.Get();
    const PlayerController* player = PlayerController::Instance();
    const CharController* racer = player ? player->characterController.Get() : nullptr;
    const engine::Rigidbody* body = racer ? racer->rb.Get() : nullptr;
    if (!c || !body) return;
    // Only y follows the player; x is the value stored in Start.
    c->SetAnchoredPosition({anchoredPositionX, body->GetTransform().Position().y * ratio});
}

void TargetModeHeightMeter::VisitRefs(engine::RefVisitor& visit) {
    visit("caret", caret);
}

}  // namespace Lirrow::UI::View
