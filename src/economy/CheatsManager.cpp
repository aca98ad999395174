/*
 * Three small cheats pass a currency and an amount to one helper, which adds them to the wallet
 * and logs the gain if the wallet accepts it; without a wallet it just warns and changes nothing.
 */
#include "economy/CheatsManager.hpp"

#include "economy/CurrencyManager.hpp"
#include "engine/core/Log.hpp"

namespace {
void Add(CurrencyType type, int amount, const char* name) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (!wallet) {
        engine::Log::Warning("Cheats: no wallet to add {} {} to", amount, name);
        return;
    }
    if (wallet->AddBalance(type, amount, Tracking::TransactionPlacement::cheat))
        engine::Log::Info("Added {} {}", amount, name);
}
}  // namespace

void CheatsManager::AddCoins(int coins) {
    Add(CurrencyType::Coins, coins, "coins");
}

void CheatsManager::AddGems(int gems) {
    Add(CurrencyType::Gems, gems, "gems");
}

void CheatsManager::AddSkipIts(int skipIts) {
    Add(CurrencyType::SkipIts, skipIts, "skipits");
}
