// The roulette display: its cycle, when the chosen icon shows, and what frees the next box.
#include <gtest/gtest.h>

#include "PowerupFixture.hpp"
#include "engine/render/AudioSystem.hpp"
#include "engine/render/RecordingAudioBackend.hpp"
#include "foundation/base/EventBus.hpp"

class RouletteTest : public PowerupTest {
protected:
    void SetUp() override {
        PowerupTest::SetUp();
        view = &powerups::BuildRouletteDisplay(E(), nullptr);
        E().Step();
    }
    PowerUpView* view = nullptr;
};

TEST_F(RouletteTest, IconsCycleEveryHalfSecondAndTheChosenOnePopsAtThreeSeconds) {
    view->_scaleUpDuration = 0.25f;
    view->_scaleDownDuration = 0.25f;
    // No box is touched here, so the taken state is set by hand; the checks below can then see the
    // display clear it.
    hub->isPowerupCollected = true;
    view->SelectIndex(RouletteIndex::Electric, 4, true);
    EXPECT_EQ(view->IconChanges(), 1);  // one step at once
    const float dt = E().GetTime().FixedFrameDelta();
    float t = 0;
    std::vector<float> changes;
    // The 10 s bound ends the loop if the icon is never assigned, and the check on t then fails
    // instead of the test hanging.
    while (!view->isAssigned && t < 10) {
        const int before = view->IconChanges();
        E().Step();
        t += dt;
        if (view->IconChanges() != before) changes.push_back(t);
    }
    EXPECT_NEAR(t, 3.0f, 2 * dt);
    // Five more before the 3 s are up, one about every 0.5 s (plus up to a frame each).
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(), [](float c) { return c < 3; }), 5);
    // The step made at once inside SelectIndex comes before the loop and is not in the list, so
    // index 0 is due at 0.5 s and index 4 at 2.5 s. A change to the chosen icon would be index 5,
    // at 3 s.
    for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i], 0.5f * (i + 1), 2 * dt) << i;
    EXPECT_EQ(view->ShownIcon(), RouletteIndex::Electric);
    EXPECT_TRUE(hub->isPowerupCollected);
    // The bar drains over the power-up's duration, then frees the next box.
    Seconds(3.9f);
    // 3.9 s of the 4 s given to SelectIndex have drained; the next 0.2 s make 4.1 s, past the end.
    EXPECT_TRUE(hub->isPowerupCollected);
    Seconds(0.2f);
    EXPECT_FALSE(hub->isPowerupCollected);
    EXPECT_TRUE(Link().canSpawnPowerup);
}

TEST_F(RouletteTest, ADurationOfZeroOrLessEndsTheDisplayWhenTheIconShows) {
    for (float duration : {0.0f, -2.0f}) {
        SCOPED_TRACE(duration);
        // Both flags go back to the taken state on each pass, or the second duration would pass on
        // what the first one left behind.
        hub->isPowerupCollected = true;
        Link().canSpawnPowerup = false;
        view->SelectIndex(RouletteIndex::Giant, duration, true);
        Seconds(3.1f);
        EXPECT_TRUE(view->isAssigned);
        EXPECT_FALSE(hub->isPowerupCollected);
        EXPECT_TRUE(Link().canSpawnPowerup);
        Seconds(1);
        EXPECT_FALSE(view->_viewGroup->ActiveInHierarchy());
    }
}

TEST_F(RouletteTest, TheBackButtonClosesTheDisplayAndFreesTheNextBox) {
    hub->isPowerupCollected = true;
    view->SelectIndex(RouletteIndex::Freeze, 10, true);
    // 3 s of cycle and 1 s of drain leave about 9 of the 10 s, so only the button can explain the
    // release. No step follows the event: the flags must change within the call.
    Seconds(4);
    EventBus::OnBackButtonClicked().Invoke();
    EXPECT_FALSE(hub->isPowerupCollected);
    EXPECT_TRUE(Link().canSpawnPowerup);
}

// A widget saved at level 1 is worth the second values of both rows added up, 5 + 2.9 = 7.9. Giant
// time, ducks and the electric amount are cut down, not rounded (7.9 gives 7, 2.9 gives 2), while
// the freeze time keeps its fraction.
TEST_F(PowerupTest, UpgradeValuesAreWholeWhereTheRaceCountsThem) {
    Widget(PowerUpType::Giant, {{0, 5}, {10, 2.9f}}, 1);       // 7.9 s
    Widget(PowerUpType::RubberDuck, {{0, 1}, {10, 1.9f}}, 1);  // 2.9 ducks
    Widget(PowerUpType::Electric, {{0, 1.6f}, {10, 2}}, 1);    // 3.6 s
    Widget(PowerUpType::Freezer, {{0, 3}, {10, 0.5f}}, 1);     // 3.5 s
    E().Step();
    upgrades->InitializePowerUpWidgets();
    EXPECT_FLOAT_EQ(upgrades->GetGiantTime(), 7);
    EXPECT_FLOAT_EQ(hub->shieldTime(), 7);
    EXPECT_EQ(upgrades->GetRubberDuckAmount(), 2);
    EXPECT_EQ(upgrades->GetElectricAmount(), 3);
    // The 3 whole seconds of the upgrade come on top of the 4 s that the effect lasts without one.
    EXPECT_FLOAT_EQ(ElectricPowerupController::SettingsClass{}.duration(), 7);
    EXPECT_FLOAT_EQ(upgrades->GetFreezeTime(), 3.5f);
}

TEST_F(PowerupTest, APowerUpClipPlaysOnceAndNeverOverItself) {
    const auto first = std::make_shared<engine::AudioClip>(engine::AudioClip{"upgrade", 1.0f});
    const auto second = std::make_shared<engine::AudioClip>(engine::AudioClip{"upgrade_more", 0.5f});
    engine::RecordingAudioBackend& sound = *E().GetSystem<engine::AudioSystem>().Recording();
    upgrades->PlayPowerUpClip(first);
    upgrades->PlayPowerUpClip(second);  // the first still sounds: dropped, not queued
    Seconds(0.5f);
    upgrades->PlayPowerUpClip(first);
    EXPECT_EQ(sound.Count(engine::AudioCall::PlayOneShot, "upgrade"), 1u);
    EXPECT_EQ(sound.Count(engine::AudioCall::PlayOneShot, "upgrade_more"), 0u);
    // 0.5 + 0.6 = 1.1 s since the first play, past the clip's 1 s. Had the refused replay at 0.5 s
    // restarted it, it would sound until 1.5 s and block the second clip.
    Seconds(0.6f);  // the first has ended
    upgrades->PlayPowerUpClip(second);
    EXPECT_EQ(sound.Count(engine::AudioCall::PlayOneShot, "upgrade_more"), 1u);
    EXPECT_EQ(sound.Count(engine::AudioCall::PlayOneShot), 2u);
}

TEST_F(PowerupTest, AMissingWidgetReadsZeroAndHiddenWidgetsAreFound) {
    EXPECT_EQ(upgrades->GetRubberDuckAmount(), 0);
    // Read twice on purpose: the missing widget must be logged once, not at each read.
    EXPECT_EQ(upgrades->GetRubberDuckAmount(), 0);
    EXPECT_EQ(CountLines("No RubberDuck upgrade widget"), 1u);

    PowerUpWidget& hidden = Widget(PowerUpType::RubberDuck, {{0, 2}}, 0);
    hidden.GetGameObject().SetActive(false);  // the power-ups tab is not shown during a race
    upgrades->InitializePowerUpWidgets();
    EXPECT_EQ(upgrades->powerUpRubberDuckWidget.Get(), &hidden);
    EXPECT_EQ(upgrades->GetRubberDuckAmount(), 2);
}
