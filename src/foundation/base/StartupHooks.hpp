#pragma once
// What the start-up loader needs of the screens and the world, which come up in later scenes:
// the launch canvas's progress bar, whether the UI manager and the world manager are ready, the
// loading curtain that covers the switch to the game, and the world's sky. The UI and world
// subsystems fill these in when their managers exist; a hook left empty is taken as ready (or,
// for the curtain, as running the switch at once), so a build without those screens still starts.
#include <functional>

#include "engine/core/Engine.hpp"

struct StartupHooks {
    explicit StartupHooks(engine::Engine&) {}

    std::function<void(float progress, bool animate)> setProgress;
    std::function<bool()> isUIReady;     // UIManager.IsInitialized
    std::function<bool()> isWorldReady;  // WorldManager.IsInitialized
    // Shows the loading curtain and runs `work` once it has opened.
    std::function<void(std::function<void()> work)> showLoadingView;
    // Makes the current world's sky the scene-wide sky, when the world has one.
    std::function<void()> applyWorldSky;

    static StartupHooks* Current() {
        engine::Engine* e = engine::Engine::Current();
        return e ? &e->GetSystem<StartupHooks>() : nullptr;
    }
};
