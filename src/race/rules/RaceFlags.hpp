#pragma once
// The race flow's two flags that the racers, the touch input and the camera read: the start
// button's initialisation has run (GameInitialized) and the countdown is over (GameStarted).
// The race flow writes them; they live in the running engine, so a fresh engine starts with
// both off and a test can set them without building the whole flow.
#include "engine/core/Engine.hpp"

struct RaceFlags {
    explicit RaceFlags(engine::Engine&) {}

    bool GameInitialized = false;
    bool GameStarted = false;

    static RaceFlags& Of(engine::Engine& engine) { return engine.GetSystem<RaceFlags>(); }
};
