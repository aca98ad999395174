/*
 * Plays sequences of tweens and checks the order of their callbacks, where children land on the
 * timeline, and how a sequence eases, loops, nests and ends. Value makes tweens over one shared
 * number, and Note makes callbacks that write a label and that number into events, so the list
 * shows both the order and the moment of a call. Time moves through a direct Tick of the manager,
 * for exact seconds, or through Frames at sixty frames a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class SequenceTest : public testing_support::EngineTest {
protected:
    float value = 0;
    std::vector<std::string> events;

    Tween Value(float end, float duration, Ease ease = Ease::Linear) {
        return Tweens::To(
                   E(), [this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(ease);
    }
    // The label is copied into the callback, but the number is read when the callback fires.
    // std::to_string prints six decimals, which is why the expected lists say 0.250000 and not
    // 0.25.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(value)); };
    }
    TweenManager& Manager() { return E().GetSystem<TweenManager>(); }
};

TEST_F(SequenceTest, CallbacksFireInTimelineOrderHoweverBigTheUpdate) {
    // The same timeline played in one huge update and in frames gives the same story, and every
    // callback sees the value of its own moment.
    for (bool oneUpdate : {true, false}) {
        SCOPED_TRACE(oneUpdate);
        value = 0;
        events.clear();
        Sequence s = Tweens::CreateSequence(E());
        // Tween a fills 0 to 0.5, the plain callback sits at 0.5 and tween b fills 0.5 to 1. The
        // quarter callback is added late yet comes first, since its place is an absolute time;
        // there a is half way, so it notes 0.5.
        s.Append(Value(1, 0.5f).OnComplete(Note("a done")))
            .AppendCallback(Note("between"))
            .Append(Value(3, 0.5f).OnStart(Note("b start")).OnComplete(Note("b done")))
            .InsertCallback(0.25f, Note("quarter"))
            .OnComplete(Note("sequence done"));
        if (oneUpdate)
            Manager().Tick(10.0f, 10.0f);
        else
            Frames(70);
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(events, (std::vector<std::string>{"quarter@0.500000", "a done@1.000000", "between@1.000000",
                                                    "b start@1.000000", "b done@3.000000",
                                                    "sequence done@3.000000"}));
    }
}

TEST_F(SequenceTest, OneEaseOverTheWholeTimelineOnTopOfTheChildrensOwn) {
    struct Case {
        Ease sequenceEase;
        Ease childEase;
        float atHalf;
    };
    // The child runs from 0 to 1 in one second and is read at 0.5. The sequence's ease bends the
    // time first and the child's ease bends the result: InQuad turns 0.5 into 0.25, and OutQuad
    // turns that into 1 - 0.75 * 0.75 = 0.4375.
    const std::vector<Case> cases = {
        {Ease::Linear, Ease::Linear, 0.5f},
        {Ease::InQuad, Ease::Linear, 0.25f},
        {Ease::Linear, Ease::OutQuad, 0.75f},
        {Ease::InQuad, Ease::OutQuad, 0.4375f},  // OutQuad at the eased time 0.25
    };
    for (const Case& c : cases) {
        value = 0;
        Sequence s = Tweens::CreateSequence(E());
        s.Append(Value(1, 1.0f, c.childEase)).SetEase(c.sequenceEase);
        Manager().Tick(0.5f, 0.5f);
        EXPECT_NEAR(value, c.atHalf, 1e-5f);
        // Stopped half way, this sequence would otherwise go on writing value during the next
        // case.
        s.Kill();
    }
}

TEST_F(SequenceTest, AnOvershootingEaseAnnouncesEachChildOnce) {
    // OutElastic swings the playhead back and forth across the end of the child several times.
    int completes = 0, ends = 0;
    Sequence s = Tweens::CreateSequence(E());
    s.Append(Value(1, 1.0f).OnComplete([&] { ++completes; })).AppendCallback([&] { ++ends; });
    s.SetEase(Ease::OutElastic);
    bool movedBack = false;
    float last = 0;
    // Proves that the value really fell at some point; without a backward swing the counts of one
    // below would show nothing.
    s.OnUpdate([&] {
        if (value < last) movedBack = true;
        last = value;
    });
    Frames(70);
    EXPECT_TRUE(movedBack);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, LayoutPlacesAppendJoinInsertAndIntervals) {
    float other = 0;
    Sequence s = Tweens::CreateSequence(E());
    s.AppendInterval(0.5f)
        .Append(Value(1, 1.0f))  // 0.5 .. 1.5
        .Join(Tweens::To(
                  E(), [&] { return other; }, [&](float v) { other = v; }, 2.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.25f))    // 0.75 .. 1.25 (joined at 0.5, then its delay)
        .Insert(2.0f, Value(5, 0.5f))  // 2 .. 2.5
        .PrependInterval(1.0f);        // everything one second later
    // The inserted tween ends last, at 2.5, and the prepended second moves that to 3.5.
    EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
    Manager().Tick(1.25f, 1.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(other, 0.0f);
    Manager().Tick(0.75f, 0.75f);  // 2.0
    // After the shift the first tween covers 1.5 to 2.5 and the joined one 1.75 to 2.25, so at 2.0
    // both are half way: 0.5 out of 1 and 1.0 out of 2.
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_NEAR(other, 1.0f, 1e-5f);
    Manager().Tick(1.25f, 1.25f);  // 3.25: half way through the inserted tween, which starts from 1
    EXPECT_NEAR(value, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(other, 2.0f);
}

TEST_F(SequenceTest, LoopsRestartRewindAndYoyoPlaysBack) {
    struct Case {
        LoopType type;
        float midSecondLoop;
        int callbacks;  // the end callback fires on every forward pass
    };
    // One loop goes 0 to 2 to 4 in a second. At 1.25 a restart is 0.25 into its pass, half way to
    // 2, which is 1. A yoyo is at 0.75 counted from the front, half way between 2 and 4, which is
    // 3. Its first and third passes run forward, hence two callbacks.
    for (const Case& c : {Case{LoopType::Restart, 1.0f, 3}, Case{LoopType::Yoyo, 3.0f, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0;
        int ends = 0, steps = 0;
        Sequence s = Tweens::CreateSequence(E());
        s.Append(Value(2, 0.5f)).Append(Value(4, 0.5f)).AppendCallback([&] { ++ends; });
        s.SetLoops(3, c.type).OnStepComplete([&] { ++steps; });
        Manager().Tick(1.25f, 1.25f);  // a quarter into the second loop (backwards for a yoyo)
        EXPECT_NEAR(value, c.midSecondLoop, 1e-5f);
        Manager().Tick(5.0f, 5.0f);
        EXPECT_FLOAT_EQ(value, 4.0f);
        EXPECT_EQ(ends, c.callbacks);
        EXPECT_EQ(steps, 3);
    }
}

TEST_F(SequenceTest, NestedSequencesKeepTheOrder) {
    Sequence inner = Tweens::CreateSequence(E());
    inner.AppendCallback(Note("inner start")).Append(Value(1, 0.5f)).AppendCallback(Note("inner end"));
    Sequence outer = Tweens::CreateSequence(E());
    outer.AppendCallback(Note("outer start"))
        .Append(inner)
        .InsertCallback(0.25f, Note("outer quarter"))
        .AppendCallback(Note("outer end"));
    // The inner sequence covers 0 to 0.5 of the outer one. The outer quarter callback falls inside
    // it and sees value at 0.5, so the two timelines are interleaved and not played one child at a
    // time. At 0.5 the inner end comes before the outer end.
    Manager().Tick(3.0f, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"outer start@0.000000", "inner start@0.000000",
                                                "outer quarter@0.500000", "inner end@1.000000",
                                                "outer end@1.000000"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, ACallbackMayKillItsSequence) {
    Sequence s = Tweens::CreateSequence(E());
    Tween child = Value(1, 1.0f);
    s.Append(child)
        .InsertCallback(0.25f, [&] { s.Kill(); })
        .InsertCallback(0.5f, Note("too late"))
        .OnKill(Note("killed"));
    // The tick reaches far past the kill at 0.25, yet the callback at 0.5 must not fire and value
    // stays where the kill found it.
    Manager().Tick(5.0f, 5.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"killed@0.250000"}));
    EXPECT_NEAR(value, 0.25f, 1e-5f);
}

// A sequence holding a tween of a destroyed object ends quietly as a whole: its later
// callbacks are often written against that object, which is gone.
TEST_F(SequenceTest, ASequenceWithADestroyedTargetEndsQuietlyAsAWhole) {
    GameObject& doomed = E().CreateObject("doomed");
    GameObject& kept = E().CreateObject("kept");
    Sequence s = Tweens::CreateSequence(E());
    int doomedSets = 0;
    s.Append(Tweens::To(
                 doomed, [] { return 0.0f; }, [&](float) { ++doomedSets; }, 1.0f, 1.0f)
                 .OnComplete(Note("doomed done")))
        .Join(Tweens::LocalMoveX(kept.GetTransform(), 2.0f, 1.0f).SetEase(Ease::Linear))
        .AppendCallback(Note("after"))
        .OnComplete(Note("sequence done"));
    Frames(6);
    const int before = doomedSets;
    const float keptX = kept.GetTransform().LocalPosition().x;
    E().Destroy(doomed);
    Frames(120);
    EXPECT_EQ(doomedSets, before);
    EXPECT_TRUE(events.empty()) << "no callback of the sequence runs once its target is gone";
    // One frame of this tween covers about 0.033, so the tolerance allows about three frames,
    // while playing on would reach 2.
    EXPECT_NEAR(kept.GetTransform().LocalPosition().x, keptX, 0.1f) << "the rest stops where it was";
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RefusesChangesOnceStartedOrForTweensItCannotTake) {
    Sequence s = Tweens::CreateSequence(E());
    Tween child = Value(1, 1.0f);
    s.Append(child);
    child.SetLoops(4);  // loops belong to the sequence now
    // Checked before the second append, whose own warning also contains these words.
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "inside a sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

    Sequence other = Tweens::CreateSequence(E());
    other.Append(child);  // already placed
    other.Append(s);      // fine: not started
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "already inside a sequence"));
    // Only s was taken; had child been added as well, the length would be 2.
    EXPECT_FLOAT_EQ(other.Duration(), 1.0f);

    Frames(1);
    other.AppendInterval(1.0f);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "once the sequence has started"));
    EXPECT_FLOAT_EQ(other.Duration(), 1.0f);
}

}  // namespace
