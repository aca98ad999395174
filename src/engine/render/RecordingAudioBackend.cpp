/*
 * Each recorded call lands twice: at the end of the bounded journal, and over the source's entry
 * in a map that trimming leaves alone, so LastVoice() still answers for sources whose journal
 * entries are gone.
 */
#include "engine/render/RecordingAudioBackend.hpp"

namespace engine {

void RecordingAudioBackend::Record(AudioCall call, const AudioVoice& v) {
    // At 8192 entries the oldest 4096 go in one erase and the new one makes 4097, so the rest are
    // shifted once per 4096 calls, not on each.
    if (m_Journal.size() >= 2 * JournalLimit) {
        const std::size_t drop = m_Journal.size() - JournalLimit;
        m_Journal.erase(m_Journal.begin(), m_Journal.begin() + static_cast<std::ptrdiff_t>(drop));
        m_Forgotten += drop;
    }
    m_Journal.push_back(AudioJournalEntry{call, v});
    m_Last[v.source] = v;
}

void RecordingAudioBackend::SetListener(Vec3 position, Quat rotation, float volume, bool paused) {
    m_ListenerPosition = position;
    m_ListenerRotation = rotation;
    m_ListenerVolume = volume;
    m_ListenerPaused = paused;
}

std::vector<AudioJournalEntry> RecordingAudioBackend::Entries(AudioCall call, std::string_view clip) const {
    std::vector<AudioJournalEntry> out;
    for (const auto& e : m_Journal)
        if (e.call == call && (clip.empty() || e.voice.clip == clip)) out.push_back(e);
    return out;
}

// Map nodes stay put, so the pointer survives later insertions, but what it shows changes with the
// source's next call.
const AudioVoice* RecordingAudioBackend::LastVoice(std::uint64_t source) const {
    auto it = m_Last.find(source);
    return it == m_Last.end() ? nullptr : &it->second;
}

}  // namespace engine
