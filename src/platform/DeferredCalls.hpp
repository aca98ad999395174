#pragma once
// Answers a desktop service owes the game, held until a later frame. Each entry ends exactly once:
// either its due call after `frames` ticks, or its shutdown call when the service shuts down first.
// An answer never runs inside the request that asked for it (the game's callers go on in their
// completion and must not be re-entered), and a request made after shutdown fails at once, so no
// completion is ever lost. A callback that throws is logged; the others still run.
#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

class DeferredCalls {
public:
    ~DeferredCalls() { Shutdown(); }

    // frames < 1 counts as 1: due on the next Tick.
    void Add(int frames, std::function<void()> onDue, std::function<void()> onShutdown);
    // Counts a frame and runs the entries that are due, in the order they were added. Entries added
    // by those callbacks wait for a later Tick.
    void Tick();
    // Runs every pending entry's shutdown call, in order.
    void Shutdown();
    std::size_t Pending() const { return m_Entries.size(); }
    bool IsShutDown() const { return m_ShutDown; }

    // Calls f, logging what it throws, so one failing callback never stops the answers after it.
    static void Run(const std::function<void()>& f);

private:
    struct Entry {
        int framesLeft;
        std::function<void()> onDue;
        std::function<void()> onShutdown;
    };
    std::vector<Entry> m_Entries;
    bool m_ShutDown = false;
};

}  // namespace platform
