#pragma once
// The small scripts that animate a world's scenery, each a component placed on a prop of an
// environment scene. All of them follow the game clock (t, in seconds), so a replay with the same
// seed looks the same, and none of them allocates per frame.
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Renderer.hpp"

// A texture that scrolls on its own material: offset (0, frac(t * scrollSpeed)).
class ScrollingTexture : public engine::Component {
public:
    ScrollingTexture() = default;
    ScrollingTexture(const ScrollingTexture& other) : Component(other), scrollSpeed(other.scrollSpeed) {}
    float scrollSpeed = 0.5f;
    engine::Ref<engine::Renderer> rend;

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> m_Material;
};

// A sprite that faces the same way as the main camera, once one exists.
class Billboard : public engine::Component {
public:
    engine::Ref<engine::Transform> mainCameraTransform;
    bool hasCamera = false;

protected:
    void Update() override;
};

// A sun disc turning in its own plane: local Euler (0, 0, rotSpeed * t).
class sunrotating : public engine::Component {
public:
    float rotSpeed = 10;  // degrees per second

protected:
    void LateUpdate() override;
};

// A crown turning about its local z, keeping its own x and y.
class crownScript : public engine::Component {
public:
    float RotSpeed = 45;  // degrees per second

protected:
    void LateUpdate() override;
};

// A light beam that keeps one world orientation whatever its parent does.
class ProjectorController : public engine::Component {
public:
    engine::Vec3 angle{0, 0, 0};  // world Euler degrees

protected:
    void LateUpdate() override;
};

// A spectator that starts dancing ("Dance1" or "Dance2", even odds) 0 to 2 s after its first frame.
class AudienceCharController : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;
};
