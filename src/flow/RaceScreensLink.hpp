#pragma once
// What the race flow asks of the race screens: open the pre-run countdown at the start, the
// in-race screen when racing (again after a revive) and the revive offer at a death. The screens
// bind these when they are created and clear them when destroyed; each answers whether its screen
// opened. An unbound hook or a screen that did not open is logged by the flow, which then goes on
// as if the screen had been passed (so a race never stalls on a missing screen).
#include <functional>

#include "engine/core/Engine.hpp"

struct RaceScreensLink {
    explicit RaceScreensLink(engine::Engine&) {}

    std::function<bool()> OpenPreRun;
    std::function<bool()> OpenInGame;
    std::function<bool()> OpenRevive;

    static RaceScreensLink& Of(engine::Engine& engine) { return engine.GetSystem<RaceScreensLink>(); }
};
