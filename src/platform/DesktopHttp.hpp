#pragma once
// HTTP GET on libcurl. Each request runs on its own worker thread; its answer is handed to the game
// on the main thread, in a later Tick, exactly once. Only http and https are spoken, redirects
// included (a redirect to any other scheme fails); a request takes at most the time limit (5 s by
// default) and a body over the size limit (64 KiB by default) fails rather than arriving cut. An
// address that is refused, empty, or not allowed because the network is off fails on the next
// frame without a worker. Shutdown aborts the transfers, waits for the workers and fails what was
// pending.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/DeferredCalls.hpp"
#include "platform/Http.hpp"
#include "platform/PlatformSettings.hpp"

namespace platform {

class DesktopHttp final : public IHttp {
public:
    explicit DesktopHttp(std::shared_ptr<PlatformSettings> settings);
    ~DesktopHttp() override;

#define PLATFORM_CALL(R, N, P, A) R N P override;
#include "platform/Http.inc"
#undef PLATFORM_CALL

    void Tick() override;
    void Shutdown() override;
    std::size_t Pending() const {
        return m_InFlight.size() + m_Deferred.Pending();
    }

    // The blocking transfer a worker runs. `cancel`, when given, aborts it as soon as it reads true.
    static HttpResponse Fetch(const std::string& url, int timeoutMs, std::size_t bodyLimit,
                              const std::atomic<bool>* cancel = nullptr);

private:
    struct Slot {
        std::atomic<bool> finished{false};
        HttpResponse response;
    };
    struct InFlight {
        std::string url;
        HttpDone done;
        std::shared_ptr<Slot> slot;
        std::thread worker;
    };
    void FailLater(std::string_view url, HttpDone done, std::string error);

    std::shared_ptr<PlatformSettings> m_Settings;
    std::vector<InFlight> m_InFlight;
    DeferredCalls m_Deferred;
    std::atomic<bool> m_Cancel{false};
    bool m_ShutDown = false;
};

}  // namespace platform
