#pragma once
// A sound as the game refers to it: a name, a length in seconds and, when anything makes its
// sound, the maker of its samples. Clips are shared, read-only data found by name in the
// AudioClipLibrary. Samples are made only when a backend that really plays asks for them (the
// window's device, on a clip's first play), so headless runs and tests make none.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioClipSamples {
public:
    virtual ~AudioClipSamples() = default;
    virtual int SampleRate() const = 0;
    // Mono samples in [-1, 1], as many as the clip's length takes at SampleRate(). The same
    // samples on every call: whoever plays the clip may make them again at any time.
    virtual std::vector<float> Render() const = 0;
};

struct AudioClip {
    AudioClip() = default;
    AudioClip(std::string clipName, float seconds, std::shared_ptr<const AudioClipSamples> maker = nullptr)
        : name(std::move(clipName)), length(seconds), samples(std::move(maker)) {}

    std::string name;
    float length = 0;  // seconds at pitch 1
    std::shared_ptr<const AudioClipSamples> samples;  // null: a clip that makes no sound
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
