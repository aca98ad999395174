// The older coin systems in the game: while they are off the legacy balance reads -1 and takes no
// change, and the coin counter announces a change once, on the first frame; served on, the balance
// is the player's saved coins, kept across a restart, and every change is announced.
#include <limits>
#include <vector>

#include "ShopGame.hpp"
#include "economy/CoinAnimator.hpp"
#include "economy/MoneyControl.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Image.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "ui/UiBuilders.hpp"

namespace {

class LegacyEconomy : public economy_test::ShopGame {
protected:
    void SetUp() override {
        ShopGame::SetUp();
        beforeScenes = [this] { m_Token = EventBus::OnMoneyEarned().Add([this] { ++moneyEarned; }); };
    }
    void TearDown() override {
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
    DataManager::AddCoins(250.9);
    Frames(1);
    EXPECT_EQ(DataManager::GetCoins(), 250) << "whole coins";
    EXPECT_EQ(moneyEarned, 1);
    DataManager::AddCoins(-100);
    DataManager::AddCoins(std::numeric_limits<double>::infinity());
    Frames(1);
    EXPECT_EQ(DataManager::GetCoins(), 150) << "a change that is not a number is ignored";
    EXPECT_EQ(moneyEarned, 2);
    DataManager::AddCoins(-1000);
    EXPECT_EQ(DataManager::GetCoins(), 0) << "never below nothing";
    DataManager::AddCoins(40);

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
    auto rect = [](engine::GameObject& obj) -> engine::RectTransform& {
        return *engine::RectTransform::Of(&obj.GetTransform());
    };
    engine::Transform* canvas = &E().FindObjectOfType<engine::Canvas>()->GetTransform();
    engine::RectTransform& from = rect(Builders::CreateElement(E(), "From", canvas, {10, 10}, {-300, -300}));
    engine::RectTransform& to = rect(Builders::CreateElement(E(), "To", canvas, {10, 10}, {400, 500}));
    engine::GameObject& coin = Builders::CreateElement(E(), "Coin", canvas, {40, 40});
    coin.AddComponent<engine::Image>();
    coin.SetActive(false);
    engine::GameObject& animatorObject = Builders::CreateElement(E(), "CoinAnimator", canvas, {10, 10});
    animatorObject.SetActive(false);
    for (int i = 0; i < 3; ++i) Builders::CreateElement(E(), "OwnCoin", &animatorObject.GetTransform(), {40, 40});
    auto& animator = animatorObject.AddComponent<CoinAnimator>();
    animator.coinTemplate = &coin;
    animatorObject.SetActive(true);
    animator.Duration = 1;
    Frames(1);
    ASSERT_EQ(animator.coins.size(), 3u);
    for (const auto& own : animator.coins) EXPECT_FALSE(own->GetGameObject().ActiveSelf());

    int calls = 0;
    animator.Animate(5, from, to, [&] {
        ++calls;
        EXPECT_TRUE(animator.tempCoins.empty()) << "the coins are gone before the callback";
    });
    ASSERT_EQ(animator.tempCoins.size(), 5u);
    std::vector<engine::Ref<engine::RectTransform>> burst = animator.tempCoins;
    for (const auto& c : burst) EXPECT_LT(engine::Vector3f::Distance(c->Position(), from.Position()), 1.0f);
    // They spread round the animator's anchor.
    Seconds(0.48f);
    for (const auto& c : burst) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->GetGameObject().ActiveSelf());
        EXPECT_LT(engine::Vector3f::Distance(c->Position(), animatorObject.GetTransform().Position()),
                  animator.SpreadDistance + 5);
    }
    Seconds(0.42f);
    for (const auto& c : burst) EXPECT_LT(engine::Vector3f::Distance(c->Position(), to.Position()), 200.0f) << "nearly there";
    EXPECT_EQ(calls, 0);
    Seconds(0.2f);
    EXPECT_EQ(calls, 1);
    for (const auto& c : burst) EXPECT_FALSE(c) << "destroyed";

    calls = 0;
    animator.Animate(from, to, [&] { ++calls; });
    Seconds(0.5f);
    for (const auto& own : animator.coins) EXPECT_TRUE(own->GetGameObject().ActiveSelf());
    Seconds(0.6f);
    EXPECT_EQ(calls, 1);
    for (const auto& own : animator.coins) EXPECT_FALSE(own->GetGameObject().ActiveSelf()) << "hidden again";
}

}  // namespace
