/*
 * Steps an Animator through a small three-state controller and checks state changes, typed
 * parameters and timed events. The fixture's handlers note the frame number of a splash and the
 * state name of a take-off, and the tests read those lists after advancing time. Frames last 1/60
 * s, so the expected counts come from turning state lengths and event times into frames.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Ride loops for 1 s with a splash just past its middle (off the 60 Hz frame grid, so each
// firing frame is certain); a "Jump" trigger leads to a 0.5 s jump that
// goes back to riding at its end.
std::shared_ptr<AnimatorController> RacerController() {
    auto c = std::make_shared<AnimatorController>("Racer");
    c->AddTrigger("Jump");
    c->AddBool("Gliding");
    c->AddFloat("Speed", 2);
    c->AddState("Ride", 1.0f, true);
    c->AddState("Jump", 0.5f);
    c->AddState("Glide", 1.0f, true);
    c->AddTransition("Ride", "Jump", {{AnimatorConditionMode::If, "Jump"}});
    c->AddTransition("Jump", "Ride", {}, 1.0f);
    // The condition stays true for as long as Gliding is held, so Glide must not be entered afresh
    // on later frames.
    c->AddTransition("", "Glide", {{AnimatorConditionMode::If, "Gliding"}});
    // On a 1 s loop 0.51 falls at frame 30.6, so frame 31 is the first one past it.
    c->AddEvent("Ride", 0.51f, "Splash");
    // An event at time 0 has to fire on entering the state, with no earlier moment to cross.
    c->AddEvent("Jump", 0.0f, "TakeOff");
    return c;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    Animator& MakeAnimator() {
        auto& a = E().CreateObject("Racer").AddComponent<Animator>();
        a.SetController(RacerController());
        a.OnEvent("Splash",
                  [this](const AnimationEvent&) { splashes.push_back(E().GetTime().FrameCount()); });
        a.OnEvent("TakeOff", [this](const AnimationEvent& e) { takeOffs.push_back(e.stateName); });
        return a;
    }
    // Frame numbers rather than a plain count, so a test can measure the gap between two splashes.
    std::vector<long> splashes;
    std::vector<std::string> takeOffs;
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTestsIt) {
    Animator& a = MakeAnimator();
    EXPECT_EQ(a.CurrentStateName(), "Ride");
    a.SetTrigger("Jump");
    EXPECT_TRUE(a.IsTriggerSet("Jump"));
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Jump");
    EXPECT_FALSE(a.IsTriggerSet("Jump"));

    // Set while no transition from the current state tests it, it waits.
    a.SetTrigger("Jump");
    // Only the Ride to Jump transition tests this trigger, and the animator is now in Jump.
    Frames(1);
    EXPECT_TRUE(a.IsTriggerSet("Jump"));
    // The jump lasts 30 frames, so after 40 more the second one is about ten frames in and still
    // running.
    Frames(40);  // the jump ends, back to riding, where the waiting trigger jumps again
    EXPECT_EQ(a.CurrentStateName(), "Jump");
    EXPECT_FALSE(a.IsTriggerSet("Jump"));
    EXPECT_EQ(takeOffs, (std::vector<std::string>{"Jump", "Jump"}));

    a.SetTrigger("Jump");
    a.ResetTrigger("Jump");
    // Long enough to finish the second jump; had the reset not cleared the trigger, a third would
    // be under way here.
    Frames(40);
    EXPECT_EQ(a.CurrentStateName(), "Ride");
}

TEST_F(AnimatorTest, TimedEventsFireOncePerLoopAtTheirTime) {
    Animator& a = MakeAnimator();
    Frames(30);
    EXPECT_TRUE(splashes.empty());
    Frames(1);  // 0.517 s into the ride
    ASSERT_EQ(splashes.size(), 1u);
    Frames(60);
    EXPECT_EQ(splashes.size(), 2u);
    EXPECT_EQ(splashes[1] - splashes[0], 60);

    // At double speed the 1 s loop takes 30 frames, so 60 frames add two splashes to the two
    // already counted.
    a.SetSpeed(2);  // twice as fast: one splash every 30 frames
    Frames(60);
    EXPECT_EQ(splashes.size(), 4u);
    a.SetSpeed(0);
    Frames(60);
    EXPECT_EQ(splashes.size(), 4u);
}

TEST_F(AnimatorTest, PlayStartsAStateFromATimeOrKeepsTheCurrentOne) {
    Animator& a = MakeAnimator();
    Frames(12);
    const float t = a.GetCurrentStateInfo().normalizedTime;
    EXPECT_NEAR(t, 0.2f, 1e-4f);
    a.Play("Ride");
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, t) << "already playing: carries on";
    // An explicit start time restarts even the state that is already playing, unlike the call
    // without one.
    a.Play("Ride", 0, 0.75f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.75f);
    Frames(50);  // up to 1.58: the next loop's splash only, not the one jumped over
    EXPECT_EQ(splashes.size(), 1u);

    // With a controller, an unknown state name is logged and the current state carries on.
    a.Play("Dance");
    EXPECT_EQ(a.CurrentStateName(), "Ride");
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "state 'Dance' could not be found"));
}

TEST_F(AnimatorTest, AnEventHandlerMayPlayAnotherState) {
    Animator& a = MakeAnimator();
    // This handler is added beside the fixture's own for the same event, not in place of it: the
    // one recorded splash shows both ran. The state changes while the event is being delivered,
    // which the animator must survive.
    a.OnEvent("Splash", [&](const AnimationEvent&) { a.Play("Glide"); });
    Frames(31);
    EXPECT_EQ(a.CurrentStateName(), "Glide");
    EXPECT_EQ(splashes.size(), 1u);
}

TEST_F(AnimatorTest, ParametersAreTypedAndRebindRestoresDefaults) {
    Animator& a = MakeAnimator();
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2);
    a.SetFloat("Speed", 7);
    a.SetBool("Gliding", true);
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "Glide");
    // Five frames give 5/60 = 0.083 of the loop; restarting on each frame would keep it below
    // 0.05.
    Frames(5);
    EXPECT_EQ(a.GetCurrentStateInfo().normalizedTime > 0.05f, true)
        << "a held bool does not restart the state";

    // Writes of the wrong type or to an unknown name change nothing and create no parameter; they
    // just log.
    a.SetInteger("Speed", 3);
    a.SetBool("Missing", true);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 7);
    EXPECT_FALSE(a.HasParameter("Missing"));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "parameter 'Speed': it is a Float, not a Int"));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "parameter 'Missing': it does not exist"));

    a.Rebind();
    EXPECT_EQ(a.CurrentStateName(), "Ride");
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2);
    EXPECT_FALSE(a.GetBool("Gliding"));

    a.SetFloat("Speed", 9);
    a.SetEnabled(false);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2) << "disabling rebinds";
}

// With no controller there are no declared names or types to check against, so values and state
// names are accepted without a warning. No transition exists to consume the trigger, so it stays
// set over the frames.
TEST_F(AnimatorTest, WithoutAControllerItKeepsWhatIsSet) {
    auto& a = E().CreateObject("Audience").AddComponent<Animator>();
    a.SetHasAvatar(true);
    a.SetBool("Cheer", true);
    a.SetTrigger("Wave");
    a.Play("Dance1");
    Frames(3);
    EXPECT_TRUE(a.GetBool("Cheer"));
    EXPECT_TRUE(a.IsTriggerSet("Wave"));
    EXPECT_EQ(a.CurrentStateName(), "Dance1");
    EXPECT_TRUE(a.IsHuman());
    EXPECT_EQ(LogLines().Count(LogLevel::Warning), 0u);
}

}  // namespace
