#pragma once
// The 3D text with the player's nickname over the player's racer. It shows the stored nickname
// on its first frame and again at every race start, so a name edited in the menu shows from the
// next race.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class TextMesh;
}

class PlayerNicknameBoard : public engine::Component {
public:
    engine::Ref<engine::TextMesh> text;

    void GameStartCallBack();

    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void Start() override;
};
