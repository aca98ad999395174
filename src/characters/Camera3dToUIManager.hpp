#pragma once
// Shows one 3D object (a card pack, the level-end scene) in front of a render camera of its own
// for the meta-game screens. At most one instance is shown: a new Setup destroys the previous
// one first. The manager hides itself from the start button until the race is completed or
// the main menu opens.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/base/SingletonMB.hpp"

class Camera3dToUIManager : public SingletonMB<Camera3dToUIManager> {
public:
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::GameObject> ObjectToRender;

    // Instantiates `objectToRender` under the manager at local z `zDistance` and shows it.
    engine::GameObject* Setup(const engine::GameObject& objectToRender, float zDistance);
    void StartProjection();
    void StopProjection();
    void Enable();
    void Disable();

protected:
    void Start() override;
    void OnDestroy() override;
};
