#pragma once
// The 3D text with the player's nickname over the player's racer. It shows the stored nickname
// on its first frame and again at every race start, so a name edited in the menu shows from the
// next race.
//
// The board rides with the racer's body (its child), but it is placed and turned by the race
// camera: as high over the body as the template puts it, measured along the camera's up, and
// facing the camera square on. A rider rolled up the tube's wall leans sideways; a board that
// leaned with it would be read sideways and would cover the rider's head.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class TextMesh;
class Transform;
}  // namespace engine

class PlayerNicknameBoard : public engine::Component {
public:
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::Transform> cameraTransform;  // the race camera; found when left unset

    void GameStartCallBack();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;
    void LateUpdate() override;

private:
    float m_Height = 0;  // over the body, as the template places the board
};
