#include "foundation/base/EventBus.hpp"

#include "engine/core/Log.hpp"

EventHub& EventBus::Hub() {
    if (engine::Engine* current = engine::Engine::Current()) return current->GetSystem<EventHub>();
    // Raising outside a running engine reaches nobody; a shared spare keeps the call harmless.
    static EventHub spare;
    engine::Log::Error("EventBus used with no running engine");
    spare = EventHub();
    return spare;
}
