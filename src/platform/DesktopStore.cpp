#include "platform/DesktopStore.hpp"

namespace platform {

DesktopStore::DesktopStore(std::shared_ptr<PlatformSettings> settings) : m_Settings(std::move(settings)) {}

DesktopStore::~DesktopStore() {
    Shutdown();
}

void DesktopStore::Shutdown() {
    m_Deferred.Shutdown();  // pending purchases are reported failed to the listeners still there
    m_Purchases.Clear();
}

void DesktopStore::BuyProduct(std::string_view productId) {
    const StoreSettings& s = m_Settings->store;
    PurchaseResult result{std::string(productId), false, {}};
    if (!s.prices.contains(productId))
        result.reason = "unknown product";
    else if (!s.purchasesSucceed)
        result.reason = "purchase declined";
    else
        result.success = true;
    PurchaseResult failed{result.productId, false, "store shut down"};
    m_Deferred.Add(
        s.purchaseFrames, [this, result] { Report(result); }, [this, failed] { Report(failed); });
}

std::optional<std::string> DesktopStore::PriceText(std::string_view productId) {
    const auto& prices = m_Settings->store.prices;
    auto it = prices.find(productId);
    if (it == prices.end()) return std::nullopt;
    return it->second;
}

engine::EventToken DesktopStore::AddPurchaseListener(PurchaseHandler handler) {
    return m_Purchases.Add(std::move(handler));
}

void DesktopStore::RemovePurchaseListener(engine::EventToken token) {
    m_Purchases.Remove(token);
}

void DesktopStore::Report(const PurchaseResult& result) {
    m_Purchases.Invoke(result);
}

}  // namespace platform
