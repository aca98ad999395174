#pragma once
// Time-sliced routines on C++20 coroutines, the game's way of writing timed sequences.
//
//   Routine Blink(Ref<Image> img) { while (img) { ...; co_await WaitForSeconds{0.5f}; } }
//   RoutineHandle h = host.StartRoutine(Blink(img));
//
// Rules:
// - Starting a routine runs its first step at once, inside the start call; the handle is valid
//   after that step (and reads as finished if the routine ended in it).
// - A wait set in frame F resumes no earlier than frame F+1 (frame step 5); WaitForSeconds{0}
//   still yields one frame. EndOfFrame resumes at step 8 of the same frame; NextFixedStep at the
//   next fixed step.
// - A routine belongs to a host component. It ends, without resuming again, when the host is
//   destroyed or its object is deactivated; disabling only the component does not stop it.
// - A routine may stop itself or others and start new ones synchronously.
// - Once as many routines have run at the same time as a scene needs, starting and ending them
//   allocates nothing: frames, entries and the lookup nodes are kept and reused.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class Component;
class RoutineScheduler;

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};

// A predicate a wait may take. Our compiler (GCC 12) mishandles a temporary that is built inside
// a co_await expression and owns something (a lambda capturing a shared_ptr or a string, or an
// aggregate holding a std::function): the frame keeps a bitwise copy and destroys both, so
// what it owns is freed twice. The waits below are therefore not aggregates (their own
// temporaries are then sound), and they refuse a temporary predicate that owns anything;
// a named one is copied. Lambdas capturing `this`, references, handles and numbers are fine as
// temporaries:
//   co_await WaitUntil{[this] { return m_Ready; }};
//   auto opened = [door] { return door->IsOpen(); };  // door is a shared_ptr: name it first
//   co_await WaitUntil{opened};
template <class F>
concept WaitPredicate = std::is_invocable_r_v < bool,
        std::remove_cvref_t<F>
& > &&(std::is_lvalue_reference_v<F> || std::is_trivially_copyable_v<std::remove_cvref_t<F>>);

struct WaitUntil {
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, WaitUntil>) WaitUntil(F&& predicate)
        : condition(std::forward<F>(predicate)) {  // NOLINT: braces read as a wait
        static_assert(WaitPredicate<F>,
                      "WaitUntil: a temporary predicate that owns something is freed twice by GCC 12 "
                      "inside co_await; name it first (auto ready = [...]{...}; co_await WaitUntil{ready};)");
    }
    std::function<bool()> condition;
};
struct WaitWhile {
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, WaitWhile>) WaitWhile(F&& predicate)
        : condition(std::forward<F>(predicate)) {  // NOLINT: braces read as a wait
        static_assert(WaitPredicate<F>,
                      "WaitWhile: a temporary predicate that owns something is freed twice by GCC 12 "
                      "inside co_await; name it first (auto busy = [...]{...}; co_await WaitWhile{busy};)");
    }
    std::function<bool()> condition;
};
struct EndOfFrame {};
struct NextFixedStep {};

class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::uint64_t Id() const { return m_Id; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler* s, std::uint64_t id) : m_Scheduler(s), m_Id(id) {}
    RoutineScheduler* m_Scheduler = nullptr;
    std::uint64_t m_Id = 0;
};

enum class WaitKind { None, Frame, Seconds, Realtime, Until, While, EndOfFrame, FixedStep, Routine, Nested };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  // game time or real time to reach
        std::function<bool()> condition;
        RoutineHandle awaited;
        std::coroutine_handle<promise_type> nested;  // a Routine awaited directly
        std::coroutine_handle<promise_type> parent;  // set when this runs nested in another
        std::exception_ptr error;

        // Frames come from the routines' own free lists (see Routine.cpp): a race starts a
        // routine for every boost, jump and landing, and those must not reach the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w) {
            wait = WaitKind::Until;
            condition = std::move(w.condition);
            return {};
        }
        std::suspend_always await_transform(WaitWhile w) {
            wait = WaitKind::While;
            condition = std::move(w.condition);
            return {};
        }
        std::suspend_always await_transform(EndOfFrame) {
            wait = WaitKind::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(NextFixedStep) {
            wait = WaitKind::FixedStep;
            return {};
        }
        std::suspend_always await_transform(RoutineHandle h) {
            wait = WaitKind::Routine;
            awaited = h;
            return {};
        }
        // Awaiting an unstarted routine runs it in place (same host) until it finishes.
        std::suspend_always await_transform(Routine&& r);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = o.m_Handle;
            o.m_Handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(m_Handle); }

private:
    Handle m_Handle;
};

// Owns the running routines of one engine; driven by the engine loop.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(const Component& host);
    void StopAllOn(const Object& gameObject);  // every routine hosted on the object's components
    void StopEverything();
    bool IsRunning(std::uint64_t id) const;
    std::size_t RunningCount() const;
    double Now() const;      // scaled game time
    double RealNow() const;  // unscaled time

    // Engine loop hooks.
    void RunFrameWaits();  // frame step 5
    void RunFixedWaits();  // end of each fixed step
    void RunEndOfFrame();  // frame step 8

private:
    struct Entry;
    void Resume(Entry& e);
    bool HostAlive(const Entry& e) const;
    bool Due(Entry& e) const;
    void Purge();

    Engine& m_Engine;
    Entry* Find(std::uint64_t id) const;
    void CountHost(const Object* key);
    void UncountHost(const Object* key);

    std::vector<std::unique_ptr<Entry>> m_Entries;     // start order: the order routines resume in
    std::vector<std::unique_ptr<Entry>> m_Spare;       // purged entries, reused by the next starts
    std::unordered_map<std::uint64_t, Entry*> m_ById;  // handles look their routine up here
    // Entries per host component and per host object (finished ones count until purged), so
    // stopping the routines of something that hosts none costs nothing: a destroy or a
    // deactivation must not scan every routine.
    std::unordered_map<const Object*, std::uint32_t> m_PerHost;
    // Nodes taken out of the two maps, put back with new keys instead of allocating new ones.
    std::vector<std::unordered_map<std::uint64_t, Entry*>::node_type> m_SpareIds;
    std::vector<std::unordered_map<const Object*, std::uint32_t>::node_type> m_SpareHosts;
    std::vector<std::uint64_t> m_Due;  // the end-of-frame resumes of this frame
    std::uint64_t m_NextId = 0;
    long m_FixedCounter = 0;
    int m_Running = 0;  // depth of resumes in progress
};

}  // namespace engine
