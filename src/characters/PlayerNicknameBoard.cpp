/*
 * Shows the saved nickname on a board that follows its parent and faces as the main camera does.
 * Start stores the board's local height and fills the text, the game-start callback refills it,
 * and LateUpdate places the board.
 */
#include "characters/PlayerNicknameBoard.hpp"

#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextMesh.hpp"
#include "foundation/save/DataManager.hpp"
#include "race/track/TubeSceneController.hpp"

void PlayerNicknameBoard::VisitRefs(engine::RefVisitor& visit) {
    visit("text", text);
    visit("cameraTransform", cameraTransform);
}

void PlayerNicknameBoard::Start() {
    m_Height = GetTransform().LocalPosition().y;
    GameStartCallBack();
    // The race flow keeps one game-start callback: this board replaces any earlier one.
    engine::Ref<PlayerNicknameBoard> self(this);
    GetEngine().GetSystem<RacerLink>().gameStartCallBack = [self] {
        if (PlayerNicknameBoard* b = self.Get()) b->GameStartCallBack();
    };
}

void PlayerNicknameBoard::LateUpdate() {
    if (!cameraTransform)
        if (engine::Camera* cam = engine::Camera::Main(GetEngine())) cameraTransform = &cam->GetTransform();
    const engine::Transform* cam = cameraTransform.Get();
    const engine::Transform* body = GetTransform().Parent();
    if (!cam || !body) return;
    // The height runs along the camera's up axis, so a height of 2 lifts the board 2 units up the
    // view, however the camera is tilted.
    GetTransform().SetPositionAndRotation(body->Position() + cam->Up() * m_Height, cam->Rotation());
}

void PlayerNicknameBoard::GameStartCallBack() {
    if (engine::TextMesh* t = text.Get()) t->SetText(DataManager::GetNickName());
}
