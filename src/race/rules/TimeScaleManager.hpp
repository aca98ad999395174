#pragma once
// Freezes the game's clock while a full-screen advert covers the race and gives it back after.
// The saved scale belongs to the running engine, so a fresh engine starts with nothing saved.
// A pause taken while the clock already stood still saves 0, and the resume gives back 0: the
// pause/resume pair always closes, so a later pause works again.
namespace engine {
class Engine;
}

namespace Lirrow {

class TimeScaleManager {
public:
    // Save the current time scale (once: a second pause keeps the first value) and stop the clock.
    static void Pause();
    // Give back the saved scale, when there is one.
    static void Resume();
    // The saved scale, or -1 when nothing is saved.
    static float SavedTimeScale();
};

// Per-engine state of TimeScaleManager (an engine service).
struct TimeScaleState {
    explicit TimeScaleState(engine::Engine&) {}
    float _timeScale = -1;
};

}  // namespace Lirrow
