#pragma once
// How the desktop services behave: where they keep files, what the game services serve, how
// adverts and purchases turn out, what the picker answers, the device facts. The app fills it from
// its command line (--remote-config, --analytics-out, ...); tests fill it in code. The services read
// it live through Platform::settings, so a test may change an outcome between two requests.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Http.hpp"
#include "platform/KeyValueStore.hpp"

namespace platform {

// How an advert request ends, `frames` frames after it was made (at least one).
struct AdvertOutcome {
    bool success = true;
    int frames = 1;
};

// "success", "failure", "success:N", "failure:N", or "after:N" (success after N frames); none for
// anything else.
std::optional<AdvertOutcome> ParseAdvertOutcome(std::string_view text);

struct GameServicesSettings {
    std::string remoteConfigPath;  // --remote-config FILE
    nlohmann::json remoteConfig;   // items given in code, under the file's
    std::string analyticsOutPath;  // --analytics-out FILE (JSON lines, appended)
    // Hears the one line that says the analytics file stopped taking reports (none: logged).
    std::function<void(const std::string&)> analyticsOutFailed;
    // Where the games and launches counters live; none: "<data dir>/game_services.json", or memory
    // when there is no data folder.
    std::shared_ptr<IKeyValueStore> counterStore;
    AdvertOutcome interstitialOutcome;
    AdvertOutcome rewardedOutcome;
    std::map<std::string, AdvertOutcome, std::less<>> placementOutcomes;  // by placement, over the two above
    bool interstitialAvailable = true;
    bool rewardedAvailable = true;  // a change is announced to rewarded-loaded listeners next frame
    bool bannerAvailable = true;
    bool privacyRulesApply = false;
    std::string deviceCountryCode;  // empty: the country of LANG ("en_GB.UTF-8" gives "GB")
};

struct StoreSettings {
    std::map<std::string, std::string, std::less<>> prices;  // product id -> price text; others have none
    bool purchasesSucceed = true;                            // a product without a price always fails
    int purchaseFrames = 1;
    bool purchasesAnswered = true;  // false: a purchase is never answered, as a store left hanging
    int reportsPerPurchase = 1;     // > 1: a completed purchase is reported that many times in a row
    // Where completed purchases wait until the game finishes them; empty: "<data dir>/store.json",
    // or memory when there is no data folder.
    std::string purchasesPath;
};

// The prices the desktop store sells the shop's gem and skip-it packs at, unless the command line
// names its own.
std::map<std::string, std::string, std::less<>> DesktopStorePrices();

// "success", "failure", "never", "success:N" or "failure:N" (N frames later) into the store's
// settings; false for anything else, and the settings are left as they were.
bool ParseStoreOutcome(std::string_view text, StoreSettings& store);

struct NotificationSettings {
    std::optional<int> openedFromNotification;
    bool permissionGranted = true;  // the answer to a permission request
};

struct HttpSettings {
    std::string countryLookupUrl;  // empty: the lookup fails and the game takes its fallback
    int timeoutMs = 5000;
    std::size_t bodyLimit = 64 * 1024;
    // Off: only `canned` answers, every other address fails without touching the network.
    bool networkAllowed = true;
    std::map<std::string, HttpResponse, std::less<>> canned;  // exact address -> answer
};

struct GallerySettings {
    std::string pickedImagePath;  // empty: the player cancels the picker
    bool cropSucceeds = true;     // false: the player cancels the cropper
};

struct ApplicationSettings {
    std::string language;  // a name or a locale; empty: LANG
    int apiLevel = 33;
    int qualityLevel = 2;
    int targetFrameRate = -1;
    std::string cacheDir;  // empty: "<data dir>/cache"
};

struct VibratorSettings {
    bool hasVibrator = true;
};

struct PlatformSettings {
    // Headless runs open no other program (URLs are only noted).
    bool headless = true;
    // The player's data folder; empty: nothing is written to disk.
    std::string dataDir;
    GameServicesSettings gameServices;
    StoreSettings store;
    NotificationSettings notifications;
    HttpSettings http;
    GallerySettings gallery;
    ApplicationSettings application;
    VibratorSettings vibrator;
};

}  // namespace platform
