/*
 * Holds one Currency per spendable type and puts analytics and events around its changes. A change
 * looks the currency up, writes the balance, reports the transaction and then raises the event, so
 * subscribers that read the wallet see the new value. Analytics reads balances back through a hook
 * that the singleton instance installs in Awake and clears in OnDestroy. Currency types and
 * transaction items are converted by number, one step apart.
 */
#include "economy/CurrencyManager.hpp"

#include <utility>
#include "economy/CurrencyBarView.hpp"

#include "engine/core/Log.hpp"

using Pelmar::Features::ShopCurrency::Currency;

namespace {
// These three types are the ones the wallet can hold; another type fails in GetCurrency with a log
// line.
std::map<CurrencyType, Currency> FreshCurrencies() {
    std::map<CurrencyType, Currency> currencies;
    for (CurrencyType type : {CurrencyType::Coins, CurrencyType::Gems, CurrencyType::SkipIts})
        currencies.emplace(type, Currency(type));
    return currencies;
}
}  // namespace

CurrencyManager::CurrencyManager() : Currencies(FreshCurrencies()) {}

// The copy builds its own Currency objects, which use the same save keys and so read the same
// stored balances. Event subscribers and the last shown bar are not carried over.
CurrencyManager::CurrencyManager(const CurrencyManager& other)
    : SingletonMB<CurrencyManager>(other),
      Currencies(FreshCurrencies()),
      currencyViews(other.currencyViews) {}

void CurrencyManager::Awake() {
    SingletonMB<CurrencyManager>::Awake();
    // A duplicate that is not the instance leaves the analytics hook alone.
    if (!IsTheInstance()) return;
    // Analytics reports the balance after each change through the wallet.
    GetEngine().GetSystem<AnalyticsContext>().balance = [](TransactionItem item) {
        // Looked up at each call instead of captured, so the hook holds no pointer to a wallet
        // that may be gone.
        CurrencyManager* wallet = Instance();
        return wallet ? wallet->GetBalance(item) : 0;
    };
}

void CurrencyManager::OnDestroy() {
    // Destroying a duplicate must not cut analytics off from the wallet still in use.
    if (IsTheInstance()) GetEngine().GetSystem<AnalyticsContext>().balance = nullptr;
}

const Currency* CurrencyManager::GetCurrency(CurrencyType currencyType) const {
    auto it = Currencies.find(currencyType);
    if (it == Currencies.end()) {
        engine::Log::Error("CurrencyManager: CurrencyType {} is not found", CurrencyTypeName(currencyType));
        return nullptr;
    }
    return &it->second;
}

Currency* CurrencyManager::GetCurrency(CurrencyType currencyType) {
    // Shares the const lookup and its logging; the cast is legal because the map belongs to this
    // non-const wallet.
    return const_cast<Currency*>(std::as_const(*this).GetCurrency(currencyType));
}

bool CurrencyManager::AddBalance(CurrencyType currencyType, int quantity,
                                 Tracking::TransactionPlacement placement, engine::Transform* origin) {
    Currency* currency = GetCurrency(currencyType);
    if (!currency) return false;
    currency->AddBalance(quantity);
    // The optional is read without a test: the types FreshCurrencies creates, 1 to 3, are the ones
    // that have a transaction item. A new type in the map needs an item too.
    AnalyticsController::TrackCurrencyReceived(*CurrencyTypeToTransactionItem(currencyType), quantity,
                                               placement, Tracking::TransactionSubPlacement::NULL_);
    CurrencyBalanceChanged.Invoke(currencyType, quantity, origin);
    return true;
}

bool CurrencyManager::RemoveBalance(CurrencyType currencyType, int quantity,
                                    Tracking::TransactionPlacement placement) {
    Currency* currency = GetCurrency(currencyType);
    if (!currency) return false;
    // Currency makes the check and the write in one call, so a refusal leaves before analytics and
    // the event.
    if (!currency->RemoveBalance(quantity)) {
        engine::Log::Warning("CurrencyManager: spending {} {} refused, the balance is {}", quantity,
                             CurrencyTypeName(currencyType), currency->GetBalance());
        return false;
    }
    AnalyticsController::TrackCurrencySpent(*CurrencyTypeToTransactionItem(currencyType), quantity, placement,
                                            Tracking::TransactionSubPlacement::NULL_);
    CurrencyBalanceChanged.Invoke(currencyType, -quantity, nullptr);
    return true;
}

int CurrencyManager::GetBalance(CurrencyType currencyType) const {
    const Currency* currency = GetCurrency(currencyType);
    return currency ? currency->GetBalance() : 0;
}

int CurrencyManager::GetBalance(TransactionItem transactionItem) const {
    std::optional<CurrencyType> type = TransactionItemToCurrencyType(transactionItem);
    if (!type) {
        engine::Log::Error("CurrencyManager: TransactionItem {} is not found",
                           static_cast<int>(transactionItem));
        return 0;
    }
    return GetBalance(*type);
}

bool CurrencyManager::IsEnoughBalance(CurrencyType currencyType, int quantity) const {
    // A type without a balance counts as 0, and the lookup logs it.
    return GetBalance(currencyType) >= quantity;
}

const CurrencyView* CurrencyManager::GetView(CurrencyType currencyType) const {
    for (const CurrencyView& view : currencyViews)
        if (view.Type == currencyType) return &view;
    engine::Log::Error("CurrencyManager: No currency view found for currency type {}",
                       CurrencyTypeName(currencyType));
    return nullptr;
}

std::optional<TransactionItem> CurrencyManager::CurrencyTypeToTransactionItem(CurrencyType currencyType) {
    const int value = static_cast<int>(currencyType);
    // Items are numbered one below currency types: Coins (1) gives item 0 and SkipIts (3) gives
    // item 2, while None (0) and IAP (4) fall outside. Only numbers are converted, so both enums
    // must keep the same order.
    if (value < 1 || value > 3) return std::nullopt;
    return static_cast<TransactionItem>(value - 1);
}

std::optional<CurrencyType> CurrencyManager::TransactionItemToCurrencyType(TransactionItem transactionItem) {
    const int value = static_cast<int>(transactionItem);
    // The reverse step: item 1 gives type 2, Gems.
    if (value < 0 || value > 2) return std::nullopt;
    return static_cast<CurrencyType>(value + 1);
}

void CurrencyManager::NotifyCurrencyBarShown(CurrencyBarView* bar) {
    // Kept as a plain Component handle, since the header only forward-declares the bar's type.
    m_LastShownBar = engine::Ref<engine::Component>(bar);
    CurrencyBarShown.Invoke(bar);
}

CurrencyManager::CurrencyBarView* CurrencyManager::LastShownCurrencyBar() const {
    // The downcast holds because NotifyCurrencyBarShown, which takes a bar, is the only writer of
    // this handle. Null until a bar has been shown.
    return static_cast<CurrencyBarView*>(m_LastShownBar.Get());
}
