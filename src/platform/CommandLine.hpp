/*
 * Registers options on a CLI11 app so that parsing writes straight into a PlatformSettings object.
 * Simple values are bound to fields or set by small callbacks, while structured texts go through
 * ParseAdvertOutcome or ParseStoreOutcome, or are split at their first equals sign. A text that is
 * refused throws CLI::ValidationError out of the parse. The bindings and callbacks hold
 * references, so the settings object must stay alive, at the same address, until parsing is over.
 */
#pragma once
// The runner's command-line options for the platform, beside its own:
//
//   platform::PlatformSettings settings;
//   platform::AddPlatformOptions(app, settings);   // before app.parse
//
// Header only, so the platform library needs no command-line parser of its own; the runner links
// CLI11 already. The data folder and headless choice stay with the runner (--data-dir, --headless).
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/PlatformSettings.hpp"

namespace platform {

inline void AddPlatformOptions(CLI::App& app, PlatformSettings& settings) {
    // Makes the callback for one outcome field. The inner lambda refers to the field itself, not
    // to this factory's parameter, so it stays usable after the factory has returned.
    auto outcome = [](AdvertOutcome& target) {
        return [&target](const std::string& text) {
            auto parsed = ParseAdvertOutcome(text);
            if (!parsed)
                throw CLI::ValidationError("advert outcome",
                                           "expected success, failure, success:N, failure:N or after:N");
            target = *parsed;
        };
    };
    auto& gs = settings.gameServices;
    app.add_option("--remote-config", gs.remoteConfigPath,
                   "JSON object of remote configuration items by name");
    app.add_option("--analytics-out", gs.analyticsOutPath,
                   "Append every analytics report to this file as JSON lines");
    app.add_option_function<std::string>(
        "--advert-outcome",
        [&gs](const std::string& text) {
            auto parsed = ParseAdvertOutcome(text);
            if (!parsed)
                throw CLI::ValidationError("--advert-outcome",
                                           "expected success, failure, success:N, failure:N or after:N");
            // Sets both kinds at once. CLI11 runs option callbacks in the order the options were
            // added, so the two narrower options below override this one wherever they stand on
            // the command line: "--rewarded-outcome failure --advert-outcome success" still leaves
            // rewarded videos failing. Keep this option registered first.
            gs.interstitialOutcome = gs.rewardedOutcome = *parsed;
        },
        "How every advert ends: success, failure, success:N, failure:N or after:N frames");
    app.add_option_function<std::string>("--rewarded-outcome", outcome(gs.rewardedOutcome),
                                         "How rewarded videos end (as --advert-outcome)");
    app.add_option_function<std::string>("--interstitial-outcome", outcome(gs.interstitialOutcome),
                                         "How interstitials end (as --advert-outcome)");
    app.add_option_function<std::vector<std::string>>(
        "--placement-outcome",
        [&gs](const std::vector<std::string>& items) {
            for (const auto& item : items) {
                // The first equals sign ends the placement, so a placement name cannot contain
                // one: "revive=failure:30" gives the key "revive" and the outcome text
                // "failure:30". An item without the sign becomes nullopt and so ends in the same
                // error as an outcome that does not parse.
                auto eq = item.find('=');
                auto parsed =
                    eq == std::string::npos ? std::nullopt : ParseAdvertOutcome(item.substr(eq + 1));
                if (!parsed)
                    throw CLI::ValidationError("--placement-outcome",
                                               "expected PLACEMENT=OUTCOME, got " + item);
                // A placement given twice keeps its last outcome. Items ahead of a bad one are
                // already stored when the error is thrown.
                gs.placementOutcomes[item.substr(0, eq)] = *parsed;
            }
        },
        "PLACEMENT=OUTCOME for one advert placement (repeatable)");
    // The callback runs only when the flag is given, and then clears the field. Binding the field
    // with add_flag would store true instead, the opposite of what a "no" option means.
    app.add_flag_callback(
        "--no-rewarded-video", [&gs] { gs.rewardedAvailable = false; }, "No rewarded video ever loads");
    app.add_flag_callback(
        "--no-interstitial", [&gs] { gs.interstitialAvailable = false; }, "No interstitial is available");
    app.add_flag("--privacy-rules", gs.privacyRulesApply, "Privacy consent rules apply to the player");
    app.add_option("--device-country", gs.deviceCountryCode,
                   "The device locale's two-letter country (default: from LANG)");

    app.add_option_function<std::vector<std::string>>(
        "--store-price",
        [&settings](const std::vector<std::string>& items) {
            for (const auto& item : items) {
                auto eq = item.find('=');
                // Only the equals sign is required. The price is free text that may be empty or
                // hold further equals signs: "gems=1.99 EUR" stores "1.99 EUR" under "gems".
                if (eq == std::string::npos)
                    throw CLI::ValidationError("--store-price", "expected PRODUCT=TEXT, got " + item);
                settings.store.prices[item.substr(0, eq)] = item.substr(eq + 1);
            }
        },
        "PRODUCT=PRICE TEXT of a product sold in the store (repeatable)");
    app.add_flag_callback(
        "--store-declines", [&settings] { settings.store.purchasesSucceed = false; },
        "Every store purchase fails");
    app.add_option_function<std::string>(
        "--store-outcome",
        [&settings](const std::string& text) {
            // The parser is handed the store settings to fill in, so unlike the advert options
            // there is no parsed value to assign here.
            if (!ParseStoreOutcome(text, settings.store))
                throw CLI::ValidationError("--store-outcome",
                                           "expected success, failure, never, success:N or failure:N");
        },
        "How store purchases end: success, failure, never, success:N or failure:N frames");

    app.add_option("--opened-from-notification", settings.notifications.openedFromNotification,
                   "The game was opened by tapping the notification of this id");
    app.add_flag_callback(
        "--deny-notifications", [&settings] { settings.notifications.permissionGranted = false; },
        "The player refuses notifications when asked");
    app.add_option("--country-lookup-url", settings.http.countryLookupUrl,
                   "Address of the country lookup (default: none)");
    app.add_flag_callback(
        "--offline", [&settings] { settings.http.networkAllowed = false; }, "Make no network requests");
    app.add_option("--picked-image", settings.gallery.pickedImagePath,
                   "PNG file the gallery picker answers (default: the player cancels)");
    app.add_flag_callback(
        "--cancel-crop", [&settings] { settings.gallery.cropSucceeds = false; },
        "The player cancels the image cropper");
    app.add_option("--language", settings.application.language,
                   "System language, by name or locale (default: LANG)");
    // Both bounds of a CLI::Range are included, so 1 and 99 pass while 0 and 100 fail the parse.
    app.add_option("--api-level", settings.application.apiLevel, "Phone platform API level the game assumes")
        ->check(CLI::Range(1, 99));
    // This upper bound holds for the starting level only; DesktopApplication::SetQualityLevel
    // later limits nothing but negative levels.
    app.add_option("--quality-level", settings.application.qualityLevel, "Starting graphics quality level")
        ->check(CLI::Range(0, 5));
    app.add_flag_callback(
        "--no-vibrator", [&settings] { settings.vibrator.hasVibrator = false; },
        "The device has no vibrator");
}

}  // namespace platform
