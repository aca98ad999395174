/*
 * Keeps clips in a map ordered by name and hands out shared pointers to them. Register always
 * stores a freshly made clip, so a replaced one lives on unchanged for those who hold it.
 */
#include "engine/render/AudioClipLibrary.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

AudioClipRef AudioClipLibrary::Register(std::string name, float lengthSeconds,
                                      std::shared_ptr<const AudioClipSamples> samples) {
    if (name.empty()) {
        Log::Warning("Audio clip without a name was not registered");
        return nullptr;
    }
    // The negated comparison catches negative lengths and NaN, and isfinite adds infinity. The
    // clip is still registered, with length 0.
    if (!(lengthSeconds >= 0) || !std::isfinite(lengthSeconds)) {
        Log::Warning("Audio clip '{}' has an invalid length {}; using 0", name, lengthSeconds);
        lengthSeconds = 0;
    }
    // The name is copied here because the lookup and the insertion below still need it.
    auto clip = std::make_shared<const AudioClip>(AudioClip{name, lengthSeconds, std::move(samples)});
    auto it = m_Clips.find(name);
    if (it != m_Clips.end()) {
        if (it->second->length != lengthSeconds)
            Log::Warning("Audio clip '{}' registered again with length {} (was {})", name, lengthSeconds,
                         it->second->length);
        it->second = clip;
    } else {
        m_Clips.emplace(std::move(name), clip);
    }
    return clip;
}

AudioClipRef AudioClipLibrary::Find(std::string_view name) const {
    auto it = m_Clips.find(name);
    if (it != m_Clips.end()) return it->second;
    // Has answers the same question without logging.
    Log::Warning("Audio clip '{}' is not registered", name);
    return nullptr;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(m_Clips.size());
    for (const auto& [name, clip] : m_Clips) out.push_back(name);
    return out;
}

}  // namespace engine
