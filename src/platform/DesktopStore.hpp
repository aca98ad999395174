#pragma once
// The in-app store on the desktop: a product has the price text the settings give it (or none),
// and a purchase is reported complete or failed on a later frame as the settings say; a product
// without a price always fails. A purchase still pending at shutdown is reported failed.
#include <memory>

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

private:
    void Report(const PurchaseResult& result);
    std::shared_ptr<PlatformSettings> m_Settings;
    DeferredCalls m_Deferred;
    engine::Event<const PurchaseResult&> m_Purchases;
};

}  // namespace platform
