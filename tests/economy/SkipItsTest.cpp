/*
 * Checks the choice between spending a skip-it and playing a rewarded video. Ask returns the
 * answers that arrived before its call ended: a filled list means a skip-it was spent, an empty
 * one that a video was asked for and is still pending. A test then answers the video through its
 * stored callback, which writes to the same granted list.
 */
#include "EconomyFixture.hpp"
#include "economy/SkipItsManager.hpp"

namespace {

using economy_test::EconomyTest;
using Tracking::TransactionPlacement;

class SkipItsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        skipIts = &E().CreateObject("SkipIts").AddComponent<SkipItsManager>();
        skipIts->onSkipItsAvailable.Add([this](bool available) { availability.push_back(available); });
    }
    // What was granted before the call returned.
    std::vector<bool> Ask(const char* placement) {
        granted.clear();
        // The answer goes to a member, not a local, because a video's callback can run after Ask
        // has returned.
        skipIts->ShowRewardedVideoOrConsumeSkipIts([this](bool ok) { granted.push_back(ok); }, placement,
                                                   nullptr);
        return granted;
    }
    std::vector<bool> granted;
    SkipItsManager* skipIts = nullptr;
    std::vector<bool> availability;
};

TEST_F(SkipItsTest, ASkipItIsSpentInPlaceOfTheVideoWhileAnyIsLeft) {
    SetSkipIts(true);
    wallet->AddBalance(CurrencyType::SkipIts, 2, TransactionPlacement::shop);
    // Drops what the setup steps announced, so that the later check sees the two spends alone.
    availability.clear();

    EXPECT_EQ(Ask("double_reward"), std::vector<bool>{true});
    EXPECT_EQ(wallet->GetBalance(CurrencyType::SkipIts), 1);
    EXPECT_EQ(Ask("revive"), std::vector<bool>{true});
    // From a balance of 2, the first spend leaves 1 and announces true, the second leaves 0 and
    // announces false.
    EXPECT_EQ(availability, (std::vector<bool>{true, false}));
    EXPECT_TRUE(services->videosAsked.empty());
    ASSERT_EQ(services->customEvents.size(), 2u);
    EXPECT_EQ(services->customEvents[0].name, "skipit_used");

    // None left: the video plays and its answer is the reward's.
    EXPECT_TRUE(Ask("revive").empty());
    EXPECT_EQ(services->videosAsked, std::vector<std::string>{"revive"});
    services->pending[0](false);
    EXPECT_EQ(granted, std::vector<bool>{false});
    EXPECT_EQ(wallet->GetBalance(CurrencyType::SkipIts), 0);
}

TEST_F(SkipItsTest, WithTheFeatureOffVideosPlayAndTheBalanceStays) {
    wallet->AddBalance(CurrencyType::SkipIts, 5, TransactionPlacement::shop);
    EXPECT_TRUE(Ask("card_upgrade").empty());
    EXPECT_EQ(services->videosAsked, std::vector<std::string>{"card_upgrade"});
    EXPECT_EQ(wallet->GetBalance(CurrencyType::SkipIts), 5);
    // The five skip-its don't count while the feature is off; a loaded video alone makes this
    // true.
    EXPECT_FALSE(SkipItsManager::IsRewardedVideoOrSkipItsAvailable());
    services->videoAvailable = true;
    EXPECT_TRUE(SkipItsManager::IsRewardedVideoOrSkipItsAvailable());
}

TEST_F(SkipItsTest, TheFeatureWaitsForItsFirstLevel) {
    SetSkipIts(true, 3);  // the level is 1
    EXPECT_FALSE(SkipItsManager::IsSkipItsEnabled());
    // The first level is inclusive: level 1 meets 1 but not 3.
    SetSkipIts(true, 1);
    EXPECT_TRUE(SkipItsManager::IsSkipItsEnabled());
}

TEST_F(SkipItsTest, OneSubscriptionHearsBothVideosAndSkipIts) {
    std::vector<bool> heard;
    auto subscription = SkipItsManager::SubscribeOnRewardedVideoOrSkipItsAvailable(
        [&heard](bool available) { heard.push_back(available); });
    services->loaded.Invoke(true);
    wallet->AddBalance(CurrencyType::SkipIts, 1, TransactionPlacement::shop);
    // After this, neither the false nor the second skip-it may reach heard.
    SkipItsManager::UnsubscribeOnRewardedVideoOrSkipItsAvailable(subscription);
    services->loaded.Invoke(false);
    wallet->AddBalance(CurrencyType::SkipIts, 1, TransactionPlacement::shop);
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

}  // namespace
