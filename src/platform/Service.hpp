#pragma once
// Base of every platform service. The game only sees the calls of a service's list; the frame hooks
// here belong to whoever owns the platform (the app's loop, PlatformSystem, a test), so the recording
// doubles forward them without noting them as calls.
namespace platform {

class Service {
public:
    virtual ~Service() = default;
    // Once per frame, on the main thread: deliver answers that are due (advert outcomes, replies,
    // finished downloads). Callbacks of the game run only from here or from the request itself.
    virtual void Tick() {}
    // The engine is going away: answer every pending request with its failure outcome, now, so each
    // completion still runs exactly once. Requests made afterwards fail at once. Idempotent.
    virtual void Shutdown() {}
};

}  // namespace platform
