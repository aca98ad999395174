#pragma once
// What the named effects need to know of the race and the power-ups, which live in later
// subsystems: whether a race is running (the power-up sounds only play during one) and whether the
// opponents are frozen (the scream of a frozen bot is the ice breaking). The race and power-up
// managers fill these in; a hook left empty reads as false.
#include <functional>

#include "engine/core/Engine.hpp"

struct SoundEffectHooks {
    explicit SoundEffectHooks(engine::Engine&) {}

    std::function<bool()> gameStarted;      // GameManager.GameStarted
    std::function<bool()> opponentsFrozen;  // the power-up hub's isFreezed

    static bool GameStarted() { return Ask(&SoundEffectHooks::gameStarted); }
    static bool OpponentsFrozen() { return Ask(&SoundEffectHooks::opponentsFrozen); }

private:
    static bool Ask(std::function<bool()> SoundEffectHooks::*hook) {
        engine::Engine* e = engine::Engine::Current();
        if (!e) return false;
        const auto& f = e->GetSystem<SoundEffectHooks>().*hook;
        return f && f();
    }
};
