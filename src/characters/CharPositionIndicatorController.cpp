/*
 * Places, turns and fades a racer's floating label, in one of two modes told apart by hybridMeta.
 * UpdateProfile sets that flag and nothing here clears it; from then on UpdatePosNum returns at
 * once and CheckTextVisibility begins to act. CheckTextVisibility switches the profile object on
 * or off by the standings, and LateUpdate reads that state each frame to decide whether there is
 * anything to place and fade.
 */
#include "characters/CharPositionIndicatorController.hpp"

#include <cmath>

#include "characters/CharController.hpp"
#include "characters/RacerLink.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "race/track/TubeSceneController.hpp"

void CharPositionIndicatorController::VisitRefs(engine::RefVisitor& visit) {
    visit("charController", charController);
    visit("nickname", nickname);
    visit("positionText", positionText);
    visit("flag", flag);
    visit("Container", Container);
    visit("profileContainer", profileContainer);
    visit("canvasGroup", canvasGroup);
    visit("profileName", profileName);
}

void CharPositionIndicatorController::Awake() {
    // A camera assigned beforehand is kept. If none is found, DistanceFromCamera answers 1e9,
    // which lies beyond any sensible visibility distance, so the profile label stays faded out.
    if (!cameraTransform)
        if (engine::Camera* cam = engine::Camera::Main(GetEngine())) cameraTransform = &cam->GetTransform();
}

std::string CharPositionIndicatorController::Ordinal(int pos) {
    const char* suffix = pos == 0 ? "st" : pos == 1 ? "nd" : pos == 2 ? "rd" : "th";
    return std::to_string(pos + 1) + suffix;
}

float CharPositionIndicatorController::OpacityAt(float d, float distance, float maxOpacity) {
    if (!(d < distance)) return 0;
    // |(D - d) / (d / 100)| x 0.01 = |D / d - 1|, which grows without bound as d reaches 0:
    // right at the camera the label is simply at its highest opacity.
    if (d <= 0) return maxOpacity;
    // With a distance of 5 and a maximum of 0.9, d = 4 gives 25 x 0.01 = 0.25, and d = 2.5 gives
    // 1, capped to 0.9. The cap is reached at about 2.6, so nearer than that the opacity no longer
    // changes.
    return std::min(std::fabs((distance - d) / (d / 100)) * 0.01f, maxOpacity);
}

void CharPositionIndicatorController::UpdateProfile(const std::string& displayName) {
    hybridMeta = true;
    if (profileContainer) {
        canvasGroup = profileContainer->GetComponent<engine::CanvasGroup>();
        profileContainer->SetActive(true);
        // The -1 mirrors the profile left to right and goes with LookAt in LateUpdate, which turns
        // the label towards the camera; changing one without the other would flip the name.
        profileContainer->GetTransform().SetLocalScale({-1, 1, 1});
    }
    if (Container) Container->SetActive(false);
    if (profileContainer && !profileName)
        profileName = profileContainer->GetComponentInChildren<engine::TextMesh>(true);
    if (engine::TextMesh* t = profileName.Get()) t->SetText(displayName);
}

void CharPositionIndicatorController::UpdatePosNum(int newPos) {
    if (hybridMeta) return;
    text = Ordinal(newPos);
    if (engine::TextMesh* t = positionText.Get()) {
        t->GetGameObject().SetActive(true);
        t->SetText(text);
    }
}

void CharPositionIndicatorController::CheckTextVisibility() {
    if (!hybridMeta || !profileContainer || !charController) return;
    RacerLink& link = GetEngine().GetSystem<RacerLink>();
    const int p = link.PlayerRacePos ? link.PlayerRacePos() : -1;
    const int b = charController->RacePosition();
    // For a player at place 4 the bots at 2 to 6 keep their label, while 1 and 7 lose it.
    profileContainer->SetActive(!(b < p - 2 || b > p + 2));
}

float CharPositionIndicatorController::DistanceFromCamera() const {
    const engine::Transform* cam = cameraTransform.Get();
    return cam ? engine::Vector3f::Distance(GetTransform().Position(), cam->Position()) : 1e9f;
}

void CharPositionIndicatorController::SetProfileOpacity(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
    if (engine::TextMesh* name = profileName.Get()) {
        // The colour is read back first so that only its alpha changes and the text keeps its
        // tint.
        engine::Color c = name->GetColor();
        c.a = alpha;
        name->SetColor(c);
    }
}

void CharPositionIndicatorController::LateUpdate() {
    const CharController* c = charController.Get();
    if (hybridMeta) {
        // Beyond two places of the player nothing of the label is shown: it is placed and faded
        // again by the first frame that shows it, before that frame is drawn.
        if (!profileContainer || !profileContainer->ActiveSelf()) return;
        if (c && c->charRigidContainer) {
            const engine::Transform& body = c->charRigidContainer->GetTransform();
            GetTransform().SetPosition(body.Position() + body.Up() * 0.2f);
        }
        // Measured after the label has been moved, so the fade fits this frame's position and not
        // the last one's.
        const float d = DistanceFromCamera();
        if (d < visibilityDistance) {
            SetProfileOpacity(OpacityAt(d, visibilityDistance, visibilityMax));
            if (const engine::Transform* cam = cameraTransform.Get()) GetTransform().LookAt(cam->Position());
        } else if (canvasGroup && canvasGroup->Alpha() != 0) {
            // Reached only while the group still has some opacity, so a label out of range is
            // cleared once and then costs no further writes.
            SetProfileOpacity(0);
        }
        return;
    }
    if (!c || !c->charRigidContainer) return;
    const engine::Transform& body = c->charRigidContainer->GetTransform();
    const engine::Vec3 e = body.EulerAngles();
    // The offset runs along the body's own up axis, so on a banked tube the label leans out with
    // the rider; pitch and yaw are copied and roll is set to 0.
    GetTransform().SetPositionAndRotation(body.Position() + body.Up() * 0.2f,
                                          engine::Quaternions::Euler(e.x, e.y, 0));
}
