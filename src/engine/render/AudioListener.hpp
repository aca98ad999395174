#pragma once
// Where the game is heard from, usually on the camera. Only the first enabled listener counts.
#include "engine/core/Component.hpp"

namespace engine {

class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
