/*
 * Keeps one manager per engine in an engine system slot and starts routines through the
 * component's own StartRoutine. A start by name calls the registered factory and records the
 * handle under that name, which is the list that stopping by name works from. Routines handed in
 * directly are not recorded, so only their handle can stop them. Delayed calls wrap the later
 * start or stop in a waiting routine; a name still waiting is not recorded yet, so stopping by
 * name does not cancel it.
 */
#include "foundation/base/RoutineManager.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace {
struct RoutineManagerSlot {
    explicit RoutineManagerSlot(engine::Engine&) {}
    engine::Ref<RoutineManager> instance;
};
}  // namespace

bool RoutineManager::Gone() const {
    return !IsAlive() || !GetGameObject().IsAlive();
}

RoutineManager* RoutineManager::instance() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetSystem<RoutineManagerSlot>().instance.Get() : nullptr;
}

RoutineManager* RoutineManager::Instance() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    auto& slot = e->GetSystem<RoutineManagerSlot>();
    // An empty reference falls through to a new manager, whose m_Routines starts empty, so names
    // must be registered on it again.
    if (RoutineManager* held = slot.instance.Get()) return held;
    engine::GameObject& obj = e->CreateObject("[RoutineManager]");
    e->DontDestroyOnLoad(obj);
    slot.instance = engine::Ref<RoutineManager>(&obj.AddComponent<RoutineManager>());
    return slot.instance.Get();
}

void RoutineManager::RegisterRoutine(std::string name, NamedRoutine routine) {
    // Registering a name again replaces its factory for later starts.
    m_Routines[std::move(name)] = std::move(routine);
}

engine::RoutineHandle RoutineManager::StartNamed(std::string_view methodName, const std::any& value) {
    if (Gone()) return {};
    auto it = m_Routines.find(methodName);
    if (it == m_Routines.end()) {
        engine::Log::Error("RoutineManager: no routine named \"{}\"", methodName);
        return {};
    }
    engine::RoutineHandle handle = StartRoutine(it->second(value));
    auto& started = m_Started[std::string(methodName)];
    // Finished handles are dropped on each start, so the list stays short: with three recorded and
    // two finished, a new running one leaves two.
    std::erase_if(started, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    if (handle.IsRunning()) started.push_back(handle);
    return handle;
}

engine::RoutineHandle RoutineManager::StartExternalRoutine(std::string_view methodName) {
    return StartNamed(methodName, {});
}

engine::RoutineHandle RoutineManager::StartExternalRoutine(engine::Routine routine) {
    if (Gone()) return {};
    return StartRoutine(std::move(routine));
}

engine::RoutineHandle RoutineManager::StartExternalRoutine(std::string_view methodName, std::any value) {
    return StartNamed(methodName, value);
}

engine::Routine RoutineManager::Delayed(float delay, std::function<void()> then) {
    co_await engine::WaitForSecondsRealtime{delay};
    then();
}

engine::RoutineHandle RoutineManager::StartExternalRoutineDelayed(std::string_view methodName, float delay) {
    if (Gone()) return {};
    // The name is copied because the caller's view may not outlive the wait. It is looked up only
    // afterwards, so a name registered meanwhile is found.
    return StartRoutine(Delayed(delay, [this, name = std::string(methodName)] { StartNamed(name, {}); }));
}

engine::RoutineHandle RoutineManager::StartExternalRoutineDelayed(engine::Routine routine, float delay) {
    if (Gone()) return {};
    // The routine is held until the wait is over; it is dropped unstarted if the wait is stopped.
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    // std::function needs a copyable callable; the shared pointer lets the lambda be copied
    // without copying the routine.
    return StartRoutine(Delayed(delay, [this, held] { StartRoutine(std::move(*held)); }));
}

engine::RoutineHandle RoutineManager::StartExternalRoutineDelayed(std::string_view methodName, std::any value,
                                                                  float delay) {
    if (Gone()) return {};
    return StartRoutine(Delayed(delay, [this, name = std::string(methodName), value = std::move(value)] {
        StartNamed(name, value);
    }));
}

void RoutineManager::StopExternalRoutine(std::string_view methodName) {
    if (Gone()) return;
    auto it = m_Started.find(methodName);
    if (it == m_Started.end()) return;
    // The list is taken out of the map first, so the loop does not depend on m_Started while
    // routines are being stopped.
    std::vector<engine::RoutineHandle> handles = std::move(it->second);
    m_Started.erase(it);
    for (const auto& h : handles) StopRoutine(h);
}

void RoutineManager::StopExternalRoutine(engine::RoutineHandle handle) {
    if (Gone()) return;
    StopRoutine(handle);
}

void RoutineManager::StopExternalRoutineDelayed(engine::RoutineHandle handle, float delay) {
    if (Gone()) return;
    // The waiting routine's handle is not returned, so the caller cannot cancel the pending stop.
    StartRoutine(Delayed(delay, [this, handle] { StopRoutine(handle); }));
}
