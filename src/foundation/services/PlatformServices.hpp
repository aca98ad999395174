#pragma once
// Where the game's code finds the platform services of the running engine: the game services
// (remote configuration, adverts, analytics), the vibrator and the application facts. They are
// the engine's platform (platform::PlatformSystem): the set the app installed at start, or the
// recording set in an engine that was given none, so a test never reaches a real service by
// accident. With no engine running every lookup reads null and its callers log and skip.
#include "engine/core/Engine.hpp"
#include "platform/PlatformSystem.hpp"

namespace foundation {

inline platform::Platform* CurrentPlatform() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &platform::PlatformSystem::Of(*e) : nullptr;
}
// The same, but never installs the recording set: for clean-up, when a lookup must not create.
inline platform::Platform* InstalledPlatform() {
    engine::Engine* e = engine::Engine::Current();
    auto* system = e ? e->FindSystem<platform::PlatformSystem>() : nullptr;
    return system ? &system->Get() : nullptr;
}

inline platform::IGameServices* CurrentGameServices() {
    platform::Platform* p = CurrentPlatform();
    return p ? p->gameServices.get() : nullptr;
}
inline platform::IVibrator* CurrentVibrator() {
    platform::Platform* p = CurrentPlatform();
    return p ? p->vibrator.get() : nullptr;
}
inline platform::INotifications* CurrentNotifications() {
    platform::Platform* p = CurrentPlatform();
    return p ? p->notifications.get() : nullptr;
}
inline platform::IApplication* CurrentApplication() {
    platform::Platform* p = CurrentPlatform();
    return p ? p->application.get() : nullptr;
}

}  // namespace foundation
