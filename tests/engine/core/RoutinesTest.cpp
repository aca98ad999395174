// Routines: first step inside the start call, the waits, and when a routine ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Has no behaviour of its own; it exists because a routine is started on a component and its life
// is tied to that component's object.
struct Host : Component {};

class Routines : public testing_support::EngineTest {
protected:
    // Each call makes a separate object, so destroying or deactivating one host leaves the others
    // alone.
    Host& MakeHost(const char* name = "host") { return E().CreateObject(name).AddComponent<Host>(); }
    std::vector<std::string> log;
};

// The coroutine keeps the reference and not a copy of the vector, so the vector must outlive the
// routine. The same holds for every routine here that takes a reference.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame{};
    log.push_back("second");
    co_await WaitForSeconds{0};
    log.push_back("third");
}

TEST_F(Routines, FirstStepRunsInsideStartAndZeroSecondsStillYieldsAFrame) {
    Host& h = MakeHost();
    RoutineHandle r = h.StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(r.IsRunning());
    E().Step();
    EXPECT_EQ(log.back(), "second");
    E().Step();
    EXPECT_EQ(log.back(), "third");
    EXPECT_FALSE(r.IsRunning());
}

Routine Immediate(int& n) {
    ++n;
    co_return;
}

TEST_F(Routines, RoutineThatEndsInFirstStepReadsFinished) {
    int n = 0;
    // The routine has no wait, so it runs to its end inside the start call and the handle is
    // already finished when it comes back.
    RoutineHandle r = MakeHost().StartRoutine(Immediate(n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(r.IsRunning());
}

Routine Timed(std::vector<float>& at, Engine& e, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{0.5f};
    else
        co_await WaitForSeconds{0.5f};
    // Both kinds of wait are noted on the unscaled clock, so their ends can be compared directly.
    at.push_back(e.GetTime().UnscaledTime());
}

TEST_F(Routines, ScaledAndRealSecondsFollowTheirClocks) {
    std::vector<float> scaled, real;
    Host& h = MakeHost();
    // At half speed, 0.5 scaled seconds take 1.0 real second. After 0.6 s only 0.3 scaled seconds
    // have passed, so just the real wait is over; after 1.1 s it is 0.55 and both are.
    E().GetTime().SetTimeScale(0.5f);
    h.StartRoutine(Timed(scaled, E(), false));
    h.StartRoutine(Timed(real, E(), true));
    Seconds(0.6f);
    ASSERT_EQ(real.size(), 1u);
    EXPECT_NEAR(real[0], 0.5f, 1.0f / 60 + 1e-4f);
    EXPECT_TRUE(scaled.empty());
    Seconds(0.5f);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_NEAR(scaled[0], 1.0f, 1.0f / 60 + 1e-4f);
}

Routine Until(bool& flag, int& done) {
    // The flag is captured by reference, so the condition sees the value that the test sets later.
    co_await WaitUntil{[&] { return flag; }};
    ++done;
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame{};
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    // The child's first step runs at once, within the parent's, and the parent goes on in the same
    // frame in which the child ends.
    co_await Child(log);
    log.push_back("parent end");
}

TEST_F(Routines, ConditionAndNestedRoutines) {
    bool flag = false;
    int done = 0;
    Host& h = MakeHost();
    h.StartRoutine(Until(flag, done));
    Frames(3);
    EXPECT_EQ(done, 0);
    flag = true;
    E().Step();
    EXPECT_EQ(done, 1);

    h.StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    E().Step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

// A predicate that owns a shared_ptr and a string, passed by name: our compiler freed such a
// wait's predicate twice when the wait was an aggregate (the sanitizer build shows it).
Routine OwningWaits(std::shared_ptr<int> gate, std::vector<std::string>& log) {
    std::string word(64, 'w');  // longer than the short-string buffer: it owns heap memory
    // The copied shared_ptr still refers to the test's integer, so the predicate sees it change: 1
    // opens the first wait, and 2 ends the second, which holds while the value is 1.
    auto open = [gate, word] { return *gate == 1 && word.size() == 64; };
    co_await WaitUntil{open};
    log.push_back("opened");
    auto held = [gate, word] { return *gate == 1 && !word.empty(); };
    co_await WaitWhile{held};
    log.push_back("released");
}

TEST_F(Routines, WaitsTakeOwningPredicatesByNameAndRefuseOwningTemporaries) {
    auto gate = std::make_shared<int>(0);
    Host& h = MakeHost();
    h.StartRoutine(OwningWaits(gate, log));
    Frames(2);
    *gate = 1;
    Frames(2);
    *gate = 2;
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "released"}));
    // The routine has ended, so its frame and the predicates are gone and the local pointer is the
    // one owner left. The lambda that takes another share is made after this check.
    EXPECT_EQ(gate.use_count(), 1) << "every copy of the predicate freed once";

    // The shared_ptr copy makes this lambda an owner, while the next one holds just a reference
    // and a plain pointer.
    auto owning = [gate] { return *gate > 0; };
    auto borrowing = [&gate, this] { return *gate > 0 && this; };
    static_assert(!WaitPredicate<decltype(owning)>, "an owning temporary is refused");
    static_assert(WaitPredicate<decltype(owning)&>, "a named one is copied");
    static_assert(WaitPredicate<decltype(borrowing)>, "a temporary that owns nothing is fine");
    static_assert(!WaitPredicate<int>);
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(Routines, EndWithHostDestroyedOrDeactivatedButNotWhenComponentDisabled) {
    int a = 0, b = 0, c = 0;
    Host& ha = MakeHost("a");
    Host& hb = MakeHost("b");
    Host& hc = MakeHost("c");
    RoutineHandle ra = ha.StartRoutine(Forever(a));
    RoutineHandle rb = hb.StartRoutine(Forever(b));
    hc.StartRoutine(Forever(c));
    // The start call gave each counter its first tick and this step the second. The three later
    // frames bring c to 2 + 3 = 5, while a and b stay at 2.
    E().Step();
    hc.SetEnabled(false);
    E().Destroy(ha.GetGameObject());
    hb.GetGameObject().SetActive(false);
    EXPECT_FALSE(rb.IsRunning());
    Frames(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 5);
    EXPECT_FALSE(ra.IsRunning());
    hb.GetGameObject().SetActive(true);
    E().Step();
    EXPECT_EQ(b, 2) << "a stopped routine does not come back with its object";
    // Starting on an inactive object is refused with a warning.
    hb.GetGameObject().SetActive(false);
    EXPECT_FALSE(hb.StartRoutine(Forever(b)).IsRunning());
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "inactive"));
}

Routine SelfStopping(Component& host, RoutineHandle& self, int& n) {
    ++n;
    // The handle is taken by reference but read during the first step, before the start call has
    // returned a value to assign to it.
    host.StopRoutine(self);
    co_await NextFrame{};
    ++n;
}

Routine EndOfFrameAndFixed(std::vector<std::string>& log, Engine& e) {
    co_await EndOfFrame{};
    log.push_back("eof " + std::to_string(e.GetTime().FrameCount()));
    co_await NextFixedStep{};
    log.push_back(std::string("fixed ") + (e.GetTime().InFixedStep() ? "in" : "out"));
}

TEST_F(Routines, StopByHandleFromInsideAndOtherWaits) {
    Host& h = MakeHost();
    int n = 0;
    RoutineHandle self;
    E().Step();
    // The handle is only known after the first step, so stop from the second routine's step.
    self = h.StartRoutine(Forever(n));
    // The start call has already counted one tick; stopping before the step keeps it from becoming
    // two.
    h.StopRoutine(self);
    E().Step();
    EXPECT_EQ(n, 1);

    h.StartRoutine(EndOfFrameAndFixed(log, E()));
    // The routine is waiting for an end of frame, and the next one to come belongs to the step
    // below, hence frame + 1.
    long frame = E().GetTime().FrameCount();
    E().Step();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "eof " + std::to_string(frame + 1));
    // Three frames of 1/60 s make 0.05 s, enough for at least one fixed step of 0.02 s to resume
    // the routine.
    Frames(3);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "fixed in");

    int m = 0;
    RoutineHandle s2;
    s2 = h.StartRoutine(SelfStopping(h, s2, m));  // s2 is empty inside the first step: no effect
    // The routine is suspended at its wait with m at 1, since its own stop had no effect. Without
    // this call the step would resume it and bring m to 2.
    h.StopAllRoutines();
    E().Step();
    EXPECT_EQ(m, 1);
}

}  // namespace
