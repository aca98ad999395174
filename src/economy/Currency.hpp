#pragma once
// One balance of the wallet, kept only in the preferences store under "Currency_Balance_<name>"
// and flushed after every write, so a kill right after a change keeps it. Nothing is cached.
//
// Sums are taken in 64 bits and saturate at the balance's range (0 to the int maximum), so a huge
// reward can never wrap a balance negative. A removal larger than the balance is refused and
// changes nothing: a spend is either paid in full or not at all.
#include "economy/CurrencyType.hpp"
#include "foundation/save/PlayerPrefsVar.hpp"

namespace Pelmar::Features::ShopCurrency {

class Currency {
public:
    explicit Currency(CurrencyType type);

    CurrencyType Type() const { return m_Type; }
    const PlayerPrefsVars::PlayerPrefsInt& Balance() const { return m_Balance; }

    int GetBalance() const { return m_Balance.Value(); }
    void AddBalance(int quantity);
    // False, with nothing written, when the balance is below `quantity`.
    bool RemoveBalance(int quantity);
    void SetBalance(int quantity) { m_Balance.SetValue(quantity); }
    void ResetBalance() { m_Balance.SetValue(0); }

    // balance + delta in 64 bits, saturated at the balance's range.
    static int SaturatedSum(int balance, long long delta);

private:
    CurrencyType m_Type;
    PlayerPrefsVars::PlayerPrefsInt m_Balance;
};

}  // namespace Pelmar::Features::ShopCurrency
