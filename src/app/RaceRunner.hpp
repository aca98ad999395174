#pragma once
// The scripted race runner: plays a number of races from start-up with no one at the controls.
// It taps the main menu's play button through the canvas (the route a finger takes), steers
// the player with small drags towards the tube's bottom, answers the revive offer by a fixed
// rule by tapping the revive screen's buttons, taps through the results screen (the cup's card
// pack, else Continue or Retry) and, when it follows, the worldwide leaderboard (a second after
// each climb stops: the doubling video once, then Continue), and writes one JSON line per race
// (race number, track length, bots, the player's place counted from 1 or death, coins paid,
// wallet after, standings, the screens and popups shown during the race in order, simulated
// seconds, frames, wall milliseconds, power-ups used and bots they hit, the racers the player
// knocked out, bots knocked out by bots, the player's deaths by cause, the cause of the death the
// race ended with, bots that fell off the track, cards credited, and the leaderboard: the rank it
// opened at, the rank its climbs reached and the rank stored on leaving, or null; with a count of
// heap allocations, those after its first second of racing); it uses each
// power-up it receives after a short random delay. A summary line goes to standard error. A
// race's line is written once the player is on the way out of its results (and of the pack or
// the leaderboard after them): the curtain comes down or the menu opens; the run stops there after
// the last race, so the cup's step and the board's rank are saved. Everything but the wall time
// follows from the seed, so two runs with one seed write the same reports. A report line that
// cannot be written (a full disk) ends the run with 1 and one line naming the file.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

enum class ReviveRule { Never, SkipIt, Advert };

struct RaceRunOptions {
    int races = 3;
    ReviveRule revive = ReviveRule::Never;
    std::string reportPath;          // empty: standard output
    std::uint32_t seed = 0;          // the run's seed (the power-up delays are drawn from it)
    long frameLimit = 60 * 60 * 30;  // frames one race (its build included) may take before the run gives up
    long plannedFrames =
        0;  // > 0: the run ends, as planned, after this many frames (a window run's --frames)
    // When set, the heap allocations counted so far: each race's line then gives those its racing
    // frames made after the first second of racing, up to the player's finish
    // ("allocations_after_first_second").
    std::function<long()> heapAllocations;
};

// Parses "never", "skipit" or "advert"; false for anything else.
bool ParseReviveRule(const std::string& text, ReviveRule& rule);

// Plays the races on an engine whose scenes are registered and "Preload" loaded, advancing it
// one frame at a time with `step` (the engine's own step when empty; a window passes its frame,
// which returns false once the window is closed). Returns 0 when every race was played or the
// run ended as planned, 1 when it stopped short (logged).
int RunRaces(engine::Engine& engine, const RaceRunOptions& options, const std::function<bool()>& step = {});

}  // namespace app
