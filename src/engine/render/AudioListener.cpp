/*
 * Enters the listener in the AudioSystem's list while it is enabled and removes it when it is
 * disabled.
 */
#include "engine/render/AudioListener.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/AudioSystem.hpp"

namespace engine {

void AudioListener::OnEnable() {
    GetEngine().GetSystem<AudioSystem>().Listeners().Add(*this);
}

void AudioListener::OnDisable() {
    GetEngine().GetSystem<AudioSystem>().Listeners().Remove(*this);
}

}  // namespace engine
