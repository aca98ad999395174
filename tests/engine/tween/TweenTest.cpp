/*
 * Checks the life of a single tween: creation, delay, start, loops, pausing, completion, killing
 * and the loss of its target, along with the clocks, eases and value types it can use. Setters and
 * callbacks are attached to the handle after creation, which works because a tween does not
 * advance until a later update. Tests animate the fixture's value or a local, let Record log
 * callbacks into events where their order matters, and advance time with Frames at sixty frames a
 * second or with one exact Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class TweenTest : public testing_support::EngineTest {
protected:
    float value = 0;
    std::vector<std::string> events;

    // Sets no ease, so tests that need plain fractions add a linear one themselves.
    Tween Value(float end, float duration) {
        return Tweens::To(
            E(), [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Records every callback of a tween under `name`.
    template <class H>
    void Record(H& h, const std::string& name) {
        // The callbacks run after this call has returned, so they hold their own copy of the name.
        // OnUpdate is left alone, which keeps the log independent of how many updates a test
        // makes.
        h.OnStart([this, name] { events.push_back(name + ":start"); })
            .OnStepComplete([this, name] { events.push_back(name + ":step"); })
            .OnComplete([this, name] { events.push_back(name + ":complete"); })
            .OnKill([this, name] { events.push_back(name + ":kill"); });
    }
    TweenManager& Manager() { return E().GetSystem<TweenManager>(); }
};

TEST_F(TweenTest, NeverCompletesInsideTheCreatingCall) {
    int completed = 0;
    Tween t = Value(5, 0).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(value, 0.0f);

    // A zero-length tween completes on the next update.
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(value, 5.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PlaysOverItsDurationWithTheDefaultEase) {
    Tween t = Value(10, 1.0f);
    Frames(30);                       // half a second
    EXPECT_NEAR(value, 7.5f, 1e-3f);  // OutQuad at one half
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Frames(30);
    EXPECT_EQ(value, 10.0f);  // lands exactly on the end
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ReadsTheStartValueWhenItStartsAndCanBeRelative) {
    // The handle is dropped at once, yet the tween plays on: its life does not depend on anyone
    // holding a handle.
    Value(10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 4;  // changed before the delay is over: the tween starts from here
    Frames(30);
    EXPECT_NEAR(value, 4.0f, 1e-3f);
    Frames(30);
    // Half a second went to the delay and half to the tween, so the value is half way from 4 to
    // 10.
    EXPECT_NEAR(value, 7.0f, 1e-3f);

    float offset = 1;
    Tweens::To(
        E(), [&] { return offset; }, [&](float v) { offset = v; }, 2.0f, 0.5f)
        .SetRelative();
    Frames(60);
    EXPECT_FLOAT_EQ(offset, 3.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        float atMidSecondLoop;
        float atEnd;
    };
    // A loop lasts 0.5, so 0.75 is the middle of the second one. Restart and yoyo both read 0.5
    // there, since the middle is the same in either direction; the end tells them apart, with two
    // yoyo loops back on 0 and three on 1. Incremental builds on the finished loops: 1 + 0.5 in
    // the middle, 3 at the end.
    const std::vector<Case> cases = {
        {LoopType::Restart, 2, 0.5f, 1.0f},
        {LoopType::Yoyo, 2, 0.5f, 0.0f},
        {LoopType::Yoyo, 3, 0.5f, 1.0f},
        {LoopType::Incremental, 3, 1.5f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        value = 0;
        events.clear();
        Tween t = Value(1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Record(t, "t");
        Manager().Tick(0.75f, 0.75f);  // one big update: half way into the second loop
        EXPECT_NEAR(value, c.atMidSecondLoop, 1e-4f);
        Manager().Tick(5.0f, 5.0f);
        EXPECT_FLOAT_EQ(value, c.atEnd);
        // Each loop gives one step, the last one included, and then complete and kill follow in
        // that order.
        std::vector<std::string> expected = {"t:start"};
        for (int i = 0; i < c.loops; ++i) expected.push_back("t:step");
        expected.push_back("t:complete");
        expected.push_back("t:kill");
        EXPECT_EQ(events, expected);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAndCompleteFinishesTheLoop) {
    Tween t = Value(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Manager().Tick(10.25f, 10.25f);  // twenty loops and a half: the twenty-first goes forward
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    // An endless tween has no last loop to jump to, so completing it goes to the end of the loop
    // in progress. That loop runs forward, hence 1.
    t.Complete();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        value = 0;
        events.clear();
        Tween t = Value(8, 1.0f).SetEase(Ease::Linear);
        Record(t, "t");
        // A quarter of the duration, so a plain kill leaves the value at 8 * 0.25 = 2.
        Frames(15);
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        if (complete) {
            EXPECT_EQ(value, 8.0f);
            EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:step", "t:complete", "t:kill"}));
        } else {
            EXPECT_NEAR(value, 2.0f, 1e-3f);
            EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:kill"}));
        }
        const float held = value;
        Frames(60);  // a dead handle does nothing, and nothing moves the value any more
        t.Kill(true);
        t.Complete();
        t.Pause();
        EXPECT_EQ(value, held);
        EXPECT_EQ(events.back(), "t:kill");
    }
}

TEST_F(TweenTest, PausedTweensHoldAndResume) {
    Tween t = Value(1, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    const float held = value;
    Frames(60);
    EXPECT_EQ(value, held);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    // 15 frames before the pause and 45 after it make the full second; the 60 paused ones must not
    // count.
    Frames(45);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    // Scale zero stops game time, so of the four below just the tween with SetUpdate(true) and the
    // call made with a final true can advance.
    E().GetTime().SetTimeScale(0);
    float scaled = 0, real = 0;
    int calls = 0, realCalls = 0;
    Tweens::To(
        E(), [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    Tweens::To(
        E(), [&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f)
        .SetUpdate(true);
    Tweens::DelayedCall(E(), 0.25f, [&] { ++calls; });
    Tweens::DelayedCall(
        E(), 0.25f, [&] { ++realCalls; }, true);
    Frames(60);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(realCalls, 1);

    E().GetTime().SetTimeScale(0.5f);  // half speed: a quarter second of game time takes half a second
    // The waiting call needs 0.25 / 0.5 = 0.5 seconds, or 30 frames. Checking at 29 and 31 leaves
    // a frame of room for rounding on either side.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsTime) {
    int calls = 0;
    Tween d = Tweens::DelayedCall(E(), 0.5f, [&] { ++calls; });
    Tweens::DelayedCall(E(), 0, [&] { ++calls; });  // zero: the next update, never at once
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(28);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(d.IsActive());
    Frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(d.IsActive());
    Frames(60);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, KillAllOfATargetAndIsTweening) {
    GameObject& a = E().CreateObject("a");
    GameObject& b = E().CreateObject("b");
    // Value hands the engine to its tween, so SetTarget is needed to put it under the object; the
    // next tween gets the object as its first argument. Both must be found through a.
    Tween ta1 = Value(1, 1).SetTarget(&a);
    Tween ta2 = Tweens::To(
        a, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    Tween tb = Value(1, 1).SetTarget(&b);
    EXPECT_TRUE(Tweens::IsTweening(a));
    ta2.Pause();
    EXPECT_TRUE(Tweens::IsTweening(a, /*onlyPlaying=*/false));

    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(tb.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(b));

    int completed = 0;
    Value(3, 1).SetTarget(&b).OnComplete([&] { ++completed; });
    EXPECT_EQ(Tweens::Kill(b, /*complete=*/true), 2);
    EXPECT_EQ(completed, 1);
    // Both tweens of b write value on completing, one to 1 and one to 3; 3 remains because the
    // newer one is completed last.
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    GameObject& obj = E().CreateObject("doomed");
    int sets = 0;
    Tween t = Tweens::To(
        obj, [] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f);
    Record(t, "t");
    Tween move = Tweens::LocalMoveX(obj.GetTransform(), 3.0f, 1.0f);
    Record(move, "move");
    Frames(10);
    // The start events are already logged by now, so the check below compares counts instead of
    // expecting an empty list.
    const int setsBefore = sets;
    const std::size_t eventsBefore = events.size();
    E().Destroy(obj);
    Frames(60);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(events.size(), eventsBefore);  // no complete, no kill
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndStartOthers) {
    // Killing itself from OnUpdate: nothing after that runs, the kill is announced once.
    Tween self;
    // The lambda holds the handle by reference, so by the time an update calls it the handle
    // refers to this tween.
    self = Value(1, 1.0f).OnUpdate([&] { self.Kill(); });
    Record(self, "self");
    Frames(1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"self:start", "self:kill"}));

    // Completing itself from OnStart finishes once the update returns.
    events.clear();
    Tween quick;
    // The tween would last five seconds; completing it from its own start brings value to 2 within
    // a single frame.
    quick = Value(2, 5.0f).OnStart([&] { quick.Complete(); });
    quick.OnComplete([&] { events.push_back("quick:complete"); });
    Frames(1);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"quick:complete"}));

    // A tween made in a callback waits for the next tick, even a zero-length one.
    float chained = 0;
    Tween second;
    Value(1, 0).OnComplete([&] {
        second = Tweens::To(
            E(), [&] { return chained; }, [&](float v) { chained = v; }, 4.0f, 0.0f);
    });
    // The first tween completes in this frame and creates the second one; were that updated in the
    // same pass, chained would already be 4.
    Frames(1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(chained, 0.0f);
    Frames(1);
    EXPECT_EQ(chained, 4.0f);
}

TEST_F(TweenTest, ValuesOfEveryKindBlend) {
    int count = 0;
    double precise = 0;
    Vec2 v2{0, 0};
    Color colour{1, 1, 1, 1};
    Tweens::To(
        E(), [&] { return count; }, [&](int v) { count = v; }, 10, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        E(), [&] { return precise; }, [&](double v) { precise = v; }, 1e9, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        E(), [&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, -4}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        E(), [&] { return colour; }, [&](Color c) { colour = c; }, Color{0, 0.5f, 1, 0}, 1.0f)
        .SetEase(Ease::Linear);
    // All four are a quarter of the way: colour.g goes from 1 to 0.5 and so reads 1 - 0.25 * 0.5 =
    // 0.875.
    Manager().Tick(0.25f, 0.25f);
    EXPECT_EQ(count, 2);  // 2.5 rounds half to even
    EXPECT_NEAR(precise, 2.5e8, 1.0);
    EXPECT_NEAR(v2.x, 0.5f, 1e-6f);
    EXPECT_NEAR(v2.y, -1.0f, 1e-6f);
    EXPECT_NEAR(colour.r, 0.75f, 1e-6f);
    EXPECT_NEAR(colour.g, 0.875f, 1e-6f);
    EXPECT_NEAR(colour.a, 0.75f, 1e-6f);
}

TEST_F(TweenTest, CustomEasesDriveTheProgress) {
    const std::vector<Vec2> pts = {{0, 0}, {0.5f, 1}, {1, 0}};  // there and back
    // The curve peaks in the middle and ends at 0, so the value is 10 at half time and 5 at 0.75,
    // where the curve is back at one half.
    Value(10, 1.0f).SetEase(AnimationCurve::Linear(pts));
    Manager().Tick(0.5f, 0.5f);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    Manager().Tick(0.25f, 0.25f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);

    float other = 0;
    Tweens::To(
        E(), [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
        .SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
    // The function jumps at one half, so the ticks to 0.4 and then 0.6 land on either side of the
    // jump.
    Manager().Tick(0.4f, 0.4f);
    EXPECT_EQ(other, 0.0f);
    Manager().Tick(0.2f, 0.2f);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenTest, BadInputLogsAndGivesAnInactiveOrSafeTween) {
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::InBack).SetLoops(3).Kill();  // harmless

    Tween noSetter = Manager().To<float>([] { return 0.0f; }, nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(noSetter.IsActive());
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "getter and a setter"));

    // A negative duration is reported and treated as 0, so the tween still exists and finishes on
    // the next frame.
    Tween negative = Value(1, -2.0f);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "not valid"));
    EXPECT_EQ(negative.Duration(), 0.0f);
    Frames(1);
    EXPECT_EQ(value, 1.0f);

    Tween started = Value(2, 1.0f);
    Frames(1);
    // The frame before this has started the tween, and from then on a new delay is refused.
    started.SetDelay(1.0f);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "once the tween has started"));
}

}  // namespace
