#pragma once
// EventBus: the game's hub of race and menu signals. Raisers and listeners never hold each other.
//
//   EventBus::OnRaceStart().Add(this, &RaceManager::HandleRaceStart);   // owner-keyed
//   EventBus::OnRaceStart().Remove(this, &RaceManager::HandleRaceStart);
//   EventBus::OnRacePositionChange().Invoke(oldPos, newPos);
//
// Each accessor returns the event of the running engine (Engine::Current()): the events live in
// a per-engine EventHub, so a fresh engine starts with no listeners and nothing outlives its
// engine. Handlers run synchronously, in the order they were added, over a snapshot of the list;
// a handler added with an owner object is skipped once that owner is destroyed, so a listener
// that forgot to remove itself can never be called after it died.
#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"
#include "foundation/base/RacerStates.hpp"

class CharController;
class UpgradeButton;

class EventHub {
public:
    explicit EventHub(engine::Engine&) {}
    EventHub() = default;
#define EVENTBUS_EVENT(name, ...) engine::Event<__VA_ARGS__> name;
#include "foundation/base/EventBus.inc"
#undef EVENTBUS_EVENT
};

class EventBus {
public:
    // The hub of the running engine; a detached hub (logged) when no engine runs.
    static EventHub& Hub();

#define EVENTBUS_EVENT(name, ...)               \
    static engine::Event<__VA_ARGS__>& name() { \
        return Hub().name;                      \
    }
#include "foundation/base/EventBus.inc"
#undef EVENTBUS_EVENT
};
