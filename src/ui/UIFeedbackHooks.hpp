#pragma once
// Where the press feedback sends its haptic pulse and click sound. A hook that is set wins (the
// race's game manager hands its haptic manager over here); otherwise the haptic goes to a live
// haptic manager and the sound to the audio library, and each is skipped when there is none, so
// the scale feedback still plays. Per engine, like every service.
#include <functional>

#include "engine/core/Engine.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/services/Haptics.hpp"

namespace Pelmar::Common::View {

struct UIFeedbackHooks {
    explicit UIFeedbackHooks(engine::Engine&) {}
    std::function<void(Haptic::HapticEvent)> haptic;
    std::function<void(SFXAudioType)> sfx;

    static UIFeedbackHooks* Current() {
        engine::Engine* e = engine::Engine::Current();
        return e ? &e->GetSystem<UIFeedbackHooks>() : nullptr;
    }
    static void PlayHaptic(Haptic::HapticEvent event);
    static void PlaySound(SFXAudioType type);
};

}  // namespace Pelmar::Common::View
