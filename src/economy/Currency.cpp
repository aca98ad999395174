/*
 * Reads and writes one saved balance: additions go through a sum clamped to the balance's range,
 * and removals are checked against the balance before anything is written.
 */
#include "economy/Currency.hpp"

#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"

namespace Pelmar::Features::ShopCurrency {

Currency::Currency(CurrencyType type)
    : m_Type(type), m_Balance(SaveKeys::CurrencyBalanceKey(CurrencyTypeName(type)), 0, true, SaveKeys::CurrencyBalance.range) {}

int Currency::SaturatedSum(int balance, long long delta) {
    return SavedNumbers::Add(balance, delta, SaveKeys::CurrencyBalance.range);
}

void Currency::AddBalance(int quantity) {
    m_Balance.SetValue(SaturatedSum(GetBalance(), quantity));
}

bool Currency::RemoveBalance(int quantity) {
    const int balance = GetBalance();
    if (balance < quantity) return false;
    // Widened before negating, because the lowest int has no positive counterpart in 32 bits.
    m_Balance.SetValue(SaturatedSum(balance, -static_cast<long long>(quantity)));
    return true;
}

}  // namespace Pelmar::Features::ShopCurrency
