#pragma once
// The race's side panel of chest-room keys, used while the meta progression is served off
// ("IsEnabled": false in its served item): it slides in from the screen's edge when a race
// starts or the player is revived and out again at the finish jump, in the pool and when the
// player falls; a key won in the race lands in its slot, fading in from four times its size, with
// sparks, and the panel slides out a few seconds later. With the meta progression on, the in-race
// screen's own key counter does this instead and the panel stays hidden.
//
// Rules kept here:
// - Instance() is the panel created last, and null once it is gone (never a destroyed panel).
// - A key count beyond the panel's slots is logged ("Cannot add key") and shows nothing.
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

class ChestroomKeysPanel : public engine::Component {
public:
    ChestroomKeysPanel() = default;
    ChestroomKeysPanel(const ChestroomKeysPanel&) = default;

    static ChestroomKeysPanel* Instance();

    engine::Ref<engine::GameObject> _content;  // the sliding part
    engine::Ref<engine::Transform> _outSocket, _inSocket;  // hidden and shown positions
    std::vector<engine::Ref<engine::Image>> keyImages;     // one per key
    engine::Ref<engine::GameObject> _particles;
    float _contentMoveDuration = 0.2f;

    void Show();
    void Hide(float delay);
    void AddKey(int keys);

protected:
    void Awake() override;
};
