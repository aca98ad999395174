#pragma once
// Where the press feedback sends its haptic pulse and click sound. The game's haptic manager and
// audio library hook in here when they exist; a hook left empty is skipped, as the feedback did
// without a game manager or audio library in the scene. Per engine, like every service.
#include <functional>

#include "engine/core/Engine.hpp"

namespace Pelmar::Common::View {

// The haptic and sound kinds the buttons name in their settings.
enum class HapticEvent { ButtonUI };
enum class SFXAudioType { buttonClick };

struct UIFeedbackHooks {
    explicit UIFeedbackHooks(engine::Engine&) {}
    std::function<void(HapticEvent)> haptic;
    std::function<void(SFXAudioType)> sfx;

    static UIFeedbackHooks* Current() {
        engine::Engine* e = engine::Engine::Current();
        return e ? &e->GetSystem<UIFeedbackHooks>() : nullptr;
    }
};

}  // namespace Pelmar::Common::View
