/*
 * Builds the shop's catalogue and carries each sale from request to answer. Buy takes the single
 * transaction slot (m_Busy, m_Current, m_Callback) and branches on the product's currency; gems
 * and the free deal are settled inside the call, while a video or a store purchase is settled
 * later through OnRVWatched or OnStoreReport. The paths meet in Finish, which answers the caller
 * and frees the slot. Store reports may also arrive with nothing running, so crediting them rests
 * on transaction ids saved in the preferences rather than on the slot. The deals' cooldowns are
 * worked out from saved claim dates, and Update polls them to raise the availability events.
 */
#include "economy/IAPShopManager.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include "economy/CurrencyManager.hpp"
#include "economy/LocalClock.hpp"
#include "economy/ShopLink.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/OutsideJson.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"

namespace {

using Tracking::TransactionPlacement;

// Null when there is no platform or the platform has no store. It is looked up again at each use
// instead of being kept, and each caller must check the result.
platform::IStore* Store() {
    platform::Platform* p = foundation::CurrentPlatform();
    return p ? p->store.get() : nullptr;
}

// The served item when it makes sense: any negative number in it (a quantity, a price or a
// cooldown) would pay out or take the wrong way, so the whole item is refused.
IAPShopRemoteConfig ServedConfig() {
    // With no loader the default-constructed configuration is used, so the shop still has its
    // built-in catalogue.
    const ABTestLoader* loader = ABTestLoader::Instance();
    if (!loader) return {};
    const IAPShopRemoteConfig& served = loader->IAPShopRemoteConfig;
    bool negative = false;
    // The fold runs over the members listed in JsonFields, so a number added to that list is
    // checked here without further work. Once one value is below zero the rest are no longer
    // compared; zero is accepted.
    std::apply([&](const auto&... field) { ((negative = negative || served.*(field.member) < 0), ...); },
               engine::JsonFields<IAPShopRemoteConfig>::fields);
    if (!negative) return served;
    engine::Log::Error(
        "IAPShopManager: the served IAPShopRemoteConfig holds a negative value; the built-in "
        "catalogue stands");
    return {};
}

// Returns the saved transaction ids in the order they were credited, oldest first;
// RememberCredited relies on that order when it trims. A missing key reads as an empty list, and
// entries that are not strings are skipped.
std::vector<std::string> CreditedList() {
    const std::string text = foundation::PrefsStore().GetString(SaveKeys::IAPCreditedTransactions.name, "[]");
    std::vector<std::string> ids;
    engine::OutsideJson parsed = engine::ParseOutsideJson(text);
    if (!parsed || !parsed.value.is_array()) {
        engine::Log::Warning(
            "IAPShopManager: the saved list of credited purchases is not readable; started "
            "anew");
        return ids;
    }
    for (const auto& entry : parsed.value)
        if (entry.is_string()) ids.push_back(entry.get<std::string>());
    return ids;
}

}  // namespace

// Turns the configuration into products keyed by id. Price has three meanings, set by the
// currency: gems for C::Gems, cooldown hours for C::Time and C::RV, and -1 for C::IAP, whose price
// text comes from the store. The transparent comparer std::less<> lets the string_view constants
// be looked up without building a string.
std::map<std::string, IAPShopManager::Product, std::less<>> IAPShopManager::BuildCatalogue(
    const IAPShopRemoteConfig& c) {
    using T = IAPProductType;
    using C = CurrencyType;
    // The cast is needed because braces do not allow an int variable to narrow to float. A float
    // holds whole numbers exactly up to 16,777,216, so prices up to there survive the cast back to
    // int when they are used.
    const auto price = [](int v) { return static_cast<float>(v); };
    const Product products[] = {
        {std::string(SMALL_CARD_PACKS),
         T::CardPacks,
         c.SmallCardPacksQuantity,
         price(c.SmallCardPacksPrice),
         C::Gems,
         {}},
        {std::string(MEDIUM_CARD_PACKS),
         T::CardPacks,
         c.MediumCardPacksQuantity,
         price(c.MediumCardPacksPrice),
         C::Gems,
         {}},
        {std::string(LARGE_CARD_PACKS),
         T::CardPacks,
         c.LargeCardPacksQuantity,
         price(c.LargeCardPacksPrice),
         C::Gems,
         {}},
        {std::string(DEAL_GEMS), T::Gems, c.DealGemsQuantity, price(c.DealGemsCooldown), C::Time, {}},
        {std::string(SMALL_GEMS), T::Gems, c.SmallGemsQuantity, -1, C::IAP, {}},
        {std::string(MEDIUM_GEMS), T::Gems, c.MediumGemsQuantity, -1, C::IAP, {}},
        {std::string(LARGE_GEMS), T::Gems, c.LargeGemsQuantity, -1, C::IAP, {}},
        {std::string(EXTRA_LARGE_GEMS), T::Gems, c.ExtraLargeGemsQuantity, -1, C::IAP, {}},
        {std::string(SMALL_SKIP_ITS), T::SkipIts, c.SmallSkipItsQuantity, -1, C::IAP, {}},
        {std::string(MEDIUM_SKIP_ITS), T::SkipIts, c.MediumSkipItsQuantity, -1, C::IAP, {}},
        {std::string(LARGE_SKIP_ITS), T::SkipIts, c.LargeSkipItsQuantity, -1, C::IAP, {}},
        {std::string(EXTRA_LARGE_SKIP_ITS), T::SkipIts, c.ExtraLargeSkipItsQuantity, -1, C::IAP, {}},
        {std::string(DEAL_COINS), T::Coins, c.DealCoinsQuantity, price(c.DealCoinsCooldown), C::RV, {}},
        {std::string(SMALL_COINS), T::Coins, c.SmallCoinsQuantity, price(c.SmallCoinsPrice), C::Gems, {}},
        {std::string(MEDIUM_COINS), T::Coins, c.MediumCoinsQuantity, price(c.MediumCoinsPrice), C::Gems, {}},
        {std::string(LARGE_COINS), T::Coins, c.LargeCoinsQuantity, price(c.LargeCoinsPrice), C::Gems, {}},
        {std::string(EXTRA_LARGE_COINS),
         T::Coins,
         c.ExtraLargeCoinsQuantity,
         price(c.ExtraLargeCoinsPrice),
         C::Gems,
         {}},
    };
    std::map<std::string, Product, std::less<>> catalogue;
    // emplace keeps the first entry of an id, so a second product with the same id would be
    // dropped without a word; ids must stay unique.
    for (const Product& p : products) catalogue.emplace(p.Id, p);
    return catalogue;
}

void IAPShopManager::Awake() {
    SingletonMB<IAPShopManager>::Awake();
    if (!IsTheInstance()) return;  // a duplicate: the first shop keeps the store
    // The catalogue has to come first: the availability checks below read their cooldowns from it,
    // and a store report looks its product up in it.
    productsByProductIds = BuildCatalogue(ServedConfig());
    prevCanUseCoinsDeal = CanUseCoinsDeal();
    prevCanUseGemsDeal = CanUseGemsDeal();
    if (platform::IStore* store = Store()) {
        // The listener holds a Ref and resolves it at each report, so a report that arrives after
        // this manager is gone does nothing.
        m_StoreToken = store->AddPurchaseListener(
            [self = engine::Ref<IAPShopManager>(this)](const platform::PurchaseResult& result) {
                if (IAPShopManager* shop = self.Get()) shop->OnStoreReport(result);
            });
        m_Listening = true;
    } else {
        engine::Log::Error("IAPShopManager: no store; gem and skip-it packs cannot be bought");
    }
}

// m_Listening is set only where the listener was added, so a duplicate that left Awake early does
// not remove the first shop's listener.
void IAPShopManager::OnDestroy() {
    if (m_Listening)
        if (platform::IStore* store = Store()) store->RemovePurchaseListener(m_StoreToken);
    m_Listening = false;
}

// The pointer leads into the catalogue itself, not to a copy, so what a caller writes through it,
// such as Origin, is what later purchases read.
IAPShopManager::Product* IAPShopManager::GetProduct(std::string_view productId) {
    auto it = productsByProductIds.find(productId);
    if (it != productsByProductIds.end()) return &it->second;
    engine::Log::Error("IAPShopManager: no product {} in the catalogue", productId);
    return nullptr;
}

// The return value tells only whether the request was taken up, not whether the product was
// bought. A refused call returns false and never runs its callback; a request that is taken up
// returns true and reports its outcome through the callback, even for an unknown id.
bool IAPShopManager::Buy(std::string_view productId, std::function<void(bool)> wasSuccessful) {
    if (m_Busy) {
        engine::Log::Warning("IAPShopManager: {} is being bought; {} waits for it",
                             m_Current ? m_Current->Id : "", productId);
        return false;
    }
    m_Busy = true;
    OnShopBusyInTransaction.Invoke(true);
    Product* product = GetProduct(productId);
    if (!product) {
        m_Busy = false;
        if (wasSuccessful) wasSuccessful(false);
        OnShopBusyInTransaction.Invoke(false);
        return true;
    }
    // This points into productsByProductIds, so that map must not be rebuilt or lose the entry
    // while a transaction runs. Product and callback are both set before the switch because
    // several branches reach Finish before they return.
    m_Current = product;
    m_Callback = std::move(wasSuccessful);
    switch (product->BoughtWithCurrencyType) {
        case CurrencyType::Gems:
            BuyWithGems();
            break;
        case CurrencyType::IAP:
            if (platform::IStore* store = Store()) {
                store->BuyProduct(product->Id);  // the answer comes as a store report
            } else {
                engine::Log::Error("IAPShopManager: no store to buy {} in", product->Id);
                Finish(false);
            }
            break;
        case CurrencyType::Time:
            BuyWithTime();
            break;
        case CurrencyType::RV:
            BuyWithRV();
            break;
        default:
            Finish(false);
            break;
    }
    return true;
}

// Ends the running transaction on every path that had a product. The callback is moved out and the
// slot cleared before it runs, so it cannot be called twice. m_Busy is still true during the
// callback, so a Buy made from inside it is refused; listeners of the busy event already find the
// shop free.
void IAPShopManager::Finish(bool result) {
    auto callback = std::move(m_Callback);
    m_Callback = nullptr;
    m_Current = nullptr;
    if (callback) callback(result);
    m_Busy = false;
    OnShopBusyInTransaction.Invoke(false);
}

void IAPShopManager::BuyWithGems() {
    Product& p = *m_Current;
    CurrencyManager* wallet = CurrencyManager::Instance();
    const int price = static_cast<int>(p.Price);
    if (!wallet) {
        engine::Log::Error("IAPShopManager: no wallet to pay {} with", p.Id);
        Finish(false);
        return;
    }
    // The balance is checked before anything is taken or shown. With a price of 100 and 80 gems
    // owned, the purchase ends with false and the wallet is untouched.
    if (!wallet->IsEnoughBalance(CurrencyType::Gems, price)) {
        Finish(false);
        return;
    }
    if (p.Type == IAPProductType::Coins) {
        wallet->RemoveBalance(CurrencyType::Gems, price, TransactionPlacement::shop);
        wallet->AddBalance(CurrencyType::Coins, p.Quantity, TransactionPlacement::shop, p.Origin.Get());
        Finish(true);
        return;
    }
    if (p.Type == IAPProductType::CardPacks) {
        ShopLink& link = ShopLink::Of(GetEngine());
        // The screen first: a pack that cannot be shown is not sold, and no gems go.
        if (!link.OpenCardPack || !link.OpenCardPack(p.Id, p.Quantity)) {
            engine::Log::Error("IAPShopManager: no card pack screen to open {} on; nothing was spent", p.Id);
            Finish(false);
            return;
        }
        wallet->RemoveBalance(CurrencyType::Gems, price, TransactionPlacement::shop);
        Finish(true);
        return;
    }
    // Reached when a product priced in gems has a type with no branch above. Nothing has been
    // spent by then; a new kind of gem product needs its own branch before this line.
    engine::Log::Error("IAPShopManager: {} is paid with gems but gives neither coins nor card packs", p.Id);
    Finish(false);
}

void IAPShopManager::BuyWithTime() {
    Product& p = *m_Current;
    // Availability is checked again here, whatever the tile showed, because the cooldown is the
    // only price of this deal.
    if (p.Id != DEAL_GEMS || !CanUseGemsDeal()) {
        Finish(false);
        return;
    }
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->AddBalance(CurrencyType::Gems, p.Quantity, TransactionPlacement::shop_free_deal,
                           p.Origin.Get());
    // Saving the claim date is what starts the cooldown: from here on CanUseGemsDeal answers false
    // until the hours have passed.
    foundation::PrefsStore().SetString(GEMS_DEAL_LAST_USE_DATE_KEY,
                                       LocalClock::FormatDate(LocalClock::NowSeconds()));
    // Raised at once, since the next check in Update may be up to a minute away.
    GemsDealAvailabilityChanged.Invoke(false);
    Finish(true);
}

void IAPShopManager::BuyWithRV() {
    Product& p = *m_Current;
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (p.Id != DEAL_COINS || !CanUseCoinsDeal() || !services || !services->IsRewardedVideoAvailable()) {
        Finish(false);
        return;
    }
    // Both ways of paying, video or skip-it, get this same callback, so the reward is given in one
    // place, OnRVWatched. The Ref covers an answer that comes after the manager is gone.
    auto watched = [self = engine::Ref<IAPShopManager>(this)](bool success) {
        if (IAPShopManager* shop = self.Get()) shop->OnRVWatched(success);
    };
    if (SkipItsManager::IsSkipItsEnabled()) {
        if (SkipItsManager* skipIts = SkipItsManager::Instance()) {
            // The button's rectangle is optional: without gemRvButton a null pointer is passed on.
            engine::RectTransform* button =
                gemRvButton ? engine::RectTransform::Of(&gemRvButton->GetTransform()) : nullptr;
            skipIts->ShowRewardedVideoOrConsumeSkipIts(watched, DEAL_COINS, button);
            return;
        }
        engine::Log::Error("IAPShopManager: no skip-its manager; the coins deal plays a video");
    }
    services->ShowRewardedVideo(DEAL_COINS, watched);
}

void IAPShopManager::OnRVWatched(bool success) {
    // A late answer after another transaction took over (or none runs) belongs to nothing.
    if (!m_Busy || !m_Current || m_Current->Id != DEAL_COINS) return;
    // A video that was not watched to success pays nothing and saves no date, so the deal does not
    // go on cooldown.
    if (!success) {
        Finish(false);
        return;
    }
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->AddBalance(CurrencyType::Coins, m_Current->Quantity, TransactionPlacement::shop_rv,
                           m_Current->Origin.Get());
    foundation::PrefsStore().SetString(COINS_DEAL_LAST_USE_DATE_KEY,
                                       LocalClock::FormatDate(LocalClock::NowSeconds()));
    CoinsDealAvailabilityChanged.Invoke(false);
    Finish(true);
}

// Tells whether a store report answers the purchase in the slot. If smallgems is being bought and
// a late report for mediumgems comes in, this is false: the late one can still be credited, but
// the smallgems transaction keeps waiting.
bool IAPShopManager::RunningStorePurchaseOf(std::string_view productId) const {
    return m_Busy && m_Current && m_Current->BoughtWithCurrencyType == CurrencyType::IAP &&
           m_Current->Id == productId;
}

void IAPShopManager::OnStoreReport(const platform::PurchaseResult& result) {
    if (result.success)
        OnPurchaseComplete(result);
    else
        OnPurchaseFailure(result);
}

// An empty id never counts as credited, since purchases without an id would otherwise all look
// like the same one.
bool IAPShopManager::IsCredited(std::string_view transactionId) {
    if (transactionId.empty()) return false;
    const std::vector<std::string> ids = CreditedList();
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

void IAPShopManager::RememberCredited(const std::string& transactionId) {
    std::vector<std::string> ids = CreditedList();
    ids.push_back(transactionId);
    // Drops the oldest ids from the front: with 65 in the list, the first is erased and the newest
    // 64 stay.
    if (ids.size() > kRememberedTransactions)
        ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(kRememberedTransactions));
    // Not flushed here: the credit that follows flushes both in one write.
    foundation::PrefsStore().SetString(SaveKeys::IAPCreditedTransactions.name, nlohmann::json(ids).dump());
}

void IAPShopManager::OnPurchaseComplete(const platform::PurchaseResult& result) {
    platform::IStore* store = Store();
    // Read before anything can call Finish, which clears m_Current and would make the answer
    // false.
    const bool running = RunningStorePurchaseOf(result.productId);
    if (IsCredited(result.transactionId)) {
        engine::Log::Info("IAPShopManager: purchase {} of {} was credited already", result.transactionId,
                          result.productId);
        // Finishing it again is how the store learns that this purchase is settled, for instance
        // when the app stopped between saving the credit and finishing the transaction.
        if (store) store->FinishTransaction(result.transactionId);
        return;
    }
    auto it = productsByProductIds.find(result.productId);
    const Product* product = it == productsByProductIds.end() ? nullptr : &it->second;
    // A product that the shop sells for gems or as a deal is turned away too: only entries bought
    // with CurrencyType::IAP may be credited from a store report. The transaction is deliberately
    // not finished on this path.
    if (!product || product->BoughtWithCurrencyType != CurrencyType::IAP) {
        engine::Log::Error(
            "IAPShopManager: the store delivered {} ({}), which the shop does not sell; it stays "
            "owed",
            result.productId, result.transactionId);
        if (running) Finish(false);
        return;
    }
    if (result.transactionId.empty() && !running) {
        // Without an id a purchase cannot be told from a repeat: only the one being bought pays.
        engine::Log::Warning(
            "IAPShopManager: a report of {} without a transaction id, with nothing being bought; "
            "ignored",
            result.productId);
        return;
    }
    if (!result.transactionId.empty()) RememberCredited(result.transactionId);
    // The catalogue's store products are either skip-its or gems, so everything that is not a
    // skip-it pack pays gems. A third kind of store product would need its own case here.
    const CurrencyType currency =
        product->Type == IAPProductType::SkipIts ? CurrencyType::SkipIts : CurrencyType::Gems;
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->AddBalance(currency, product->Quantity, TransactionPlacement::shop, product->Origin.Get());
    else
        engine::Log::Error("IAPShopManager: no wallet to credit {} with", result.productId);
    // The order matters: the progress is written before the store is told. If the app stops
    // between the two, the store delivers the purchase again and the saved id stops a second
    // payment; the other way round, a finished purchase could be lost with no credit saved.
    foundation::PrefsStore().Flush();
    if (store && !result.transactionId.empty()) store->FinishTransaction(result.transactionId);
    if (running) Finish(true);
}

void IAPShopManager::OnPurchaseFailure(const platform::PurchaseResult& result) {
    // A failure for any other product is ignored, so it cannot end a purchase that is still
    // waiting for its own answer.
    if (!RunningStorePurchaseOf(result.productId)) return;
    Finish(false);
}

// The hours are stored in the deal's Price. Until Awake has filled the catalogue the entry is
// missing, and the built-in default is used.
int IAPShopManager::GemsDealCooldown() const {
    auto it = productsByProductIds.find(DEAL_GEMS);
    return it == productsByProductIds.end() ? IAPShopRemoteConfig{}.DealGemsCooldown
                                            : static_cast<int>(it->second.Price);
}

int IAPShopManager::CoinsDealCooldown() const {
    auto it = productsByProductIds.find(DEAL_COINS);
    return it == productsByProductIds.end() ? IAPShopRemoteConfig{}.DealCoinsCooldown
                                            : static_cast<int>(it->second.Price);
}

std::optional<std::int64_t> IAPShopManager::GetDealLastUseDate(std::string_view dealKey) const {
    engine::Preferences& prefs = foundation::PrefsStore();
    // An absent key is the normal state before the first claim and stays silent; only a date that
    // is present but unreadable is logged, cut to 40 characters to keep the line short.
    if (!prefs.HasKey(dealKey)) return std::nullopt;
    const std::string text = prefs.GetString(dealKey);
    std::optional<std::int64_t> date = LocalClock::ParseDate(text);
    if (!date)
        engine::Log::Warning("IAPShopManager: the saved date {} of {} is not readable; the deal is available",
                             text.substr(0, 40), dealKey);
    return date;
}

// Seconds of cooldown left, or none when the deal is free to take (never claimed or unreadable).
std::optional<std::int64_t> IAPShopManager::RemainingSeconds(std::string_view key, int cooldownHours) const {
    std::optional<std::int64_t> last = GetDealLastUseDate(key);
    if (!last) return std::nullopt;
    // Claimed at second 1,000,000 with a 4-hour cooldown, the deal is due at 1,014,400; at
    // 1,010,000 this gives 4,400, and past the due time it turns negative. The hours are widened
    // to 64 bits before multiplying so that a large cooldown does not overflow an int.
    return *last + static_cast<std::int64_t>(cooldownHours) * LocalClock::kSecondsPerHour -
           LocalClock::NowSeconds();
}

bool IAPShopManager::CanUseGemsDeal() const {
    if (!foundation::PrefsStore().HasKey(GEMS_DEAL_LAST_USE_DATE_KEY)) return true;
    std::optional<std::int64_t> left = RemainingSeconds(GEMS_DEAL_LAST_USE_DATE_KEY, GemsDealCooldown());
    // Strictly more hours than the cooldown: exactly the cooldown later it is still cooling down.
    return !left || *left < 0;
}

bool IAPShopManager::CanUseCoinsDeal() const {
    // Before the first claim there is no cooldown to count, so the deal is offered only while a
    // rewarded video is ready to play.
    if (!foundation::PrefsStore().HasKey(COINS_DEAL_LAST_USE_DATE_KEY)) {
        platform::IGameServices* services = foundation::CurrentGameServices();
        return services && services->IsRewardedVideoAvailable();
    }
    std::optional<std::int64_t> left = RemainingSeconds(COINS_DEAL_LAST_USE_DATE_KEY, CoinsDealCooldown());
    return !left || *left < 0;
}

// RemainingSeconds goes below zero once the cooldown is over and is empty without a readable
// claim; both come out as 0 here.
std::int64_t IAPShopManager::GetRemainingTimeSpanBeforeGemsDealRefresh() const {
    return std::max<std::int64_t>(
        0, RemainingSeconds(GEMS_DEAL_LAST_USE_DATE_KEY, GemsDealCooldown()).value_or(0));
}

std::int64_t IAPShopManager::GetRemainingTimeSpanBeforeCoinsDealRefresh() const {
    return std::max<std::int64_t>(
        0, RemainingSeconds(COINS_DEAL_LAST_USE_DATE_KEY, CoinsDealCooldown()).value_or(0));
}

// Minutes are cut off, not rounded: 3,725 seconds is 1 hour, 2 minutes and 5 seconds and gives
// "1h02m". A negative input is shown as "0h00m".
std::string IAPShopManager::FormatCooldown(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    // The hours of the day: whole days are not shown.
    return fmt::format("{}h{:02}m", seconds / 3600 % 24, seconds / 60 % 60);
}

std::string IAPShopManager::GetCooldownHoursMinutesBeforeGemsDealRefresh() const {
    return FormatCooldown(GetRemainingTimeSpanBeforeGemsDealRefresh());
}

std::string IAPShopManager::GetCooldownHoursMinutesBeforeCoinsDealRefresh() const {
    return FormatCooldown(GetRemainingTimeSpanBeforeCoinsDealRefresh());
}

// Adds up frame time and looks at the deals once the timer has reached the interval, which spares
// reading and parsing the saved dates each frame. Since Awake recorded the starting state, the
// first event from here marks a real change and not the initial value.
void IAPShopManager::Update() {
    if (dealCheckTimer < DEAL_CHECK_INTERVAL_IN_SECONDS) {
        dealCheckTimer += GetEngine().GetTime().DeltaTime();
        return;
    }
    dealCheckTimer = 0;
    if (const bool gems = CanUseGemsDeal(); gems != prevCanUseGemsDeal) {
        // The new state is stored before the event is raised, so the same change is not reported
        // again at the next check.
        prevCanUseGemsDeal = gems;
        GemsDealAvailabilityChanged.Invoke(gems);
    }
    if (const bool coins = CanUseCoinsDeal(); coins != prevCanUseCoinsDeal) {
        prevCanUseCoinsDeal = coins;
        CoinsDealAvailabilityChanged.Invoke(coins);
    }
}
