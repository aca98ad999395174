#pragma once
// A service the engine loop drives at fixed points of the frame (physics, tweens, ...). Engine
// areas above the core register one per engine on first use (Engine::GetSystem<T>()), so the
// core knows the frame order but not the areas that fill it.
namespace engine {

class Engine;
class Component;
class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame step 2, once per fixed step, after every FixedUpdate (the physics step and its contacts).
    virtual void FixedStep(float dt) { (void)dt; }
    // Frame step 4 (tweens): scaled and unscaled frame time.
    virtual void Tick(float dt, float unscaledDt) {
        (void)dt;
        (void)unscaledDt;
    }
    // Frame step 7 (presentation): after LateUpdate.
    virtual void Present() {}
    // An object is being destroyed now (end of frame) or deactivated: forget what belongs to it.
    virtual void OnObjectDestroyed(GameObject& obj) { (void)obj; }
    virtual void OnComponentDestroyed(Component& c) { (void)c; }
    // Destroy was called on the component or its object: it reads as gone from now on, though
    // its hooks run at the end of the frame. Systems that answer queries forget it here.
    virtual void OnDestroyRequested(Component& c) { (void)c; }
    // Ordering among systems of the same step: lower first.
    virtual int Order() const { return 0; }
};

}  // namespace engine
