/*
 * Sends each request to its hook if one is set, otherwise to the service looked up at call time.
 */
#include "ui/UIFeedbackHooks.hpp"

namespace Pelmar::Common::View {

void UIFeedbackHooks::PlayHaptic(Haptic::HapticEvent event) {
    UIFeedbackHooks* hooks = Current();
    // Current is null only without an engine, so the engine dereference below has one.
    if (!hooks) return;
    if (hooks->haptic)
        hooks->haptic(event);
    else if (auto* manager = Haptic::HapticManager::Find(*engine::Engine::Current()))
        manager->ApplyHaptic(event);
}

void UIFeedbackHooks::PlaySound(SFXAudioType type) {
    UIFeedbackHooks* hooks = Current();
    if (!hooks) return;
    if (hooks->sfx)
        hooks->sfx(type);
    else if (AudioLibrary* library = AudioLibrary::Instance())
        library->PlaySFX(type);
}

}  // namespace Pelmar::Common::View
