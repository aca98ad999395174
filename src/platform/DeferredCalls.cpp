#include "platform/DeferredCalls.hpp"

#include <exception>

#include "engine/core/Log.hpp"

namespace platform {

void DeferredCalls::Add(int frames, std::function<void()> onDue, std::function<void()> onShutdown) {
    if (m_ShutDown) {
        Run(onShutdown);
        return;
    }
    m_Entries.push_back(Entry{frames < 1 ? 1 : frames, std::move(onDue), std::move(onShutdown)});
}

void DeferredCalls::Tick() {
    if (m_ShutDown || m_Entries.empty()) return;
    // Take the due entries out before calling anything: a callback may add requests (they belong to
    // a later frame) or even shut the service down (the rest then fail, once).
    std::vector<Entry> due;
    std::vector<Entry> waiting;
    for (auto& e : m_Entries) (--e.framesLeft <= 0 ? due : waiting).push_back(std::move(e));
    m_Entries = std::move(waiting);
    for (const auto& e : due) Run(e.onDue);
}

void DeferredCalls::Shutdown() {
    m_ShutDown = true;
    // A shutdown callback may not add entries (they fail at once), so this loop ends.
    std::vector<Entry> pending = std::move(m_Entries);
    m_Entries.clear();
    for (const auto& e : pending) Run(e.onShutdown);
}

void DeferredCalls::Run(const std::function<void()>& f) {
    if (!f) return;
    try {
        f();
    } catch (const std::exception& ex) {
        engine::Log::Error("Platform callback failed: {}", ex.what());
    } catch (...) {
        engine::Log::Error("Platform callback failed with an unknown exception");
    }
}

}  // namespace platform
