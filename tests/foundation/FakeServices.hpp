/*
 * Lets a test swap a platform service for its own double and later look at what the game told it.
 * Install moves the double into a slot of the platform and hands back a raw pointer, through which
 * the test sets replies and reads records. Overridden report calls append to public vectors, while
 * methods not overridden keep the behaviour of the null services. Initialization does not finish
 * by itself: listeners wait until the test calls FinishInitialization.
 */
#pragma once
// A small game-services double for the foundation tests: serves remote items from a JSON object,
// notes the order of calls, and keeps the analytics reports.
#include <map>
#include <string>
#include <vector>

#include "platform/GameServices.hpp"
#include "platform/NullServices.hpp"
#include "platform/PlatformSystem.hpp"

namespace foundation_test {

// Puts a double in the engine's platform in place of one recording service; the platform owns it.
template <class T, class Service>
T* Install(engine::Engine& engine, std::unique_ptr<Service> platform::Platform::*slot) {
    auto owned = std::make_unique<T>();
    // Taken before the move, which leaves the unique_ptr empty. The pointer dies with the slot's
    // content, so a second Install into the same slot invalidates it.
    T* raw = owned.get();
    platform::PlatformSystem::Of(engine).*slot = std::move(owned);
    return raw;
}

using NullServices = platform::NullGameServices;

class FakeServices : public NullServices {
public:
    nlohmann::json served = nlohmann::json::object();
    std::vector<std::string> calls;  // remote item names and a few other calls, in order
    std::vector<platform::CustomEvent> customEvents;
    std::vector<platform::ItemTransaction> transactions;
    struct Started {
        std::string level;
        platform::Properties properties;
    };
    std::vector<Started> started;
    struct Finished {
        bool complete;
        float score;
        std::string level;
        platform::Properties properties;
    };
    std::vector<Finished> finished;
    std::vector<platform::InitializationHandler> initListeners;
    int gamesPlayed = 0;
    int launches = 1;

    std::optional<nlohmann::json> RemoteConfigItem(std::string_view name) override {
        // Noted before the lookup, so a name that is not served still counts as a request.
        calls.emplace_back(name);
        auto it = served.find(std::string(name));
        if (it == served.end()) return std::nullopt;
        return *it;
    }
    void SetAudioAdvertPosition(platform::ScreenAnchor, int x, int y) override {
        calls.push_back("audio_advert(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    engine::EventToken AddInitializationFinishedListener(platform::InitializationHandler h) override {
        initListeners.push_back(std::move(h));
        // The token is the count after adding, so the first listener gets 1 and the second 2.
        return initListeners.size();
    }
    void FinishInitialization() {
        // Runs synchronously and again on each call. A handler must not subscribe another one from
        // here, since growing the vector would invalidate the loop.
        for (auto& h : initListeners) h(platform::InitializationResult{});
    }
    void ReportGameInteractive() override { calls.push_back("interactive"); }
    void ReportCustomEvent(const platform::CustomEvent& e) override { customEvents.push_back(e); }
    void ReportItemTransaction(const platform::ItemTransaction& t) override { transactions.push_back(t); }
    void ReportGameStarted(std::string_view level, const platform::Properties& p) override {
        // The level is copied because a string_view need not outlive the call.
        started.push_back({std::string(level), p});
    }
    void ReportGameFinished(bool complete, float score, std::string_view level,
                            const platform::Properties& p) override {
        finished.push_back({complete, score, std::string(level), p});
    }
    void ReportRewardedButtonShown(std::string_view placement) override {
        calls.push_back("rv_shown:" + std::string(placement));
    }
    int GamesPlayed() override { return gamesPlayed; }
    int ApplicationLaunches() override { return launches; }
};

}  // namespace foundation_test
