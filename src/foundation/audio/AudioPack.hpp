#pragma once
// AudioPack: a settings asset of clips played in turn (next, previous, random) from a selected
// index that returns to 0 whenever the asset is loaded.
#include <vector>

#include "engine/render/AudioClip.hpp"

class AudioPack {
public:
    engine::AudioClipRef defaultAudioClip;
    std::vector<engine::AudioClipRef> audioClips;

    const engine::AudioClipRef& DefaultAudioClip() const { return defaultAudioClip; }
    const std::vector<engine::AudioClipRef>& Clips() const { return audioClips; }
    // The clip at the selected index; the default clip when the pack is empty.
    const engine::AudioClipRef& SelectedAudioClip() const;
    // With loop the index wraps around the pack, without it it stops at the ends.
    engine::AudioClipRef Next(bool loop);
    engine::AudioClipRef Previous(bool loop);
    engine::AudioClipRef GetRandom() const;
    void Reset() { selectedAudioClipIndex = 0; }
    int SelectedIndex() const { return selectedAudioClipIndex; }

private:
    engine::AudioClipRef Step(int delta, bool loop);
    int selectedAudioClipIndex = 0;
};
