/*
 * Answers the game's service calls from the settings and from counters kept in a key-value store.
 * The constructor counts the launch; the first Tick announces initialisation, and from then on
 * every Tick looks at the rewarded advert state before it runs the deferred answers. m_Initialized
 * decides how a new listener is treated: queued before the announcement, called on the spot after
 * it. Shutdown answers what is pending and then drops the listeners.
 */
#include "platform/DesktopGameServices.hpp"

#include <time.h>

#include <cctype>
#include <cstdlib>
#include <exception>

#include "engine/core/Log.hpp"
#include "platform/JsonFileStore.hpp"

namespace platform {

namespace {
// The country part of a POSIX locale: "en_GB.UTF-8" -> "GB"; "C", "en" -> "".
std::string CountryOfLocale(std::string_view locale) {
    // The loop takes letters up to the first other character, which cuts off an encoding or
    // modifier: "de_AT@euro" gives A and T and stops at the @.
    auto underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string code;
    for (std::size_t i = underscore + 1;
         i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    // Only a two-letter part counts as a country. "es_419" yields nothing because the 4 ends the
    // loop at once, and a three-letter part is rejected whole, not shortened.
    return code.size() == 2 ? code : std::string();
}
}  // namespace

DesktopGameServices::DesktopGameServices(std::shared_ptr<PlatformSettings> settings)
    : m_Settings(std::move(settings)),
      m_Config(m_Settings->gameServices.remoteConfig, m_Settings->gameServices.remoteConfigPath),
      m_Analytics(m_Settings->gameServices.analyticsOutPath, m_Settings->gameServices.analyticsOutFailed) {
    // A store given in the settings wins over the file in the data folder.
    m_Counters = m_Settings->gameServices.counterStore;
    if (!m_Counters)
        m_Counters = std::make_shared<JsonFileStore>(
            m_Settings->dataDir.empty() ? std::string() : m_Settings->dataDir + "/game_services.json");
    m_GamesPlayed = m_Counters->GetInt(kGamesPlayedKey).value_or(0);
    // This start counts itself: a missing key reads as 0, so the first run stores 1.
    m_Launches = SaturatingIncrement(m_Counters->GetInt(kLaunchesKey).value_or(0));
    m_Counters->SetInt(kLaunchesKey, m_Launches);
}

DesktopGameServices::~DesktopGameServices() {
    // Covers an owner that destroys the object without calling Shutdown first.
    Shutdown();
}

void DesktopGameServices::Tick() {
    ++m_Frame;
    // After a shutdown nothing is announced, even if no Tick ever came before it.
    if (!m_Initialized && !m_Deferred.IsShutDown()) {
        // Once, on the first frame after start. Listeners that come later are answered at once.
        m_Initialized = true;
        // The listeners are moved out and the member cleared before the call, as they are needed
        // for this one announcement only. m_Initialized is already true, so a listener that adds
        // another has it answered directly and does not change the list being run.
        auto listeners = std::move(m_InitializationFinished);
        m_InitializationFinished.Clear();
        listeners.Invoke(m_InitializationResult);
    }
    if (m_Initialized) AnnounceRewardedAvailability();
    m_Deferred.Tick();
}

void DesktopGameServices::Shutdown() {
    // Pending requests get their shutdown answer before the listeners are dropped.
    m_Deferred.Shutdown();
    m_InitializationFinished.Clear();
    m_RewardedLoaded.Clear();
}

// ---- start-up ----

engine::EventToken DesktopGameServices::AddInitializationFinishedListener(InitializationHandler handler) {
    if (!m_Initialized) return m_InitializationFinished.Add(std::move(handler));
    if (handler) {
        // A late listener is called directly, inside the caller's own registration. The catch
        // keeps its exception from reaching that caller.
        try {
            handler(m_InitializationResult);
        } catch (const std::exception& ex) {
            engine::Log::Error("Initialisation listener failed: {}", ex.what());
        }
    }
    return 0;  // nothing registered: there is nothing left to remove
}

void DesktopGameServices::RemoveInitializationFinishedListener(engine::EventToken token) {
    m_InitializationFinished.Remove(token);
}

bool DesktopGameServices::IsInitialized() {
    return m_Initialized;
}

// ---- remote configuration ----

std::optional<nlohmann::json> DesktopGameServices::RemoteConfigItem(std::string_view name) {
    return m_Config.Item(name);
}

// ---- counters ----

int DesktopGameServices::GamesPlayed() {
    return m_GamesPlayed;
}
int DesktopGameServices::ApplicationLaunches() {
    return m_Launches;
}

// ---- consent and privacy ----

void DesktopGameServices::AskPrivacyRulesApply(PrivacyAnswer answer) {
    // The setting is read now, not when the answer is delivered. A question still open at shutdown
    // is answered false, whatever the setting says.
    bool apply = m_Settings->gameServices.privacyRulesApply;
    m_Deferred.Add(
        1,
        [answer, apply] {
            if (answer) answer(apply);
        },
        [answer] {
            if (answer) answer(false);
        });
}

// The desktop has no consent banner or privacy screen to show; the recording double notes the asks.
void DesktopGameServices::ShowConsentBanner() {}
void DesktopGameServices::ShowPrivacySettings() {}

// ---- cross-promotion and facts ----

void DesktopGameServices::ShowCrossPromotion() {
    m_CrossPromotionShown = true;
}
void DesktopGameServices::HideCrossPromotion() {
    m_CrossPromotionShown = false;
}
bool DesktopGameServices::IsCrossPromotionShown() {
    return m_CrossPromotionShown;
}
bool DesktopGameServices::IsChinaBuild() {
    return false;
}

std::string DesktopGameServices::DeviceCountryCode() {
    // The setting is returned as it stands, without the two-letter check that a locale goes
    // through.
    if (!m_Settings->gameServices.deviceCountryCode.empty())
        return m_Settings->gameServices.deviceCountryCode;
    // getenv returns null when LANG is unset, and a null pointer must not be turned into a
    // string_view.
    const char* lang = std::getenv("LANG");
    return lang ? CountryOfLocale(lang) : std::string();
}

void DesktopGameServices::ReportGameInteractive() {
    // Only the first report is logged; later calls would give a frame count and time that no
    // longer describe the start.
    if (m_Interactive) return;
    m_Interactive = true;
    // With the processor time the start took, so a start-up measure reads it from the log.
    timespec cpu{};
    // This clock adds up the time of all threads in the process and leaves out time spent waiting,
    // so it can differ from wall time either way. 1 s and 250000000 ns are logged as 1250.0 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    engine::Log::Info("Game interactive after {} frames, {:.1f} ms of processor time", m_Frame,
                      static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) * 1e-6);
}

// ---- developer menu ----

void DesktopGameServices::RegisterDebugPage(DebugPage page) {
    // The debug calls keep no state here: m_DebugMenu holds the pages, and its results are passed
    // on unchanged.
    m_DebugMenu.Register(std::move(page));
}
void DesktopGameServices::RemoveDebugPage(std::string_view title) {
    m_DebugMenu.Remove(title);
}
std::vector<std::string> DesktopGameServices::DebugPageTitles() {
    return m_DebugMenu.Titles();
}
std::vector<DebugEntryView> DesktopGameServices::DebugPageEntries(std::string_view title) {
    return m_DebugMenu.Entries(title);
}
bool DesktopGameServices::RunDebugEntry(std::string_view page, std::string_view entry,
                                        std::string_view input) {
    return m_DebugMenu.Run(page, entry, input);
}

}  // namespace platform
