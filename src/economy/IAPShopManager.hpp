#pragma once
// The shop's catalogue and its one transaction at a time. Products are sold by id: card packs and
// coin packs for gems, gem and skip-it packs in the platform's store, a free gems deal that comes
// back every few hours, and a coins deal paid with one rewarded video (or a skip-it), again every
// few hours. The catalogue is built once, when the manager wakes, from the served IAPShopRemoteConfig
// (a served item with a negative quantity, price or cooldown is refused whole: the built-in one
// stands, logged once).
//
// Rules kept here:
// - One transaction at a time: Buy while one runs answers false and changes nothing. Gem and deal
//   purchases end inside Buy; a video or a store purchase ends when its answer comes, and the shop
//   stays busy until then (OnShopBusyInTransaction true, then false).
// - Every store purchase is credited exactly once, by its transaction id: the id is saved with the
//   credit in the same write of the player's progress, then the purchase is finished in the store.
//   A repeated or late report of a credited purchase is finished again and pays nothing; a
//   purchase the store delivers with nothing running (paid before a restart) is credited when its
//   product is a known store product; one of a product the shop does not sell is logged and left
//   owed in the store. A report ends the running transaction only when it is for the product being
//   bought.
// - The deals' last claims are saved as local dates in one fixed form (LocalClock); a date that
//   cannot be read makes the deal available now. Availability is checked every 60 s of game time
//   and raised only on a change.
// - Card packs go to the card-pack screen through ShopLink; without one the pack is not sold and no
//   gems are taken.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/CurrencyType.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "foundation/remote/RemoteConfigItems.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace platform {
struct PurchaseResult;
}

enum class IAPProductType { None = 0, Coins = 1, Gems = 2, CardPacks = 3, SkipIts = 4 };

class IAPShopManager : public SingletonMB<IAPShopManager> {
public:
    struct Product {
        std::string Id;
        IAPProductType Type = IAPProductType::None;
        int Quantity = 0;
        float Price = 0;  // gems; the cooldown in hours for the deals; -1 in the store
        CurrencyType BoughtWithCurrencyType = CurrencyType::None;
        engine::Ref<engine::Transform> Origin;  // the tile that shows it, once the tile has started
    };

    static constexpr float DEAL_CHECK_INTERVAL_IN_SECONDS = 60;
    static constexpr std::string_view GEMS_DEAL_LAST_USE_DATE_KEY = "GEMS_DEAL_LAST_USE_DATE";
    static constexpr std::string_view COINS_DEAL_LAST_USE_DATE_KEY = "COINS_DEAL_LAST_USE_DATE";
    static constexpr std::string_view SMALL_CARD_PACKS = "smallcardpacks",
                                      MEDIUM_CARD_PACKS = "mediumcardpacks",
                                      LARGE_CARD_PACKS = "largecardpacks", DEAL_GEMS = "dealgems",
                                      SMALL_GEMS = "smallgems", MEDIUM_GEMS = "mediumgems",
                                      LARGE_GEMS = "largegems", EXTRA_LARGE_GEMS = "extralargegems",
                                      SMALL_SKIP_ITS = "smallskipits", MEDIUM_SKIP_ITS = "mediumskipits",
                                      LARGE_SKIP_ITS = "largeskipits",
                                      EXTRA_LARGE_SKIP_ITS = "extralargeskipits", DEAL_COINS = "dealcoins",
                                      SMALL_COINS = "smallcoins", MEDIUM_COINS = "mediumcoins",
                                      LARGE_COINS = "largecoins", EXTRA_LARGE_COINS = "extralargecoins";
    // How many credited store transactions the progress remembers (the store only re-delivers ones
    // that were never finished, so a short list suffices).
    static constexpr std::size_t kRememberedTransactions = 64;

    IAPShopManager() = default;
    IAPShopManager(const IAPShopManager&) = delete;

    std::map<std::string, Product, std::less<>> productsByProductIds;
    engine::Event<bool> OnShopBusyInTransaction;
    engine::Event<bool> GemsDealAvailabilityChanged;
    engine::Event<bool> CoinsDealAvailabilityChanged;
    float dealCheckTimer = 0;
    bool prevCanUseGemsDeal = false, prevCanUseCoinsDeal = false;
    engine::Ref<engine::GameObject> gemRvButton;

    // The catalogue entry; null (logged) for an id the shop does not sell.
    Product* GetProduct(std::string_view productId);
    // Starts a transaction; false (logged) while one runs. wasSuccessful(true) once the product is
    // granted, (false) when it is not; a purchase paid with gems or a deal answers inside the call.
    bool Buy(std::string_view productId, std::function<void(bool)> wasSuccessful);
    bool IsBusy() const { return m_Busy; }
    const Product* CurrentTransactionProduct() const { return m_Busy ? m_Current : nullptr; }

    bool CanUseGemsDeal() const;
    bool CanUseCoinsDeal() const;
    std::string GetCooldownHoursMinutesBeforeGemsDealRefresh() const;
    std::string GetCooldownHoursMinutesBeforeCoinsDealRefresh() const;
    // The saved claim date in local seconds; none when absent or unreadable (the deal is available).
    std::optional<std::int64_t> GetDealLastUseDate(std::string_view dealKey) const;
    // Seconds of cooldown left (never below 0).
    std::int64_t GetRemainingTimeSpanBeforeGemsDealRefresh() const;
    std::int64_t GetRemainingTimeSpanBeforeCoinsDealRefresh() const;
    // "h'h'mm'm'": hours of the day without a leading zero, minutes with two digits, seconds dropped.
    static std::string FormatCooldown(std::int64_t seconds);

    void BuyWithGems();
    void BuyWithTime();
    void BuyWithRV();
    void OnRVWatched(bool success);
    void OnPurchaseComplete(const platform::PurchaseResult& result);
    void OnPurchaseFailure(const platform::PurchaseResult& result);

    // The built-in catalogue from a configuration (the served one, or the defaults).
    static std::map<std::string, Product, std::less<>> BuildCatalogue(const IAPShopRemoteConfig& config);
    // Whether the saved progress records this store transaction as credited.
    static bool IsCredited(std::string_view transactionId);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool result);
    void OnStoreReport(const platform::PurchaseResult& result);
    bool RunningStorePurchaseOf(std::string_view productId) const;
    std::optional<std::int64_t> RemainingSeconds(std::string_view key, int cooldownHours) const;
    int GemsDealCooldown() const;
    int CoinsDealCooldown() const;
    static void RememberCredited(const std::string& transactionId);

    Product* m_Current = nullptr;
    std::function<void(bool)> m_Callback;
    bool m_Busy = false;
    engine::EventToken m_StoreToken = 0;
    bool m_Listening = false;
};
