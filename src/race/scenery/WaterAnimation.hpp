#pragma once
// The water running down inside a tube piece: its texture scrolls along the piece in the
// direction of travel (downwards on a backward piece, whose uv runs the other way, so the scroll
// there keeps going without restarting) and a forward piece restarts its scroll whenever the
// offset passes the texture's scale, so it never drifts out of float range. It sits 1 cm above
// the tube's floor and takes the polished water material when the polished build has one. It does
// nothing while the polished build is off.
#include "engine/core/Component.hpp"
#include "engine/render/MeshRenderer.hpp"

class TubeSceneController;

class WaterAnimation : public engine::Component {
public:
    WaterAnimation() = default;
    WaterAnimation(const WaterAnimation& other) : Component(other), speed(other.speed) {}

    float _time = 0;
    engine::Ref<TubeSceneController> _tube;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    float speed = 0.5f;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    bool m_On = false;
    bool m_Forward = true;
};
