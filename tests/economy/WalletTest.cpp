/*
 * Puts a wallet through additions, spends and refusals, and checks that the balance, the saved
 * value, the reported transactions and the raised changes agree. The fixture listens to
 * CurrencyBalanceChanged and stores each change together with the number of transactions reported
 * by then, so the order of reporting and raising can be read back afterwards. Both lists grow
 * through a test, so a test that cares only about later changes clears them or notes their size
 * first.
 */
#include <climits>

#include "EconomyFixture.hpp"
#include "engine/core/Log.hpp"

namespace {

using economy_test::EconomyTest;
using Tracking::TransactionPlacement;

struct Change {
    CurrencyType type;
    int quantity;
    engine::Transform* origin;
};

class WalletTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        wallet->CurrencyBalanceChanged.Add([this](CurrencyType t, int q, engine::Transform* o) {
            // Analytics has already been told when the change is raised.
            transactionsAtEvent.push_back(services->transactions.size());
            changes.push_back({t, q, o});
        });
    }
    std::vector<Change> changes;
    std::vector<std::size_t> transactionsAtEvent;
};

TEST_F(WalletTest, ChangesAreSavedAtOnceThenReportedThenRaised) {
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Coins), 0);
    engine::Transform& origin = E().CreateObject("Button").GetTransform();
    ASSERT_TRUE(wallet->AddBalance(CurrencyType::Coins, 120, TransactionPlacement::level_end, &origin));
    ASSERT_TRUE(wallet->RemoveBalance(CurrencyType::Coins, 20, TransactionPlacement::card_upgrade));

    EXPECT_EQ(Saved("Currency_Balance_Coins"), 100);  // on disk with no flush from the caller
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].quantity, 120);
    EXPECT_EQ(changes[0].origin, &origin);
    EXPECT_EQ(changes[1].quantity, -20);
    EXPECT_EQ(changes[1].origin, nullptr);  // spending never flies
    // Entry n is the transaction count when change n was raised. Raising before reporting would
    // give {0, 1} here.
    EXPECT_EQ(transactionsAtEvent, (std::vector<std::size_t>{1, 2}));
    ASSERT_EQ(services->transactions.size(), 2u);
    EXPECT_EQ(services->transactions[0].balance, 120);  // the balance after the change
    EXPECT_EQ(services->transactions[1].balance, 100);
    // Units stay positive for a spend, while the raised change carries -20.
    EXPECT_EQ(services->transactions[1].units, 20);
}

TEST_F(WalletTest, SpendingMoreThanTheBalanceIsRefusedAndChangesNothing) {
    wallet->AddBalance(CurrencyType::Gems, 30, TransactionPlacement::cheat);
    // Drops the change raised by the addition, so the emptiness check below speaks for the refused
    // spend alone.
    changes.clear();
    const std::size_t reported = services->transactions.size();

    EXPECT_FALSE(wallet->RemoveBalance(CurrencyType::Gems, 50, TransactionPlacement::shop));
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Gems), 30);
    EXPECT_EQ(Saved("Currency_Balance_Gems"), 30);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(services->transactions.size(), reported);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "refused"));
    // Exactly the balance can be spent.
    EXPECT_TRUE(wallet->RemoveBalance(CurrencyType::Gems, 30, TransactionPlacement::shop));
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Gems), 0);
}

TEST_F(WalletTest, SumsSaturateAtTheBalanceRange) {
    // Leaves room for 5 more coins. The next 1000 would pass INT_MAX by 995, so a plain int sum
    // would overflow.
    wallet->AddBalance(CurrencyType::Coins, INT_MAX - 5, TransactionPlacement::cheat);
    wallet->AddBalance(CurrencyType::Coins, 1000, TransactionPlacement::cheat);
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Coins), INT_MAX);
    wallet->AddBalance(CurrencyType::Coins, INT_MAX, TransactionPlacement::cheat);
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Coins), INT_MAX);
    wallet->AddBalance(CurrencyType::Gems, 5, TransactionPlacement::cheat);
    // 5 + INT_MIN still fits in an int, so this exercises the floor at 0 and not an overflow.
    wallet->AddBalance(CurrencyType::Gems, INT_MIN, TransactionPlacement::cheat);
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Gems), 0) << "a balance never goes below 0";
}

TEST_F(WalletTest, TypesWithoutABalanceAreLoggedAndIgnored) {
    for (CurrencyType type : {CurrencyType::None, CurrencyType::IAP, CurrencyType::Time, CurrencyType::RV}) {
        // Cleared per type, so the message has to come from this round's calls. One match is
        // enough: the check doesn't tell which of the three calls logged it.
        LogLines().Clear();
        EXPECT_FALSE(wallet->AddBalance(type, 10, TransactionPlacement::shop));
        EXPECT_FALSE(wallet->RemoveBalance(type, 10, TransactionPlacement::shop));
        EXPECT_EQ(wallet->GetBalance(type), 0);
        EXPECT_TRUE(LogLines().Contains(
            engine::LogLevel::Error,
            "CurrencyManager: CurrencyType " + std::string(CurrencyTypeName(type)) + " is not found"));
    }
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(services->transactions.empty());
    EXPECT_EQ(wallet->GetBalance(static_cast<TransactionItem>(7)), 0);
}

}  // namespace
