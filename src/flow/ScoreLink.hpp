#pragma once
// What the race's score tells the screens about the coins it grants, one event per kind, so the
// results screen's tally can follow them without the score knowing the screens. Per engine, so
// a listener made before the race scene's score manager still hears it.
#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"

struct ScoreLink {
    explicit ScoreLink(engine::Engine&) {}

    engine::Event<int> KillGoldEarned;     // each kick's bonus
    engine::Event<int> GlideGoldEarned;    // each air-time bonus that shows its notice
    engine::Event<int> LandingGoldEarned;  // each perfect landing's bonus

    static ScoreLink& Of(engine::Engine& engine) { return engine.GetSystem<ScoreLink>(); }
};
