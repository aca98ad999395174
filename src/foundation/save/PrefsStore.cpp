/*
 * Finds the running engine's preferences store, falling back to memory so that callers always get
 * a usable reference.
 */
#include "foundation/save/PrefsStore.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace foundation {

engine::Preferences& PrefsStore() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
        static engine::Preferences detached;
        engine::Log::Error("Preferences used with no running engine; values are kept in memory only");
        return detached;
    }
    if (auto* prefs = e->FindSystem<engine::Preferences>()) return *prefs;
    engine::Log::Warning("No preferences store installed; saved values are kept in memory only");
    // Installing the store lets the next call find it, so values persist between calls and the
    // warning is not repeated.
    e->SetSystem(std::make_unique<engine::Preferences>());
    return *e->FindSystem<engine::Preferences>();
}

}  // namespace foundation
