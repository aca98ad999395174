#pragma once
// Where the game's code finds the platform services of its engine: the game services (remote
// configuration, adverts, analytics), the vibrator and the application facts. The app or a test
// hands them over once at start; game code asks through the running engine, so each engine has
// its own. A service that was never handed over reads as null and its callers log and skip.
#include <memory>

#include "engine/core/Engine.hpp"
#include "platform/Application.hpp"
#include "platform/GameServices.hpp"
#include "platform/Vibrator.hpp"

class GameServicesLink {
public:
    explicit GameServicesLink(engine::Engine&) {}

    void SetGameServices(std::shared_ptr<platform::IGameServices> s) { m_GameServices = std::move(s); }
    void SetVibrator(std::shared_ptr<platform::IVibrator> v) { m_Vibrator = std::move(v); }
    void SetApplication(std::shared_ptr<platform::IApplication> a) { m_Application = std::move(a); }

    platform::IGameServices* GameServices() const { return m_GameServices.get(); }
    platform::IVibrator* Vibrator() const { return m_Vibrator.get(); }
    platform::IApplication* Application() const { return m_Application.get(); }

    // The link of the running engine, or null when no engine runs.
    static GameServicesLink* Current() {
        engine::Engine* e = engine::Engine::Current();
        return e ? &e->GetSystem<GameServicesLink>() : nullptr;
    }
    static platform::IGameServices* CurrentGameServices() {
        GameServicesLink* link = Current();
        return link ? link->GameServices() : nullptr;
    }

private:
    std::shared_ptr<platform::IGameServices> m_GameServices;
    std::shared_ptr<platform::IVibrator> m_Vibrator;
    std::shared_ptr<platform::IApplication> m_Application;
};
