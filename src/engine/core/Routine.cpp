#include "engine/core/Routine.hpp"

#include <algorithm>
#include <new>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RoutineRoom.hpp"

namespace engine {

struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    Ref<Component> host;
    const Component* hostPtr = nullptr;
    const Object* hostObject = nullptr;
    std::vector<Routine::Handle> stack;  // innermost routine last
    long frameSet = 0;
    long fixedSet = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    Routine::promise_type& Top() { return stack.back().promise(); }
    void Finish() {
        while (!stack.empty()) {
            stack.back().destroy();
            stack.pop_back();
        }
        finished = true;
    }
};

namespace {
RoutineScheduler* g_Awaiting = nullptr;  // the scheduler resuming a routine right now

// Routine frames by size, in steps of 64 bytes up to 2 KiB, each size with its own free list on
// the thread that runs the routines. A frame that ends goes back to its list, so a scene that
// has once run as many routines at a time as it needs asks the heap for no more; the lists
// keep at most that peak. The lists are plain data, left for the process to take back at exit.
// Under the address sanitizer every frame is the heap's own, so a frame used after its end is
// still caught.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameSizes = 32;
struct FreeFrame {
    FreeFrame* next;
};
thread_local FreeFrame* t_FreeFrames[kFrameSizes] = {};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFrames = false;
#else
constexpr bool kKeepFrames = true;
#endif

std::size_t FrameSize(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain;  // 1-based size step
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t step = FrameSize(size);
    if (!kKeepFrames || step == 0 || step > kFrameSizes) return ::operator new(size);
    FreeFrame*& head = t_FreeFrames[step - 1];
    if (FreeFrame* frame = head) {
        head = frame->next;
        return frame;
    }
    return ::operator new(step * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t step = FrameSize(size);
    if (!kKeepFrames || step == 0 || step > kFrameSizes) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = t_FreeFrames[step - 1];
    head = ::new (frame) FreeFrame{head};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Seconds;
    until = (g_Awaiting ? g_Awaiting->Now() : 0.0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = (g_Awaiting ? g_Awaiting->RealNow() : 0.0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& r) {
    wait = WaitKind::Nested;
    nested = r.Release();
    return {};
}

bool RoutineHandle::IsRunning() const {
    return m_Scheduler && m_Scheduler->IsRunning(m_Id);
}

RoutineScheduler::RoutineScheduler(Engine& engine) : m_Engine(engine) {}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

double RoutineScheduler::Now() const {
    return m_Engine.GetTime().GameTimePrecise();
}
double RoutineScheduler::RealNow() const {
    return m_Engine.GetTime().UnscaledTimePrecise();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.Valid()) return {};
    if (!host.IsAlive() || !host.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the the game object '{}' is inactive!",
                     host.IsAlive() ? host.Name() : std::string("<destroyed>"));
        return {};
    }
    std::unique_ptr<Entry> e;
    if (m_Spare.empty()) {
        e = std::make_unique<Entry>();
        // A new peak of routines at a time: the spares get room for all of them now, while the
        // heap is asked anyway, so their purge never grows a list.
        const std::size_t peak = m_Entries.size() + 1;
        if (m_Spare.capacity() < peak) m_Spare.reserve(2 * peak);
        if (m_SpareIds.capacity() < peak) m_SpareIds.reserve(2 * peak);
        if (m_SpareHosts.capacity() < 2 * peak) m_SpareHosts.reserve(4 * peak);
        if (m_Due.capacity() < peak) m_Due.reserve(2 * peak);  // all of them may wait for the frame's end
    } else {
        e = std::move(m_Spare.back());
        m_Spare.pop_back();
        e->stack.clear();  // keeps its room
        e->frameSet = e->fixedSet = 0;
        e->running = e->stopRequested = e->finished = false;
    }
    e->id = ++m_NextId;
    e->host = Ref<Component>(&host);
    e->hostPtr = &host;
    e->hostObject = &host.GetGameObject();
    e->stack.push_back(routine.Release());
    Entry& ref = *e;
    if (m_SpareIds.empty()) {
        m_ById.emplace(ref.id, &ref);
    } else {
        auto node = std::move(m_SpareIds.back());
        m_SpareIds.pop_back();
        node.key() = ref.id;
        node.mapped() = &ref;
        m_ById.insert(std::move(node));
    }
    CountHost(ref.hostPtr);
    CountHost(ref.hostObject);
    m_Entries.push_back(std::move(e));
    RoutineHandle h(this, ref.id);
    Resume(ref);
    return h;
}

void RoutineScheduler::Resume(Entry& e) {
    RoutineScheduler* previous = g_Awaiting;
    g_Awaiting = this;
    ++m_Running;
    while (!e.finished && !e.stack.empty()) {
        Routine::Handle h = e.stack.back();
        h.promise().wait = WaitKind::None;
        e.running = true;
        h.resume();
        e.running = false;
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                Log::Error("Routine on '{}' failed: {}",
                           e.hostPtr && e.host ? e.host->Name() : std::string("?"), ex.what());
            } catch (...) {
                Log::Error("Routine failed with an unknown error.");
            }
            e.Finish();
            break;
        }
        if (e.stopRequested) {
            e.Finish();
            break;
        }
        if (h.done()) {
            h.destroy();
            e.stack.pop_back();
            if (e.stack.empty()) e.finished = true;
            continue;  // the awaiting parent goes on at once
        }
        if (h.promise().wait == WaitKind::Nested) {
            Routine::Handle child = h.promise().nested;
            h.promise().nested = {};
            if (child) e.stack.push_back(child);
            continue;  // first step of the nested routine runs now
        }
        e.frameSet = m_Engine.GetTime().FrameCount();
        e.fixedSet = m_FixedCounter;
        break;
    }
    --m_Running;
    g_Awaiting = previous;
}

bool RoutineScheduler::HostAlive(const Entry& e) const {
    Component* c = e.host.Get();
    return c && c->GetGameObject().ActiveInHierarchy();
}

bool RoutineScheduler::Due(Entry& e) const {
    if (e.frameSet >= m_Engine.GetTime().FrameCount()) return false;
    auto& p = e.Top();
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::Seconds:
            return Now() + 1e-6 >= p.until;
        case WaitKind::Realtime:
            return RealNow() + 1e-6 >= p.until;
        case WaitKind::Until:
            return !p.condition || p.condition();
        case WaitKind::While:
            return !p.condition || !p.condition();
        case WaitKind::Routine:
            return !p.awaited.IsRunning();
        default:
            return false;
    }
}

void RoutineScheduler::RunFrameWaits() {
    const std::size_t n = m_Entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *m_Entries[i];
        if (e.finished || e.stack.empty()) continue;
        if (!HostAlive(e)) {
            e.Finish();
            continue;
        }
        if (Due(e)) Resume(e);
    }
    Purge();
}

void RoutineScheduler::RunFixedWaits() {
    ++m_FixedCounter;
    const std::size_t n = m_Entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *m_Entries[i];
        if (e.finished || e.stack.empty() || e.Top().wait != WaitKind::FixedStep) continue;
        if (!HostAlive(e)) {
            e.Finish();
            continue;
        }
        if (e.fixedSet < m_FixedCounter) Resume(e);
    }
    Purge();
}

void RoutineScheduler::RunEndOfFrame() {
    // Taken aside first: a resume may start or stop routines. Kept in a member, which keeps its
    // room from frame to frame.
    std::vector<std::uint64_t> due;
    due.swap(m_Due);
    due.clear();
    for (auto& e : m_Entries)
        if (!e->finished && !e->stack.empty() && e->Top().wait == WaitKind::EndOfFrame) due.push_back(e->id);
    for (std::uint64_t id : due) {
        Entry* found = Find(id);
        if (!found || found->finished) continue;
        Entry& e = *found;
        if (!HostAlive(e)) {
            e.Finish();
            continue;
        }
        Resume(e);
    }
    if (due.capacity() >= m_Due.capacity()) due.swap(m_Due);
    Purge();
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    auto it = m_ById.find(id);
    return it == m_ById.end() ? nullptr : it->second;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (h.m_Scheduler != this) return;
    Entry* e = Find(h.m_Id);
    if (!e || e->finished) return;
    if (e->running)
        e->stopRequested = true;  // it is on the call stack: finish when it suspends
    else
        e->Finish();
}

void RoutineScheduler::StopAll(const Component& host) {
    if (!m_PerHost.contains(&host)) return;
    for (auto& e : m_Entries)
        if (!e->finished && e->hostPtr == &host) {
            if (e->running)
                e->stopRequested = true;
            else
                e->Finish();
        }
}

void RoutineScheduler::StopAllOn(const Object& gameObject) {
    if (!m_PerHost.contains(&gameObject)) return;
    for (auto& e : m_Entries)
        if (!e->finished && e->hostObject == &gameObject) {
            if (e->running)
                e->stopRequested = true;
            else
                e->Finish();
        }
}

void RoutineScheduler::StopEverything() {
    for (auto& e : m_Entries)
        if (!e->finished) {
            if (e->running)
                e->stopRequested = true;
            else
                e->Finish();
        }
    Purge();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    const Entry* e = Find(id);
    return e && !e->finished && !e->stopRequested;
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                                  [](auto& e) { return !e->finished && !e->stopRequested; }));
}

void RoutineScheduler::CountHost(const Object* key) {
    if (auto it = m_PerHost.find(key); it != m_PerHost.end()) {
        ++it->second;
        return;
    }
    if (m_SpareHosts.empty()) {
        m_PerHost.emplace(key, 1);
        return;
    }
    auto node = std::move(m_SpareHosts.back());
    m_SpareHosts.pop_back();
    node.key() = key;
    node.mapped() = 1;
    m_PerHost.insert(std::move(node));
}

void RoutineScheduler::UncountHost(const Object* key) {
    if (auto it = m_PerHost.find(key); it != m_PerHost.end() && --it->second == 0)
        m_SpareHosts.push_back(m_PerHost.extract(it));
}

void RoutineScheduler::Purge() {
    if (m_Running > 0) return;
    // Finished entries go to the spares in place, the others keep their start order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        std::unique_ptr<Entry>& e = m_Entries[i];
        if (!e->finished) {
            if (kept != i) m_Entries[kept] = std::move(e);
            ++kept;
            continue;
        }
        if (auto node = m_ById.extract(e->id)) m_SpareIds.push_back(std::move(node));
        UncountHost(e->hostPtr);
        UncountHost(e->hostObject);
        e->host.Reset();
        m_Spare.push_back(std::move(e));
    }
    m_Entries.resize(kept);
}

namespace {

Routine HoldUntilNextFixedStep(Routine sample) {
    co_await NextFixedStep{};
    sample = Routine();  // dropped unstarted: nothing of its body ran
}

}  // namespace

void KeepRoutineRoom(Component& host, Routine sample) {
    if (!host.IsAlive() || !host.GetGameObject().ActiveInHierarchy()) return;
    host.StartRoutine(HoldUntilNextFixedStep(std::move(sample)));
}

}  // namespace engine
