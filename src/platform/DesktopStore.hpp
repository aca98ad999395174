#pragma once
// The in-app store on the desktop: a product has the price text the settings give it (or none),
// and a purchase is reported complete or failed on a later frame as the settings say (or never);
// a product without a price always fails. A purchase still pending at shutdown is reported failed.
//
// A completed purchase gets a transaction id ("desktop-" and a number that never repeats in one
// data folder) and is kept, with the next number, in a small JSON file in the data folder until the
// game finishes it, as a phone's store keeps a paid purchase owed until the app confirms it: a new
// listener (the game's shop at its next start) is handed every purchase still owed, on a later
// frame. The file is rewritten whole on each change; one that cannot be read is logged, kept aside
// and the store starts with nothing owed.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/DeferredCalls.hpp"
#include "platform/PlatformSettings.hpp"
#include "platform/Store.hpp"

namespace platform {

class DesktopStore final : public IStore {
public:
    explicit DesktopStore(std::shared_ptr<PlatformSettings> settings);
    ~DesktopStore() override;

#define PLATFORM_CALL(R, N, P, A) R N P override;
#include "platform/Store.inc"
#undef PLATFORM_CALL

    void Tick() override {
        m_Deferred.Tick();
    }
    void Shutdown() override;

    // The completed purchases the game has not finished, oldest first.
    const std::vector<PurchaseResult>& Unfinished() const {
        return m_Unfinished;
    }

private:
    void Report(const PurchaseResult& result);
    void Complete(const std::string& productId);
    void Load();
    void Save() const;

    std::shared_ptr<PlatformSettings> m_Settings;
    std::string m_Path;
    DeferredCalls m_Deferred;
    engine::Event<const PurchaseResult&> m_Purchases;
    std::set<engine::EventToken> m_Listeners;
    std::vector<PurchaseResult> m_Unfinished;
    long long m_NextTransaction = 1;
};

}  // namespace platform
