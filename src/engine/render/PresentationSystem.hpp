#pragma once
// The per-engine driver of presentation state. Cameras, animators, particle systems, trails and
// shine effects enrol while they are enabled on an active object and leave when disabled, so the
// frame touches only what is live and lookups such as the main camera do not scan the scene.
//
// Renderers and 3D text labels enrol the same way, for the window's drawing: it visits what is
// drawn without a scene scan.
//
// Order in the frame: animators, particle systems and shine effects advance in the systems' tick
// (frame step 4), after every Update, so a trigger or an emission rate written in any Update is
// seen in the same frame whatever the creation order; trails sample their object's position in
// the presentation step (frame step 7), after LateUpdate has moved it.
#include "engine/core/EngineSystem.hpp"
#include "engine/render/EnrolledList.hpp"

namespace engine {

class Engine;
class Camera;
class Animator;
class ParticleSystem;
class TrailRenderer;
class ShineEffect;
class Renderer;
class TextMesh;

class PresentationSystem : public EngineSystem {
public:
    explicit PresentationSystem(Engine& engine) : m_Engine(engine) {}

    void Tick(float dt, float unscaledDt) override;
    void Present() override;

    EnrolledList<Camera>& Cameras() { return m_Cameras; }
    EnrolledList<Animator>& Animators() { return m_Animators; }
    EnrolledList<ParticleSystem>& ParticleSystems() { return m_Particles; }
    EnrolledList<TrailRenderer>& Trails() { return m_Trails; }
    EnrolledList<ShineEffect>& Shines() { return m_Shines; }
    EnrolledList<Renderer>& Renderers() { return m_Renderers; }
    EnrolledList<TextMesh>& TextMeshes() { return m_TextMeshes; }
    Engine& GetEngine() const { return m_Engine; }

private:
    Engine& m_Engine;
    EnrolledList<Camera> m_Cameras;
    EnrolledList<Animator> m_Animators;
    EnrolledList<ParticleSystem> m_Particles;
    EnrolledList<TrailRenderer> m_Trails;
    EnrolledList<ShineEffect> m_Shines;
    EnrolledList<Renderer> m_Renderers;
    EnrolledList<TextMesh> m_TextMeshes;
};

}  // namespace engine
