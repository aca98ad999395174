// The developer menu's wallet cheats: each pays its own currency, saved, without a fly-in and
// without an analytics transaction.
#include "EconomyFixture.hpp"
#include "flow/CheatsManager.hpp"
#include "engine/core/Log.hpp"

namespace {

using economy_test::EconomyTest;

TEST_F(EconomyTest, CheatsPayTheirCurrencyUnreportedAndWithoutAFlyIn) {
    auto& cheats = E().CreateObject("Cheats").AddComponent<CheatsManager>();
    // Collects the origin passed with each balance change. An origin is what a fly-in starts from,
    // so a null entry stands for a change without one.
    std::vector<engine::Transform*> origins;
    wallet->CurrencyBalanceChanged.Add(
        [&](CurrencyType, int, engine::Transform* o) { origins.push_back(o); });
    // The method is held as a member pointer, so one loop can run the same checks for the three
    // cheats.
    struct Case {
        void (CheatsManager::*add)(int);
        CurrencyType type;
        const char* key;
        const char* logged;
    } cases[] = {
        {&CheatsManager::AddCoins, CurrencyType::Coins, "Currency_Balance_Coins", "Added 7 coins"},
        {&CheatsManager::AddGems, CurrencyType::Gems, "Currency_Balance_Gems", "Added 7 gems"},
        {&CheatsManager::AddSkipIts, CurrencyType::SkipIts, "Currency_Balance_SkipIts", "Added 7 skipits"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        (cheats.*c.add)(7);
        // Every balance starts at 0 in the fresh store. Saved() opens the file a second time, so 7
        // there shows the value was already written; a missing key would read -1.
        EXPECT_EQ(wallet->GetBalance(c.type), 7);
        EXPECT_EQ(Saved(c.key), 7);
        EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Info, c.logged));
    }
    // Comparing the whole list also fixes the count: one announcement for each cheat, none with an
    // origin.
    EXPECT_EQ(origins, (std::vector<engine::Transform*>(3, nullptr)));
    EXPECT_TRUE(services->transactions.empty());
}

}  // namespace
