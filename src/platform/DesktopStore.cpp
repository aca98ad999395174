/*
 * Decides how each purchase ends from the settings, queues that ending in m_Deferred, and keeps
 * paid purchases in m_Unfinished until the game finishes them. BuyProduct picks the outcome at
 * once; when the call comes due, it leads through Report, or through Complete and then Report, to
 * the listeners in m_Purchases. The constructor loads what an earlier run left owed, and each
 * change to that list is saved straight away. Everything queued here captures this, so Shutdown
 * has to run while the members still exist.
 */
#include "platform/DesktopStore.hpp"

#include <algorithm>

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/data/KeepAside.hpp"
#include "engine/data/OutsideJson.hpp"
#include "platform/JsonText.hpp"

namespace platform {

DesktopStore::DesktopStore(std::shared_ptr<PlatformSettings> settings) : m_Settings(std::move(settings)) {
    m_Path = m_Settings->store.purchasesPath;
    // A path given in the settings wins over the data folder. With neither, m_Path stays empty,
    // Load and Save do nothing, and owed purchases last only as long as this object.
    if (m_Path.empty() && !m_Settings->dataDir.empty()) m_Path = m_Settings->dataDir + "/store.json";
    Load();
}

DesktopStore::~DesktopStore() {
    Shutdown();
}

void DesktopStore::Shutdown() {
    m_Deferred.Shutdown();  // pending purchases are reported failed to the listeners still there
    // Cleared only after the queue is shut down, because its failure reports still go out through
    // m_Purchases.
    m_Purchases.Clear();
    m_Listeners.clear();
}

void DesktopStore::BuyProduct(std::string_view productId) {
    const StoreSettings& s = m_Settings->store;
    PurchaseResult failed{std::string(productId), {}, false, "store shut down"};
    if (!s.prices.contains(productId)) {
        PurchaseResult unknown{std::string(productId), {}, false, "unknown product"};
        // The first callback runs when the frames have passed, the second if shutdown comes first.
        // Both hold copies, since productId is only a view.
        m_Deferred.Add(
            s.purchaseFrames, [this, unknown] { Report(unknown); }, [this, failed] { Report(failed); });
        return;
    }
    // Placed after the price check, so an unknown product still gets its failure. Nothing is
    // queued here, so shutdown reports nothing for it either.
    if (!s.purchasesAnswered) return;  // the store's sheet stays up: no answer ever comes
    if (!s.purchasesSucceed) {
        PurchaseResult declined{std::string(productId), {}, false, "purchase declined"};
        m_Deferred.Add(
            s.purchaseFrames, [this, declined] { Report(declined); }, [this, failed] { Report(failed); });
        return;
    }
    m_Deferred.Add(
        s.purchaseFrames, [this, id = std::string(productId)] { Complete(id); },
        [this, failed] { Report(failed); });
}

// With m_NextTransaction at 1 the id is desktop-000001, and the file written below already holds 2
// as the next number.
void DesktopStore::Complete(const std::string& productId) {
    // Owed from the moment it is paid: kept on disk before the game hears of it.
    PurchaseResult paid{productId, fmt::format("desktop-{:06}", m_NextTransaction++), true, {}};
    m_Unfinished.push_back(paid);
    Save();
    // A setting above 1 sends the same transaction id several times; 0 or less still reports once.
    // FinishTransaction ignores an id it no longer finds.
    for (int i = 0; i < std::max(1, m_Settings->store.reportsPerPurchase); ++i) Report(paid);
}

std::optional<std::string> DesktopStore::PriceText(std::string_view productId) {
    const auto& prices = m_Settings->store.prices;
    auto it = prices.find(productId);
    if (it == prices.end()) return std::nullopt;
    return it->second;
}

engine::EventToken DesktopStore::AddPurchaseListener(PurchaseHandler handler) {
    const engine::EventToken token = m_Purchases.Add(handler);
    m_Listeners.insert(token);
    // What is still owed goes to the new listener alone, on the next frame.
    for (const PurchaseResult& owed : m_Unfinished)
        m_Deferred.Add(
            1,
            [this, token, owed, handler] {
                // The listener may have been removed during the frame between, so its token is
                // checked again before the call.
                if (m_Listeners.contains(token)) handler(owed);
            },
            [] {});
    return token;
}

void DesktopStore::RemovePurchaseListener(engine::EventToken token) {
    m_Purchases.Remove(token);
    m_Listeners.erase(token);
}

void DesktopStore::FinishTransaction(std::string_view transactionId) {
    auto it = std::find_if(m_Unfinished.begin(), m_Unfinished.end(),
                           [&](const PurchaseResult& r) { return r.transactionId == transactionId; });
    if (it == m_Unfinished.end()) return;  // finished already, or never ours
    m_Unfinished.erase(it);
    Save();
}

void DesktopStore::Report(const PurchaseResult& result) {
    m_Purchases.Invoke(result);
}

void DesktopStore::Load() {
    if (m_Path.empty()) return;
    engine::OutsideJson file = engine::ReadOutsideJsonFile(m_Path);
    if (file.status == engine::OutsideJson::Status::Missing) return;
    const nlohmann::json& j = file.value;
    // The order matters: reading a missing key from a const json object is undefined, so each
    // contains comes before its lookup.
    const bool fits = file && j.is_object() && j.contains("next") && j["next"].is_number_integer() &&
                      j.contains("unfinished") && j["unfinished"].is_array();
    if (!fits) {
        const std::string kept = engine::KeepAside(m_Path);
        engine::Log::Warning("Store file {} is damaged ({}); kept it as {} and nothing is owed", m_Path,
                             file ? "not the store's layout" : file.Describe(), kept.empty() ? "-" : kept);
        return;
    }
    // A stored number below 1, such as 0 or -5, is raised to 1.
    m_NextTransaction = std::max<long long>(1, j["next"].get<long long>());
    for (const nlohmann::json& entry : j["unfinished"]) {
        if (!entry.is_object() || !entry.contains("transaction") || !entry["transaction"].is_string() ||
            !entry.contains("product") || !entry["product"].is_string()) {
            engine::Log::Warning("Store file {}: an owed purchase is not readable; skipped", m_Path);
            continue;
        }
        m_Unfinished.push_back(
            {entry["product"].get<std::string>(), entry["transaction"].get<std::string>(), true, {}});
    }
}

void DesktopStore::Save() const {
    if (m_Path.empty()) return;
    nlohmann::ordered_json j;
    j["next"] = m_NextTransaction;
    j["unfinished"] = nlohmann::ordered_json::array();
    for (const PurchaseResult& r : m_Unfinished)
        j["unfinished"].push_back({{"transaction", r.transactionId}, {"product", r.productId}});
    WriteTextFileAtomically(m_Path, j.dump(2) + "\n");
}

}  // namespace platform
