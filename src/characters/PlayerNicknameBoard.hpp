#pragma once
// The 3D text with the player's nickname over the player's racer. It shows the stored nickname
// on its first frame and again at every race start, so a name edited in the menu shows from the
// next race.
//
// The board rides over the rider's head (it is a child of the racer's body) but always faces the
// race camera square on, upright in the picture: a rider rolled up the tube's wall leans its head
// sideways, and a board that leaned with it would be read sideways.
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

    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void Start() override;
    void LateUpdate() override;
};
