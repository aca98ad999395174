#pragma once
// The headless audio backend: a journal of every play, one-shot, stop, pause and resume with the
// clip, source and volumes, plus the latest state of each source and of the listener. Property
// changes (Update) are not journalled, as a fade would flood it; read them with LastVoice().
// A long headless run plays sounds in every race, so the journal keeps only its latest
// JournalLimit entries (at least; older ones go in halves) and counts what it let go.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/render/AudioBackend.hpp"

namespace engine {

enum class AudioCall { Play, PlayOneShot, Stop, Pause, Resume };

struct AudioJournalEntry {
    AudioCall call;
    AudioVoice voice;
};

class RecordingAudioBackend final : public AudioBackend {
public:
    void Play(const AudioVoice& v) override { Record(AudioCall::Play, v); }
    void PlayOneShot(const AudioVoice& v) override { Record(AudioCall::PlayOneShot, v); }
    void Stop(const AudioVoice& v) override { Record(AudioCall::Stop, v); }
    void Pause(const AudioVoice& v) override { Record(AudioCall::Pause, v); }
    void Resume(const AudioVoice& v) override { Record(AudioCall::Resume, v); }
    void Update(const AudioVoice& v) override { m_Last[v.source] = v; }
    void SetListener(Vec3 position, Quat rotation, float volume, bool paused) override;

    static constexpr std::size_t JournalLimit = 4096;

    const std::vector<AudioJournalEntry>& Journal() const { return m_Journal; }
    std::size_t Forgotten() const { return m_Forgotten; }
    // Entries of one call, optionally only those of one clip.
    std::vector<AudioJournalEntry> Entries(AudioCall call, std::string_view clip = {}) const;
    std::size_t Count(AudioCall call, std::string_view clip = {}) const { return Entries(call, clip).size(); }
    // The latest voice seen for a source (journalled or updated); null when never seen.
    const AudioVoice* LastVoice(std::uint64_t source) const;
    void Clear() {
        m_Journal.clear();
        m_Forgotten = 0;
    }

    Vec3 ListenerPosition() const { return m_ListenerPosition; }
    float ListenerVolume() const { return m_ListenerVolume; }
    bool ListenerPaused() const { return m_ListenerPaused; }

private:
    void Record(AudioCall call, const AudioVoice& v);

    std::vector<AudioJournalEntry> m_Journal;
    std::size_t m_Forgotten = 0;
    std::map<std::uint64_t, AudioVoice> m_Last;
    Vec3 m_ListenerPosition{0, 0, 0};
    Quat m_ListenerRotation{1, 0, 0, 0};
    float m_ListenerVolume = 1;
    bool m_ListenerPaused = false;
};

}  // namespace engine
