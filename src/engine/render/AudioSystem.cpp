/*
 * Steps the clocks of the enrolled sources in Tick, and in Present hands the backend the
 * listener's pose and the voices of placed sounds. Both walk the same source list, and both read
 * the pause flag: Tick to hold sources back, Present to pass it on.
 */
#include "engine/render/AudioSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/render/AudioListener.hpp"
#include "engine/render/AudioSource.hpp"

namespace engine {

AudioSystem::AudioSystem(Engine& engine)
    : m_Engine(engine), m_Backend(std::make_unique<RecordingAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is swapped for a NullAudioBackend, so m_Backend always points at something and its
    // users need no check.
    m_Backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // Music a scene started on awake keeps playing on the new backend.
    m_Sources.ForEach([&](AudioSource& s) { s.ReplayTo(*m_Backend); });
}

void AudioSystem::SetVolume(float v) {
    m_Volume = std::clamp(v, 0.0f, 1.0f);
}

AudioListener* AudioSystem::Listener() {
    for (AudioListener* l : m_Listeners.Live())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::Tick(float dt, float unscaledDt) {
    m_Sources.ForEach([&](AudioSource& s) {
        if (m_Paused && !s.IgnoreListenerPause()) return;
        s.Advance(s.UsesScaledTime() ? dt : unscaledDt);
    });
}

void AudioSystem::Present() {
    // Without a listener the pose stays at the origin, unrotated, while volume and pause still go
    // out.
    Vec3 position{0, 0, 0};
    Quat rotation = Quaternions::Identity;
    if (AudioListener* l = Listener()) {
        position = l->GetTransform().Position();
        rotation = l->GetTransform().Rotation();
    }
    m_Backend->SetListener(position, rotation, m_Volume, m_Paused);
    // Placed sounds follow their objects.
    m_Sources.ForEach([&](AudioSource& s) {
        if (s.IsPlaying() && s.SpatialBlend() > 0) m_Backend->Update(s.Voice());
    });
}

}  // namespace engine
