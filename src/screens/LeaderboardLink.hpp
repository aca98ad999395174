#pragma once
// What the leaderboards ask of the power-up hub, which keeps the race's leaderboard points and the
// flags of a show between the finish and the board: whether this is the first show of the run
// (the first show gives a first-placed player a rank back), whether the current show's points
// were doubled by a video, the doubling itself, and the hub's row colours for the older board.
// The hub binds these when it is enabled and clears them when disabled; an unbound hook reads as
// "no hub": not the first show, not doubled, nothing added, no colours.
#include <functional>

#include "engine/core/Engine.hpp"

class LeaderboardColorPicker;

struct LeaderboardLink {
    explicit LeaderboardLink(engine::Engine&) {}

    // True once per run: the first show of the process clears the hub's flag as it reads it.
    std::function<bool()> TakeFirstShowOfRun;
    std::function<bool()> IsReactivated;
    std::function<void(bool)> SetReactivated;
    // A doubling video succeeded: the race's points once more, pushed to the boards.
    std::function<void()> DoubleAssignPoints;
    std::function<const LeaderboardColorPicker*()> HubColors;

    static LeaderboardLink& Of(engine::Engine& engine) { return engine.GetSystem<LeaderboardLink>(); }
};
