#pragma once
// The platform inside an engine: ticks every service in frame step 4 (so answers reach the game at
// one fixed point of the frame, after the updates that asked), shuts the services down when the
// application quits (pending completions then fail, while the game's objects still exist), and
// passes the application's quit and target frame rate on to the engine. An engine that was never
// given a platform gets the recording set, so a test never reaches a real service by accident.
//
//   platform::PlatformSystem::Install(engine, platform::MakeHeadlessPlatform(settings));   // app
//   platform::PlatformSystem::Of(GetEngine()).gameServices->ShowRewardedVideo(...);        // game
#include "engine/core/Engine.hpp"
#include "engine/core/EngineSystem.hpp"
#include "platform/Platform.hpp"

namespace platform {

class PlatformSystem final : public engine::EngineSystem {
public:
    explicit PlatformSystem(engine::Engine& engine);
    PlatformSystem(engine::Engine& engine, Platform platform);
    ~PlatformSystem() override;
    PlatformSystem(const PlatformSystem&) = delete;
    PlatformSystem& operator=(const PlatformSystem&) = delete;

    Platform& Get() { return m_Platform; }
    void Tick(float dt, float unscaledDt) override;
    // Before the tweens and other step-4 systems: the game reacts to answers in the same frame.
    int Order() const override { return -1000; }

    static Platform& Of(engine::Engine& engine) { return engine.GetSystem<PlatformSystem>().Get(); }
    static PlatformSystem& Install(engine::Engine& engine, Platform platform);

private:
    void Connect();
    engine::Engine& m_Engine;
    Platform m_Platform;
    engine::EventToken m_QuitToken = 0;
};

}  // namespace platform
