#pragma once
// The clips of one engine by name (engine.GetSystem<AudioClipLibrary>()). Content registers each
// clip with its length; game code and templates look them up by name. Looking up a name that was
// never registered logs a warning and gives null, which every audio call accepts quietly or with
// its own warning, so a missing sound never stops the game.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AudioClip.hpp"

namespace engine {

class Engine;

class AudioClipLibrary {
public:
    explicit AudioClipLibrary(Engine& engine) { (void)engine; }

    // Registering a name again replaces the clip (with a warning when the length differs);
    // holders of the old clip keep it. `samples` makes the clip's sound (none: a silent clip).
    AudioClipRef Register(std::string name, float lengthSeconds,
                          std::shared_ptr<const AudioClipSamples> samples = nullptr);
    AudioClipRef Find(std::string_view name) const;
    bool Has(std::string_view name) const { return m_Clips.contains(name); }
    std::vector<std::string> Names() const;
    std::size_t Count() const { return m_Clips.size(); }

private:
    std::map<std::string, AudioClipRef, std::less<>> m_Clips;
};

}  // namespace engine
