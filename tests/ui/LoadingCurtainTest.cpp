// The loading curtain: work order, the wait, the wipe values, and what it does when missing.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/LoadingView.hpp"

using namespace ui_test;
using Pelmar::Common::View::LoadingView;

namespace {

// Runs LoadingView::Show through its whole course: cover, queued work, wait for the condition,
// uncover, Closed. The calls pass the work, an optional condition to wait for, and whether the
// cover and the uncover are animated. SetUp builds a curtain with a 0.5 s transition, and the
// journal records the work and Closed in one order. The last test leaves the curtain out.
class LoadingCurtainTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        curtain = &Pelmar::UISystem::Builders::BuildLoadingCurtain(E(), CanvasT(), 0.5f);
        curtain->Closed.Add([this] { journal.push_back("curtain:Closed"); });
        Frames(1);
    }
    // The value runs from 0 to 1 twice, once to cover and once to uncover. A 1 therefore means
    // covered while the curtain is shown, and fully open once it is hidden.
    float Wipe() const { return curtain->_transition->Value; }
    bool Shown() const { return curtain->GetGameObject().ActiveSelf(); }
    LoadingView* curtain = nullptr;
};

TEST_F(LoadingCurtainTest, UnanimatedCoverRunsTheWorkNextUpdateThenUncoversAfterTheWait) {
    LoadingView::Show([this] { journal.push_back("work"); }, nullptr, false, true);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Wipe(), 1.0f);
    EXPECT_TRUE(journal.empty()) << "a zero-length cover still completes on the next update";

    Frames(1);
    EXPECT_EQ(journal, (Journal{"work"}));
    EXPECT_FLOAT_EQ(Wipe(), 0.0f) << "uncovering starts in the same frame, from 0";
    Seconds(0.08f);
    EXPECT_FLOAT_EQ(Wipe(), 0.0f);
    // The InSine over the whole out-sequence stretches the 0.1 s wait: the wipe moves late.
    Seconds(0.2f);
    // The out-sequence is 0.1 s of wait plus 0.5 s of wipe. At about 0.28 s of those 0.6 s, InSine
    // has advanced it only to about 0.15 s, so the wipe has barely begun.
    EXPECT_GT(Wipe(), 0.0f);
    EXPECT_LT(Wipe(), 0.5f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Wipe(), 1.0f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(journal, (Journal{"work", "curtain:Closed"}));
}

TEST_F(LoadingCurtainTest, AnimatedCoverWipesOverItsDurationBeforeTheWork) {
    LoadingView::Show([this] { journal.push_back("work"); }, nullptr, true, false);
    Seconds(0.25f);
    EXPECT_GT(Wipe(), 0.0f);
    EXPECT_LT(Wipe(), 1.0f);
    EXPECT_TRUE(journal.empty());
    // Counts the frames left until the work runs: 0.25 s have passed, so about 15 frames should
    // remain of the 0.5 s cover. The limit of 60 ends the loop if the work never comes.
    long frames = 0;
    while (journal.empty() && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(0.25f + frames / 60.0f, 0.5f, 0.04f) << "covered after the transition's Duration";
    // Unanimated uncover: 0 for the 0.1 s wait, then one step to 1.
    Seconds(0.05f);
    EXPECT_FLOAT_EQ(Wipe(), 0.0f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(Wipe(), 1.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(LoadingCurtainTest, WorkQueuedByTwoShowsRunsInOrderUnderTheSecondsCondition) {
    bool loaded = false;
    LoadingView::Show([this] { journal.push_back("first"); }, [] { return true; }, true, true);
    Seconds(0.1f);
    // Arrives 0.1 s into an animated cover. Its unanimated cover cuts that short, so both pieces
    // of work run on the next frame, and its condition replaces the first one, which was already
    // true.
    LoadingView::Show([this] { journal.push_back("second"); }, [&] { return loaded; }, false, false);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"first", "second"}));

    Seconds(1.0f);
    EXPECT_TRUE(Shown()) << "held until the level is loaded";
    EXPECT_FLOAT_EQ(Wipe(), 0.0f);
    loaded = true;
    Frames(1);
    // The second call also asked for an unanimated uncover, so 0.15 s is enough for the 0.1 s wait
    // and the single step after it.
    Seconds(0.15f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(journal.back(), "curtain:Closed");
}

// Work that covered work hands to the curtain runs under the same curtain, right after it, and
// the curtain lifts once, after both.
TEST_F(LoadingCurtainTest, WorkHandedOverFromCoveredWorkRunsUnderTheSameCurtain) {
    LoadingView::Show(
        [this] {
            journal.push_back("outer");
            // This call asks for an animated cover, yet its work runs in the same frame because
            // the curtain is already down. It is queued rather than run on the spot, which is why
            // "outer done" comes before "inner".
            LoadingView::Show([this] { journal.push_back("inner"); }, nullptr, true, true);
            journal.push_back("outer done");
        },
        nullptr, false, false);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"outer", "outer done", "inner"}));
    Seconds(1.0f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(journal, (Journal{"outer", "outer done", "inner", "curtain:Closed"}));
}

TEST_F(LoadingCurtainTest, ItIsNeverTheCurrentPopupSoCleanLeavesItCovering) {
    bool loaded = false;
    // Clean is called once from the covered work and once from outside during the wait. The
    // curtain has to survive both and lift only when the condition holds.
    LoadingView::Show([this] { Manager().Clean(); }, [&] { return loaded; }, false, true);
    Frames(3);
    EXPECT_EQ(Manager().CurrentPopup(), nullptr);
    Manager().Clean();
    Frames(3);
    EXPECT_TRUE(Shown());
    loaded = true;
    Seconds(1.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(LoadingCurtainTest, ACurtainDestroyedWhileWaitingStopsQuietly) {
    bool loaded = false;
    LoadingView::Show([] {}, [&] { return loaded; }, false, true);
    Frames(2);
    // The curtain goes while its condition is still false. `curtain` dangles from here on, so the
    // test looks at the log and not at Shown().
    E().Destroy(curtain->GetGameObject());
    Frames(1);
    loaded = true;
    Frames(3);  // the wait hosted on the manager finds the curtain gone and ends
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Error), 0u);
}

// No frame is stepped: without a curtain the work runs inside Show, so a caller that relies on it
// is not left waiting.
TEST_F(UiTest, AMissingCurtainIsLoggedAndTheWorkRunsAtOnce) {
    bool ran = false;
    LoadingView::Show([&] { ran = true; }, nullptr, true, true);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(
        LogLines().Contains(engine::LogLevel::Error, "Popup of type LoadingView not found in scene."));
}

}  // namespace
