#pragma once
// The click handlers of the older leaderboard's three buttons. Each click waits 0.1 s (scaled
// time) before it acts, so the button's press shows first: the doubling video (through the score
// manager's "doubleup_rank"), and get or continue, which both leave for the main menu as the next
// level's button does. Every click starts its own wait: two clicks within 0.1 s act twice.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

class LeaderboardButtons : public engine::Component {
public:
    static constexpr float DelaySeconds = 0.1f;

    void OnMultiply();
    void OnGet();
    void OnContinue();

private:
    static engine::Routine Delay(std::function<void()> action, float seconds);
};
