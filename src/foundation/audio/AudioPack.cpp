/*
 * Moves a selected index through a list of clips and returns the clip it lands on. Next and
 * Previous share Step, which stores the new index; GetRandom leaves it untouched. An empty list
 * yields the default clip.
 */
#include "foundation/audio/AudioPack.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

const engine::AudioClipRef& AudioPack::SelectedAudioClip() const {
    // The clip list is public and can shrink after a step, so the stored index is checked again
    // here.
    if (selectedAudioClipIndex < 0 || selectedAudioClipIndex >= static_cast<int>(audioClips.size()))
        return defaultAudioClip;
    return audioClips[static_cast<std::size_t>(selectedAudioClipIndex)];
}

engine::AudioClipRef AudioPack::Step(int delta, bool loop) {
    const int count = static_cast<int>(audioClips.size());
    if (count == 0) return defaultAudioClip;
    int index = selectedAudioClipIndex + delta;
    // Adding count handles negative steps: with 3 clips, index 0 and delta -1, the first remainder
    // is -1, and (-1 + 3) % 3 gives 2.
    if (loop)
        index = ((index % count) + count) % count;
    else
        index = std::clamp(index, 0, count - 1);
    selectedAudioClipIndex = index;
    return audioClips[static_cast<std::size_t>(index)];
}

engine::AudioClipRef AudioPack::Next(bool loop) {
    return Step(1, loop);
}
engine::AudioClipRef AudioPack::Previous(bool loop) {
    return Step(-1, loop);
}

engine::AudioClipRef AudioPack::GetRandom() const {
    if (audioClips.empty()) return defaultAudioClip;
    engine::Engine* e = engine::Engine::Current();
    int i = e ? e->GetRandom().Range(0, static_cast<int>(audioClips.size())) : 0;
    return audioClips[static_cast<std::size_t>(i)];
}
