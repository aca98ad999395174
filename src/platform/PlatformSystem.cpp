/*
 * Ties a platform to an engine: the engine's quit event shuts the services down, and the hooks
 * carry the application's requests back to the engine.
 */
#include "platform/PlatformSystem.hpp"

namespace platform {

PlatformSystem::PlatformSystem(engine::Engine& engine) : PlatformSystem(engine, MakeRecordingPlatform()) {}

PlatformSystem::PlatformSystem(engine::Engine& engine, Platform platform)
    : m_Engine(engine), m_Platform(std::move(platform)) {
    Connect();
}

PlatformSystem::~PlatformSystem() {
    // Removed first, because the handler captures this object and must not outlive it.
    m_Engine.applicationQuitting.Remove(m_QuitToken);
    m_Platform.Shutdown();
    // The hooks object is shared and its functions hold a plain pointer to the engine, so they are
    // emptied for whoever still holds it.
    if (m_Platform.hooks) *m_Platform.hooks = PlatformHooks{};
}

void PlatformSystem::Connect() {
    m_QuitToken = m_Engine.applicationQuitting.Add([this] { m_Platform.Shutdown(); });
    if (!m_Platform.hooks) return;
    engine::Engine* engine = &m_Engine;
    m_Platform.hooks->quit = [engine] { engine->RequestQuit(); };
    m_Platform.hooks->targetFrameRateChanged = [engine](int fps) {
        engine->GetTime().SetTargetFrameRate(fps);
    };
}

void PlatformSystem::Tick(float dt, float unscaledDt) {
    (void)dt;
    (void)unscaledDt;
    m_Platform.Tick();
}

PlatformSystem& PlatformSystem::Install(engine::Engine& engine, Platform platform) {
    engine.SetSystem(std::make_unique<PlatformSystem>(engine, std::move(platform)));
    return *engine.FindSystem<PlatformSystem>();
}

}  // namespace platform
