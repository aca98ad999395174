#pragma once
// The wallet: coins, gems and skip-its. Every change of a balance goes through here, in this
// order: the new value is saved (and flushed), analytics is told (it reads the balance after the
// change), then CurrencyBalanceChanged is raised with the signed change and the scene object the
// reward came from (null for spending, and for payments that should not animate).
//
// A spend larger than the balance is refused: RemoveBalance answers false, logs, and nothing is
// saved, reported or raised. Callers that sell something test the answer before they hand it over.
// A type without a balance (None, IAP, Time, RV) is logged and changes nothing.
//
// The wallet also remembers the currency bar shown last (the bar raises CurrencyBarShown each time
// its view opens), so the fly-in animation above the screens finds its targets without the bar
// reaching up to it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/Currency.hpp"
#include "economy/CurrencyType.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Transform.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace Pelmar::Features::ShopCurrency {
class CurrencyBarView;
}

// The look of one currency: its icon sprite, used by the fly-in.
struct CurrencyView {
    CurrencyType Type = CurrencyType::None;
    std::string Icon;
};

class CurrencyManager : public SingletonMB<CurrencyManager> {
public:
    using Currency = Pelmar::Features::ShopCurrency::Currency;
    using CurrencyBarView = Pelmar::Features::ShopCurrency::CurrencyBarView;

    CurrencyManager();
    CurrencyManager(const CurrencyManager& other);

    std::map<CurrencyType, Currency> Currencies;
    std::vector<CurrencyView> currencyViews;
    // (type, signed change, origin or null)
    engine::Event<CurrencyType, int, engine::Transform*> CurrencyBalanceChanged;
    engine::Event<CurrencyBarView*> CurrencyBarShown;

    // False when the type has no balance.
    bool AddBalance(CurrencyType currencyType, int quantity, Tracking::TransactionPlacement placement,
                    engine::Transform* origin = nullptr);
    // False when the type has no balance or the balance is below `quantity` (refused, logged).
    bool RemoveBalance(CurrencyType currencyType, int quantity, Tracking::TransactionPlacement placement);

    int GetBalance(CurrencyType currencyType) const;
    // 0, logged, for an item outside coins, gems and skip-its.
    int GetBalance(TransactionItem transactionItem) const;
    bool IsEnoughBalance(CurrencyType currencyType, int quantity) const;
    const CurrencyView* GetView(CurrencyType currencyType) const;
    Currency* GetCurrency(CurrencyType currencyType);
    const Currency* GetCurrency(CurrencyType currencyType) const;

    static std::optional<TransactionItem> CurrencyTypeToTransactionItem(CurrencyType currencyType);
    static std::optional<CurrencyType> TransactionItemToCurrencyType(TransactionItem transactionItem);

    void NotifyCurrencyBarShown(CurrencyBarView* bar);
    CurrencyBarView* LastShownCurrencyBar() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Component> m_LastShownBar;
};
