#pragma once
// The audio of one engine (engine.GetSystem<AudioSystem>()): the backend that makes the sound,
// the listener's global volume and pause, and the clock of every enabled audio source. It starts
// with a recording backend, so headless runs and tests get a journal; the window replaces it at
// start.
//
// Sources are timed on real time by default, as sound plays on whatever the game's time scale
// (a source can opt into scaled time). Listener pause holds every source that does not ignore
// it. The listener's pose goes to the backend in the presentation step.
#include <memory>

#include "engine/core/EngineSystem.hpp"
#include "engine/render/AudioBackend.hpp"
#include "engine/render/EnrolledList.hpp"
#include "engine/render/RecordingAudioBackend.hpp"

namespace engine {

class Engine;
class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);

    AudioBackend& Backend() { return *m_Backend; }
    // A backend put in place hears at once what the sources' own clips are playing.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recording backend when that is the one in use, else null.
    RecordingAudioBackend* Recording() { return dynamic_cast<RecordingAudioBackend*>(m_Backend.get()); }

    float Volume() const { return m_Volume; }
    void SetVolume(float v);
    bool Paused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }

    // The first enabled listener on an active object; null when there is none.
    AudioListener* Listener();

    EnrolledList<AudioSource>& Sources() { return m_Sources; }
    EnrolledList<AudioListener>& Listeners() { return m_Listeners; }
    Engine& GetEngine() const { return m_Engine; }

    void Tick(float dt, float unscaledDt) override;
    void Present() override;

private:
    Engine& m_Engine;
    std::unique_ptr<AudioBackend> m_Backend;
    EnrolledList<AudioSource> m_Sources;
    EnrolledList<AudioListener> m_Listeners;
    float m_Volume = 1;
    bool m_Paused = false;
};

}  // namespace engine
