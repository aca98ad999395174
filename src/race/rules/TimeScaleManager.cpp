#include "race/rules/TimeScaleManager.hpp"

#include "engine/core/Engine.hpp"

namespace Lirrow {

void TimeScaleManager::Pause() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    TimeScaleState& s = e->GetSystem<TimeScaleState>();
    if (s._timeScale < 0) {
        s._timeScale = e->GetTime().TimeScale();
        e->GetTime().SetTimeScale(0);
    }
}

void TimeScaleManager::Resume() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    TimeScaleState& s = e->GetSystem<TimeScaleState>();
    // A saved 0 is given back too, so the saved slot is freed and the next pause is not ignored.
    if (s._timeScale >= 0) {
        e->GetTime().SetTimeScale(s._timeScale);
        s._timeScale = -1;
    }
}

float TimeScaleManager::SavedTimeScale() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetSystem<TimeScaleState>()._timeScale : -1.0f;
}

}  // namespace Lirrow
