// The older coin systems in the game: while they are off the legacy balance reads -1 and takes no
// change, and the coin counter announces a change once, on the first frame; served on, the balance
// is the player's saved coins, kept across a restart, and every change is announced.
#include <limits>
#include <vector>

#include "ShopGame.hpp"
#include "economy/CoinAnimator.hpp"
#include "economy/MoneyControl.hpp"
#include "economy/UpgradeManager.hpp"
#include "economy/LocalClock.hpp"
#include "economy/UpgradePolish.hpp"
#include "economy/UpgradeSpecs.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Image.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "powerups/PowerUpElement.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "ui/UiBuilders.hpp"

namespace {

// Runs the whole game on the shop's set-up and counts how often a change of the legacy coins is
// announced. Tests that need the older systems call ServeOn() before Boot(), since the switches
// are expected to be in place when the game starts.
class LegacyEconomy : public economy_test::ShopGame {
protected:
    void SetUp() override {
        ShopGame::SetUp();
        // The listener is added from the hook that runs before the scenes, not here, because the
        // coin counter may announce a change on its very first frame.
        beforeScenes = [this] { m_Token = EventBus::OnMoneyEarned().Add([this] { ++moneyEarned; }); };
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it is taken off the event before the
        // rest is torn down.
        EventBus::OnMoneyEarned().Remove(m_Token);
        ShopGame::TearDown();
    }
    // Serves the older systems on (each item of the served configuration by its name).
    void ServeOn(const nlohmann::json& items) {
        for (const auto& [name, value] : items.items()) settings.gameServices.remoteConfig[name] = value;
    }
    int moneyEarned = 0;

private:
    engine::EventToken m_Token;
};

TEST_F(LegacyEconomy, SwitchedOffTheBalanceReadsMinusOneAndIsAnnouncedOnce) {
    Boot();
    Frames(120);  // past the counter's first second
    EXPECT_FALSE(LegacySwitches::AnyOn());
    EXPECT_EQ(DataManager::GetCoins(), -1);
    EXPECT_EQ(moneyEarned, 1) << "0 becomes -1 on the first frame, and never again";
    DataManager::AddCoins(500);
    Frames(5);
    EXPECT_EQ(DataManager::GetCoins(), -1);
    EXPECT_EQ(moneyEarned, 1);
    Restart();
    EXPECT_EQ(DataManager::GetCoins(), -1) << "nothing was saved";
    // The argument true includes inactive objects, without which a hidden label could not be
    // found.
    const auto* coins = E().FindObjectOfType<LegacyCoinLabel>(true);
    ASSERT_NE(coins, nullptr);
    for (engine::Transform* child : coins->GetTransform().Children())
        EXPECT_FALSE(child->GetGameObject().ActiveInHierarchy()) << "no legacy coins on the menu";
}

TEST_F(LegacyEconomy, ServedOnTheBalanceIsSavedAndEveryChangeAnnounced) {
    ServeOn({{"OptimizationS2Config", {{"UpgradeV2", true}}}});
    Boot();
    EXPECT_TRUE(LegacySwitches::UpgradeSpecs());
    EXPECT_EQ(DataManager::GetCoins(), 0);
    Frames(120);
    EXPECT_EQ(moneyEarned, 0) << "an empty store starts where the counter starts";
    // The fraction is dropped, not rounded: 250.9 becomes 250, where rounding would give 251.
    DataManager::AddCoins(250.9);
    Frames(1);
    EXPECT_EQ(DataManager::GetCoins(), 250) << "whole coins";
    EXPECT_EQ(moneyEarned, 1);
    // Both calls fall into one frame. The first takes 250 to 150, the infinite one changes
    // nothing, and the frame announces a single change, which brings the count to 2.
    DataManager::AddCoins(-100);
    DataManager::AddCoins(std::numeric_limits<double>::infinity());
    Frames(1);
    EXPECT_EQ(DataManager::GetCoins(), 150) << "a change that is not a number is ignored";
    EXPECT_EQ(moneyEarned, 2);
    // The balance is held at 0 and no debt is kept, so the 40 added next gives 40 and not -810.
    DataManager::AddCoins(-1000);
    EXPECT_EQ(DataManager::GetCoins(), 0) << "never below nothing";
    DataManager::AddCoins(40);

    // Reset so that just the announcement after the restart is counted: the counter begins at 0
    // and finds 40.
    moneyEarned = 0;
    Restart();
    EXPECT_EQ(DataManager::GetCoins(), 40) << "kept across a restart";
    Frames(120);
    EXPECT_EQ(moneyEarned, 1) << "the saved balance is announced once at start";
    const auto* coins = E().FindObjectOfType<LegacyCoinLabel>(true);
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->label->GetGameObject().ActiveInHierarchy()) << "the menu shows them";
    EXPECT_EQ(coins->label->GetText(), "40");
}

// A burst of new coins: they spread round the start for half the time, fly to the target in the
// other half and are gone at the end, when the callback runs once; the animator's own coins are
// hidden again instead.
TEST_F(LegacyEconomy, ACoinBurstSpreadsFliesAndEndsOnce) {
    Boot();
    namespace Builders = Pelmar::UISystem::Builders;
    // Gives the element's RectTransform by reference; it expects a UI object, since the result is
    // not checked for null.
    auto rect = [](engine::GameObject& obj) -> engine::RectTransform& {
        return *engine::RectTransform::Of(&obj.GetTransform());
    };
    engine::Transform* canvas = &E().FindObjectOfType<engine::Canvas>()->GetTransform();
    engine::RectTransform& from = rect(Builders::CreateElement(E(), "From", canvas, {10, 10}, {-300, -300}));
    engine::RectTransform& to = rect(Builders::CreateElement(E(), "To", canvas, {10, 10}, {400, 500}));
    engine::GameObject& coin = Builders::CreateElement(E(), "Coin", canvas, {40, 40});
    coin.AddComponent<engine::Image>();
    // The template stays inactive, so it is not seen itself; the copies made from it are switched
    // on by the animator.
    coin.SetActive(false);
    engine::GameObject& animatorObject = Builders::CreateElement(E(), "CoinAnimator", canvas, {10, 10});
    // Kept inactive until its three children and the template are in place, because the animator
    // gathers and hides its own coins when it wakes. Activated earlier, it would find none.
    animatorObject.SetActive(false);
    for (int i = 0; i < 3; ++i) Builders::CreateElement(E(), "OwnCoin", &animatorObject.GetTransform(), {40, 40});
    auto& animator = animatorObject.AddComponent<CoinAnimator>();
    animator.coinTemplate = &coin;
    animatorObject.SetActive(true);
    // With a duration of 1 second the spread lasts until 0.5 and the flight until 1.0; the waiting
    // times below are chosen around these two points.
    animator.Duration = 1;
    Frames(1);
    ASSERT_EQ(animator.coins.size(), 3u);
    for (const auto& own : animator.coins) EXPECT_FALSE(own->GetGameObject().ActiveSelf());

    int calls = 0;
    // Passing a number makes that many new coins, held in tempCoins. The form without a number,
    // used further down, moves the animator's own coins.
    animator.Animate(5, from, to, [&] {
        ++calls;
        EXPECT_TRUE(animator.tempCoins.empty()) << "the coins are gone before the callback";
    });
    ASSERT_EQ(animator.tempCoins.size(), 5u);
    // The references are copied, because the animator empties tempCoins at the end and the test
    // still has to see that each coin was destroyed.
    std::vector<engine::Ref<engine::RectTransform>> burst = animator.tempCoins;
    for (const auto& c : burst) EXPECT_LT(engine::Vector3f::Distance(c->Position(), from.Position()), 1.0f);
    // They spread round the animator's anchor.
    Seconds(0.48f);
    // At 0.48 seconds the spread is almost complete and the flight has not begun, so the distance
    // from the anchor is near its largest. The 5 units are tolerance.
    for (const auto& c : burst) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->GetGameObject().ActiveSelf());
        EXPECT_LT(engine::Vector3f::Distance(c->Position(), animatorObject.GetTransform().Position()),
                  animator.SpreadDistance + 5);
    }
    // Now at 0.90 seconds, 0.4 into the 0.5-second flight: close to the target, but the callback
    // must not have run yet.
    Seconds(0.42f);
    for (const auto& c : burst) EXPECT_LT(engine::Vector3f::Distance(c->Position(), to.Position()), 200.0f) << "nearly there";
    EXPECT_EQ(calls, 0);
    // At 1.10 seconds the burst is over, and the callback must have run once, not again on later
    // frames.
    Seconds(0.2f);
    EXPECT_EQ(calls, 1);
    for (const auto& c : burst) EXPECT_FALSE(c) << "destroyed";

    // The second run reuses the same animator, so it also shows that an ended burst leaves nothing
    // behind that would call back again.
    calls = 0;
    animator.Animate(from, to, [&] { ++calls; });
    Seconds(0.5f);
    for (const auto& own : animator.coins) EXPECT_TRUE(own->GetGameObject().ActiveSelf());
    Seconds(0.6f);
    EXPECT_EQ(calls, 1);
    for (const auto& own : animator.coins) EXPECT_FALSE(own->GetGameObject().ActiveSelf()) << "hidden again";
}

}  // namespace

namespace {

// The first-generation upgrade panel on the main menu, served on.
class FirstGenerationUpgrades : public LegacyEconomy {
protected:
    // Overrides what is served with the first-generation switch alone. The base set-up must run
    // first, since it prepares the settings written to here.
    void SetUp() override {
        LegacyEconomy::SetUp();
        ServeOn({{"OptimizationS2Config", {{"Upgrade", true}}}});
    }
    // Searches inactive buttons too and returns null for an unknown name.
    UpgradeButton* Button(const std::string& name) {
        for (UpgradeButton* b : E().FindObjectsOfType<UpgradeButton>(true))
            if (b->GetGameObject().Name() == name) return b;
        return nullptr;
    }
    // Returns whether the click reached the button. The frames run in either case, so the caller
    // can check at once that a refused press changed nothing.
    bool Press(const std::string& name) {
        const bool pressed = Click(name + "/BuyButton");
        Frames(30);  // the video, the count of the stats
        return pressed;
    }
    // Reads the saved level from the store. An upgrade without a saved level counts as level 1,
    // the level the panel starts from.
    static int Level(const char* key) { return foundation::PrefsStore().GetInt(key, 1); }
    // A missing object counts as not shown, so the optional images can be passed without a check.
    static bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->ActiveInHierarchy(); }
};

TEST_F(FirstGenerationUpgrades, TheFirstPressIsFreeThenLevelsCostCoinsOrAVideo) {
    // Written before Boot(), so the game finds the coins in its store as it starts.
    Save("LegacyCoins", 1000);  // coins an earlier session left
    Boot();
    Frames(120);
    auto* manager = UpgradeManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsEnabled());
    EXPECT_EQ(manager->upgradeCanvasGroup->Alpha(), 1.0f) << "shown with the menu";
    UpgradeButton* glide = Button("GliderButton");
    ASSERT_NE(glide, nullptr);
    EXPECT_TRUE(glide->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Button("PassiveIncomeButton")->GetGameObject().ActiveInHierarchy()) << "from the fourth race on";
    EXPECT_EQ(glide->levelText->GetText(), "LVL1");
    // At level 1 the price is 150 and the value goes from 10 to 12. The first press below moves to
    // level 2 without taking the 150.
    EXPECT_EQ(glide->priceText->GetText(), "150");
    EXPECT_EQ(glide->currentInfoText->GetText(), "10");
    EXPECT_EQ(glide->afterInfoText->GetText(), "12");

    int effects = 0;
    const engine::EventToken fx = UpgradePolishEvent::OnGlideUpgrade().Add([&] { ++effects; });
    ASSERT_TRUE(Press("GliderButton"));
    EXPECT_EQ(Level("Glide"), 2) << "the first press is free";
    EXPECT_EQ(DataManager::GetCoins(), 1000);
    EXPECT_EQ(effects, 1);
    EXPECT_TRUE(calls->Contains("GlideUpgradeLevel"));
    EXPECT_EQ(glide->afterInfoText->GetText(), "14");

    ASSERT_TRUE(Press("GliderButton"));
    EXPECT_EQ(Level("Glide"), 3);
    EXPECT_EQ(DataManager::GetCoins(), 700) << "level 2 costs 300, paid once";

    // Level 3 is priced 0: a golden free offer, for a video.
    EXPECT_EQ(glide->priceText->GetText(), "FREE");
    EXPECT_TRUE(Shown(glide->goldenFree));
    ASSERT_TRUE(Press("GliderButton"));
    EXPECT_TRUE(calls->Contains("ShowRewardedVideo(\"upgrade_rv\""));
    EXPECT_EQ(Level("Glide"), 4);
    EXPECT_EQ(DataManager::GetCoins(), 700);
    // One effect for each level gained, whichever way it was paid: the free press, the coins and
    // the video.
    EXPECT_EQ(effects, 3);
    // The listener counts in a local variable by reference, so it must come off the event before
    // the test ends.
    UpgradePolishEvent::OnGlideUpgrade().Remove(fx);

    // Short of coins after a purchase, the buyer carries the standard free offer, and only it.
    ASSERT_TRUE(Press("PassiveIncomeButton"));  // free: its first press
    ASSERT_TRUE(Press("PassiveIncomeButton"));  // level 2: 500 of 700
    EXPECT_EQ(DataManager::GetCoins(), 200);
    UpgradeButton* income = Button("PassiveIncomeButton");
    EXPECT_EQ(Level("PassiveIncome"), 3);
    ASSERT_TRUE(Press("PassiveIncomeButton"));  // level 3: golden, a video
    EXPECT_EQ(Level("PassiveIncome"), 4);
    EXPECT_EQ(income->priceText->GetText(), "FREE") << "1000 for level 4 is more than 200";
    EXPECT_TRUE(Shown(income->standartFree));
    // The manager remembers one upgrade as the holder of the standard offer, which is why the
    // other two buttons must not show it.
    EXPECT_EQ(manager->GetCurrentStandartFree(), UpgradeManager::UpgradeType::PassiveIncome);
    for (const char* other : {"GliderButton", "DamageButton"}) EXPECT_FALSE(Shown(Button(other)->standartFree)) << other;
    // Makes the video end without its reward. It is set back afterwards, so that the same press
    // can then be seen to succeed at the same level.
    platform::PlatformSystem::Of(E()).settings->gameServices.rewardedOutcome.success = false;
    ASSERT_TRUE(Press("PassiveIncomeButton"));
    EXPECT_EQ(Level("PassiveIncome"), 4) << "a video not watched to the end gives nothing";
    platform::PlatformSystem::Of(E()).settings->gameServices.rewardedOutcome.success = true;
    ASSERT_TRUE(Press("PassiveIncomeButton"));
    EXPECT_EQ(Level("PassiveIncome"), 5);
    EXPECT_EQ(DataManager::GetCoins(), 200);

    Restart();
    Frames(120);
    // Three presses took the level from 1 to 4; the label is read from the new game, so it shows
    // what was saved.
    EXPECT_EQ(Button("GliderButton")->levelText->GetText(), "LVL4") << "levels are saved";
    EXPECT_EQ(DataManager::GetCoins(), 200);
}

TEST_F(FirstGenerationUpgrades, TheLastLevelShowsTheMaximum) {
    Save("Glide", 10);   // the last of ten
    Save("Damage", 14);  // past the list
    Boot();
    Frames(120);
    // The glide starts at 10 and gains 2 a level, so level 10 gives 10 + 9 x 2 = 28. A level past
    // the end of the list has no value and shows -1, but the button must still present itself as
    // full.
    for (const auto& [name, value] : {std::pair{"GliderButton", "28"}, std::pair{"DamageButton", "-1"}}) {
        SCOPED_TRACE(name);
        UpgradeButton* b = Button(name);
        EXPECT_TRUE(Shown(b->maxImage));
        EXPECT_TRUE(Shown(b->statsBKGMax));
        EXPECT_FALSE(Shown(b->statsBKG));
        EXPECT_EQ(b->maxValueText->GetText(), value);
        EXPECT_FALSE(b->button->Interactable());
    }
    EXPECT_EQ(Button("GliderButton")->maxNameText->GetText(), "Meters");
    EXPECT_EQ(Button("GliderButton")->afterInfoText->GetText(), "-");
    // The button is not interactable at the maximum, so the click is refused and the level stays
    // where it is.
    EXPECT_FALSE(Click("GliderButton/BuyButton"));
    EXPECT_EQ(Level("Glide"), 10);
}

TEST_F(FirstGenerationUpgrades, SwitchedOffThePanelIsHiddenAndTakesNoTaps) {
    // Empties the configuration that SetUp served. This works because the game has not been booted
    // yet.
    settings.gameServices.remoteConfig = nlohmann::json::object();
    Boot();
    Frames(120);
    auto* manager = UpgradeManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsEnabled());
    // The panel is hidden by its canvas group and not deactivated, so transparency is not enough:
    // it must also stop blocking raycasts, or it would catch taps meant for the menu beneath it.
    EXPECT_EQ(manager->upgradeCanvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(manager->upgradeCanvasGroup->BlocksRaycasts());
    Click("GliderButton/BuyButton");
    Frames(10);
    // Asks for the key itself, because Level() would answer 1 both for a saved 1 and for nothing
    // saved.
    EXPECT_FALSE(foundation::PrefsStore().HasKey("Glide"));
}

}  // namespace

namespace {

// The passive income's coins by the minutes away: none under the shortest absence, a share of the
// longest, never more than the longest; level 0 earns nothing; a span without width is full at
// its minute.
class PassiveIncome : public testing_support::EngineTest {};

TEST_F(PassiveIncome, CoinsByTheMinutesAway) {
    LocalClock& clock = E().GetSystem<LocalClock>();
    // The clock is pinned, so the minutes away are exact and do not depend on how long the test
    // takes.
    clock.fixedSeconds = 1'000'000'000;
    struct Case {
        float min, max;
        int minutes, level;
        int percentage, coins;
    } cases[] = {
        {10, 70, 40, 3, 50, 160},    // (2 + 1 x 2) x 40
        {10, 70, 500, 3, 100, 280},  // held at 70 minutes
        {10, 70, 9, 3, 0, 0},        // under the shortest
        {10, 70, 500, 0, 0, 0},      // level 0
        {30, 30, 45, 1, 100, 60},    // no span: full from its minute, 30 minutes at 2
    };
    // The first row traced: 40 minutes lie 30 into the 60-minute span from 10 to 70, which gives
    // 50 percent, and 40 minutes at 4 coins give 160. The percentage is thus measured from the
    // shortest absence, while the coins are paid for the whole time away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        // The longest absence is passed before the shortest, the reverse of the table's columns. 2
        // is the rate at level 1 and 1 the gain for each further level, so level 3 earns 4 a
        // minute.
        PassiveIncomeSystem income{2, 1, c.max, c.min, 3};
        // The last entrance is stored in ticks, so the seconds are scaled after the minutes have
        // been taken off.
        const std::int64_t last = (*clock.fixedSeconds - c.minutes * 60) * LocalClock::kTicksPerSecond;
        // Preset to a value that no case expects, so a path that returns without setting the
        // percentage is noticed.
        int percentage = -1;
        EXPECT_EQ(income.CalculateGold(last, c.level, percentage), c.coins);
        EXPECT_EQ(percentage, c.percentage);
    }
}

// Adds a clock the tests control: moving now between Boot() and Restart() plays the time the
// player was away.
class PassiveIncomeGame : public LegacyEconomy {
protected:
    void SetUp() override {
        LegacyEconomy::SetUp();
        ServeOn({{"OptimizationS2Config", {{"PassiveIncome", true}, {"FirstTimeAppearancePassiveIncome", 1}}}});
        // The base class has already put its listener into this hook, so the earlier function is
        // kept and called first; a plain assignment would lose the announcement count. The clock
        // reads now when the hook runs, so a later start sees the moved time.
        auto count = beforeScenes;
        beforeScenes = [this, count] {
            count();
            E().GetSystem<LocalClock>().fixedSeconds = now;
        };
    }
    // False as well when the component or its popup does not exist, so the tests that expect a
    // popup assert it before using the component.
    bool PopupShown() {
        auto* api = E().FindObjectOfType<UpgradeSpecAPI>(true);
        return api && api->claimPopup && api->claimPopup->ActiveInHierarchy();
    }
    std::int64_t now = 1'000'000'000;
};

// Served on, the income is a level-5 income (3 coins a minute and 4 more per level: 7 a minute)
// for up to 240 minutes from 10 on; it pays once for each absence.
TEST_F(PassiveIncomeGame, AnAbsencePaysOnceWithThePlainClaim) {
    Boot();
    EXPECT_FALSE(PopupShown()) << "no time has passed on a first start";
    // 40 minutes at 7 coins make 280, doubled to 560 for the video claim. The share shown is (40 -
    // 10) / (240 - 10) = 13.04 percent, which becomes 14.
    now += 40 * 60;
    Restart();
    ASSERT_TRUE(PopupShown());
    auto* api = E().FindObjectOfType<UpgradeSpecAPI>(true);
    EXPECT_EQ(api->claimButton->goldAmountText->GetText(), "Earned: 280");
    EXPECT_EQ(api->claimButton->claimMultiplierAmountText->GetText(), "560");
    EXPECT_EQ(api->percentage, 14) << "30 of 230 minutes, rounded up";
    EXPECT_TRUE(api->claimButton->objects[0]->ActiveSelf()) << "the smallest pile";
    ASSERT_TRUE(Click("PassiveIncomePopup/ClaimButton"));
    EXPECT_EQ(DataManager::GetCoins(), 280);
    EXPECT_FALSE(PopupShown());
    // The clock has not moved since the last start, so there is no new absence; a second payment
    // here would mean the old entrance time was still in use.
    Restart();  // no time away
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(DataManager::GetCoins(), 280);
}

// The multiplied claim after a video pays the multiple once; its count-up ends on the balance.
TEST_F(PassiveIncomeGame, TheVideoClaimPaysTheMultipleOnce) {
    Boot();
    // More than the 240 minutes that are paid, so the cap decides: 240 x 7 = 1680, and the video
    // doubles it to 3360.
    now += 500 * 60;
    Restart();
    ASSERT_TRUE(PopupShown());
    Frames(2);
    ASSERT_TRUE(Click("PassiveIncomePopup/ClaimMoreButton"));
    Frames(5);
    EXPECT_TRUE(calls->Contains("ShowRewardedVideo"));
    EXPECT_EQ(DataManager::GetCoins(), 2 * 7 * 240) << "240 minutes at most, doubled";
    EXPECT_FALSE(PopupShown());
    auto* label = E().FindObjectOfType<LegacyCoinLabel>(true);
    // The balance already held the full sum above while the label is still counting, so the label
    // must not be taken for the balance.
    EXPECT_TRUE(label->Counting());
    Seconds(9);  // the fly-in, then 337 steps of ten
    EXPECT_FALSE(label->Counting());
    EXPECT_EQ(label->label->GetText(), "3360");
    EXPECT_EQ(DataManager::GetCoins(), 3360) << "the count-up only shows what was credited";
}

TEST_F(PassiveIncomeGame, ALastEntranceThatIsNoTimeReadsAsNow) {
    // An unreadable entrance time is treated as the present moment: no absence, so no popup, and a
    // log line. The stored text is replaced by the current ticks, so the next start has a valid
    // time to count from.
    Save(UpgradeConst::KEY_PASSIVE_INCOME_TIME_VAL, std::string("12:00 yesterday"));
    Boot();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(LogLines().Contains("is not a time"));
    EXPECT_EQ(foundation::PrefsStore().GetString(UpgradeConst::KEY_PASSIVE_INCOME_TIME_VAL),
              std::to_string(now * LocalClock::kTicksPerSecond));
}

// The second-generation panel: levels for coins, and a video every third level on the button's
// own refresh.
TEST_F(LegacyEconomy, UpgradeSpecButtonsSellLevelsForCoinsAndEveryThirdForAVideo) {
    ServeOn({{"OptimizationS2Config", {{"UpgradeV2", true}}}});
    Save("LegacyCoins", 1000);
    Boot();
    Frames(5);
    // A lambda called on the spot finds the glide button by its type, hidden ones included, and
    // gives null if there is none.
    auto* glide = [&]() -> UpgradeSpecButtonController* {
        for (auto* b : E().FindObjectsOfType<UpgradeSpecButtonController>(true))
            if (b->upgradeType == UpgradeSpecEvents::ButtonType::Glide) return b;
        return nullptr;
    }();
    ASSERT_NE(glide, nullptr);
    ASSERT_TRUE(glide->GetGameObject().ActiveInHierarchy()) << "shown with the menu";
    EXPECT_EQ(glide->lvlText->GetText(), "LVL 1");
    EXPECT_EQ(glide->coinText->GetText(), "100");
    // The prices add up to 100, 300 and 650, which leaves 900, 700 and 350 coins after the three
    // presses.
    for (int paid : {100, 200, 350}) {
        ASSERT_TRUE(Click("SpecGlideButton/BuyButton"));
        Frames(2);
        EXPECT_EQ(DataManager::GetCoins(), 1000 - (paid == 100 ? 100 : paid == 200 ? 300 : 650));
    }
    // This panel stores 0 for an untouched upgrade and shows it as LVL 1, so three purchases give
    // a stored 3. The first-generation panel reads the same key with 1 as its start.
    EXPECT_EQ(foundation::PrefsStore().GetInt("Glide", 0), 3);
    EXPECT_EQ(glide->coinText->GetText(), "FREE") << "level 3 offers a video";
    EXPECT_TRUE(glide->videoImage_IsSameIndex->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Click("SpecGlideButton/BuyButton"));
    Frames(5);
    EXPECT_TRUE(calls->Contains("ShowRewardedVideo(\"upgrade_spec_rv\""));
    EXPECT_EQ(foundation::PrefsStore().GetInt("Glide", 0), 4);
    EXPECT_EQ(DataManager::GetCoins(), 350) << "the video level is free";
    // The video level brought the stored level to 4. This offer has another cause than the one at
    // level 3, too few coins instead of every third level, and the button marks it with a
    // different image.
    EXPECT_EQ(glide->coinText->GetText(), "FREE") << "350 coins do not pay for level 4's 700: a video instead";
    EXPECT_TRUE(glide->videoImage_NotEnoughMoney->GetGameObject().ActiveSelf());
}

}  // namespace

namespace {

// The older power-up panel, served on: levels for legacy coins or a video, read by the race in
// place of the power-ups tab.
TEST_F(LegacyEconomy, PowerUpElementsSellLevelsThatTheRaceReads) {
    ServeOn({{"OptimizationS1Config", {{"Powerups", true}}}});
    Save("LegacyCoins", 400);
    Boot();
    Frames(5);
    // The panel has one element for each kind of power-up, so the freezer's is picked out by its
    // type, with hidden ones included in the search.
    PowerUpElement* freeze = nullptr;
    for (PowerUpElement* el : E().FindObjectsOfType<PowerUpElement>(true))
        if (el->powerUpType == PowerUpType::Freezer) freeze = el;
    ASSERT_NE(freeze, nullptr);
    ASSERT_TRUE(freeze->GetGameObject().ActiveInHierarchy()) << "shown with the menu";
    EXPECT_EQ(freeze->_currentValueText->GetText(), "2 sec");
    EXPECT_EQ(freeze->_infoText->GetText(), "+0.5 sec");
    EXPECT_EQ(freeze->_priceText->GetText(), "150");
    PowerUpV2Manager* manager = PowerUpV2Manager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetFreezeTime(), 2.0f);

    // The purchase takes 150 of the 400 coins and adds the announced 0.5 seconds to the 2.0. The
    // manager is asked right after the click, with no frame between, so the new level has to count
    // at once.
    ASSERT_TRUE(Click("ElementFREEZE/LevelUpButton"));
    EXPECT_EQ(DataManager::GetCoins(), 250);
    EXPECT_EQ(foundation::PrefsStore().GetInt("PUv2Freezer", 0), 1);
    EXPECT_EQ(manager->GetFreezeTime(), 2.5f) << "the race reads the bought level";
    // The ducks cost 200 of the remaining 250, leaving 50 for the video case below.
    ASSERT_TRUE(Click("ElementDUCKS/LevelUpButton"));
    EXPECT_EQ(DataManager::GetCoins(), 50);
    EXPECT_EQ(manager->GetRubberDuckAmount(), 4);

    // Short of coins, the giant's level comes with a video instead, without a coin check.
    ASSERT_TRUE(Click("ElementGIANT/VideoButton"));
    Frames(5);
    EXPECT_TRUE(calls->Contains("ShowRewardedVideo(\"powerup_v2_rv\""));
    // The stored level starts from 0 here, so 1 means one level gained, and the 50 coins are left
    // alone.
    EXPECT_EQ(foundation::PrefsStore().GetInt("PUv2Giant", 0), 1);
    EXPECT_EQ(manager->GetGiantTime(), 5.0f);
    EXPECT_EQ(DataManager::GetCoins(), 50);
}

TEST_F(LegacyEconomy, PowerUpElementsStayHiddenWhileOff) {
    // Nothing is served on in this test, so the game starts with the older panel switched off; the
    // search includes inactive objects in order to reach the hidden elements.
    Boot();
    Frames(5);
    for (PowerUpElement* el : E().FindObjectsOfType<PowerUpElement>(true))
        EXPECT_FALSE(el->GetGameObject().ActiveInHierarchy());
}

}  // namespace
