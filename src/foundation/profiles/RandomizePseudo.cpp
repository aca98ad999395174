/*
 * Keeps one RandomizePseudo for each engine and draws names at random from a pool. Awake claims a
 * slot stored as an engine system, and instance() reads it back. The drawing methods are static
 * and touch no instance, so they work before any Awake.
 */
#include "foundation/profiles/RandomizePseudo.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace {
// The kept instance's slot lives in the engine, like every single-instance manager's.
struct RandomizePseudoSlot {
    explicit RandomizePseudoSlot(engine::Engine&) {}
    engine::Ref<RandomizePseudo> kept;
};
}  // namespace

RandomizePseudo* RandomizePseudo::instance() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetSystem<RandomizePseudoSlot>().kept.Get() : nullptr;
}

void RandomizePseudo::Awake() {
    RandomizePseudoSlot& slot = GetEngine().GetSystem<RandomizePseudoSlot>();
    // Only a second object is destroyed. It returns before it writes the slot, so the first one
    // stays registered.
    if (slot.kept && slot.kept.Get() != this) {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    slot.kept = this;
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

std::vector<std::string> RandomizePseudo::GetRandomPseudos(const PseudoPool* list, int numberRequired,
                                                           bool duplicateAllowed, int minCharacterCount,
                                                           int maxCharacterCount) {
    std::vector<std::string> out;
    if (!list || numberRequired < 1 || list->_strings.empty()) return out;
    if (!duplicateAllowed && static_cast<int>(list->_strings.size()) < numberRequired) {
        engine::Log::Warning("Not enough element in {} to have no duplicate", list->name);
        duplicateAllowed = true;
    }
    // The draws need the engine's random source, so without an engine even a filled pool gives an
    // empty result.
    engine::Engine* e = engine::Engine::Current();
    if (!e) return out;
    out.reserve(static_cast<std::size_t>(numberRequired));
    if (!duplicateAllowed) {
        // A copy, because each draw removes its entry and the pool must keep its names. It holds
        // at least numberRequired entries here, so it cannot run out: 3 names from a pool of 5 are
        // drawn from 5, 4 and then 3 entries.
        std::vector<std::string> left = list->_strings;
        for (int k = 0; k < numberRequired; ++k) {
            const int i = e->GetRandom().Range(0, static_cast<int>(left.size()));
            out.push_back(std::move(left[static_cast<std::size_t>(i)]));
            left.erase(left.begin() + i);
        }
    } else {
        for (int k = 0; k < numberRequired; ++k)
            out.push_back(GetRandomPseudo(list, minCharacterCount, maxCharacterCount));
    }
    return out;
}

std::string RandomizePseudo::GetRandomPseudo(const PseudoPool* list, int min, int max) {
    if (!list || list->_strings.empty()) return {};
    return list->GetRandomString(min, max);
}
