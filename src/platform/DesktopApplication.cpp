/*
 * Answers the game's questions about the application on a desktop: language, folders, frame rate,
 * quality, web addresses and quitting. Frame rate and quality are copied from the settings at
 * construction and then live here, while language, folders, headless mode and API level are read
 * from the shared settings at each call. Frame rate changes and quit requests are passed on
 * through optional hooks. OpenUrl may start a child process, whose id stays in m_Children until
 * Reap collects it.
 */
#include "platform/DesktopApplication.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.hpp"
#include "platform/BuildInfo.hpp"
#include "platform/WebAddress.hpp"

// The process environment, which posix_spawnp must be given explicitly. The declaration has to
// stay outside the namespace, or it would name a different variable.
extern char** environ;

namespace platform {

namespace {
struct LanguageName {
    std::string_view name;
    std::string_view code;  // ISO 639-1, as POSIX locales start
    SystemLanguage language;
};
// An empty code marks a language that is found by its name only; the two Chinese scripts are told
// apart by territory in ParseSystemLanguage.
constexpr LanguageName kLanguages[] = {
    {"English", "en", SystemLanguage::English},
    {"Arabic", "ar", SystemLanguage::Arabic},
    {"Chinese", "zh", SystemLanguage::Chinese},
    {"Chinese Simplified", "", SystemLanguage::ChineseSimplified},
    {"Chinese Traditional", "", SystemLanguage::ChineseTraditional},
    {"Dutch", "nl", SystemLanguage::Dutch},
    {"French", "fr", SystemLanguage::French},
    {"German", "de", SystemLanguage::German},
    {"Hebrew", "he", SystemLanguage::Hebrew},
    {"Indonesian", "id", SystemLanguage::Indonesian},
    {"Italian", "it", SystemLanguage::Italian},
    {"Japanese", "ja", SystemLanguage::Japanese},
    {"Korean", "ko", SystemLanguage::Korean},
    {"Polish", "pl", SystemLanguage::Polish},
    {"Portuguese", "pt", SystemLanguage::Portuguese},
    {"Russian", "ru", SystemLanguage::Russian},
    {"Spanish", "es", SystemLanguage::Spanish},
    {"Thai", "th", SystemLanguage::Thai},
    {"Turkish", "tr", SystemLanguage::Turkish},
    {"Vietnamese", "vi", SystemLanguage::Vietnamese},
};

// The cast matters because tolower is undefined for negative values, which bytes above 127 become
// where char is signed.
std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Tries full names first, then locales: "pt_BR.UTF-8" is reduced to "pt" and gives Portuguese.
// Unknown means a plausible language without a value of its own, nullopt a text that is no
// language at all; GetSystemLanguage falls back only on nullopt.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    std::string t = Lower(text);
    if (t.empty()) return std::nullopt;
    for (const auto& l : kLanguages)
        if (t == Lower(l.name)) return l.language;
    if (t == "unknown") return SystemLanguage::Unknown;
    // The neutral POSIX locales would otherwise end as nullopt, since neither "c" nor "posix" has
    // the two or three letters of a language code.
    if (t == "c" || t.starts_with("c.") || t == "posix") return SystemLanguage::English;
    // A locale: language[_TERRITORY][.codeset][@modifier]
    std::size_t end = t.find_first_of("_-.@");
    std::string lang = t.substr(0, end);
    std::string territory;
    if (end != std::string::npos && (t[end] == '_' || t[end] == '-')) {
        // For "zh_tw.utf-8" end is 2 and stop is 5, so the territory is the 5 - 2 - 1 = 2
        // characters from position 3, "tw".
        std::size_t stop = t.find_first_of(".@", end + 1);
        territory = t.substr(end + 1, stop == std::string::npos ? std::string::npos : stop - end - 1);
    }
    // Must come before the table search, whose "zh" row would answer plain Chinese for every
    // territory.
    if (lang == "zh") {
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
            return SystemLanguage::ChineseTraditional;
        if (territory == "cn" || territory == "sg" || territory == "hans")
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    if (lang == "iw") return SystemLanguage::Hebrew;  // the old code some systems still use
    if (lang == "in") return SystemLanguage::Indonesian;
    for (const auto& l : kLanguages)
        if (!l.code.empty() && lang == l.code) return l.language;
    // "sv_SE" ends here as Unknown, while a longer word such as "klingon" gives nullopt.
    if (lang.size() == 2 || lang.size() == 3)
        return SystemLanguage::Unknown;  // a language we do not tell apart
    return std::nullopt;
}

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& l : kLanguages)
        if (l.language == language) return l.name;
    return "Unknown";
}

// Settings must not be null, as they are read right here; m_Settings must also be declared before
// the two members initialised from it. Missing hooks become an empty set, so later code tests only
// the single functions.
DesktopApplication::DesktopApplication(std::shared_ptr<PlatformSettings> settings,
                                       std::shared_ptr<PlatformHooks> hooks)
    : m_Settings(std::move(settings)),
      m_Hooks(hooks ? std::move(hooks) : std::make_shared<PlatformHooks>()),
      m_TargetFrameRate(m_Settings->application.targetFrameRate),
      m_QualityLevel(m_Settings->application.qualityLevel) {}

DesktopApplication::~DesktopApplication() {
    // Does not wait, so an opener that is still running cannot hold up the exit.
    Reap(false);
}

std::string DesktopApplication::Version() {
    return kVersion;
}
int DesktopApplication::VersionCode() {
    return kVersionCode;
}

// The setting wins over LANG, and English is the last resort. A setting such as "sv" returns
// Unknown without LANG being asked.
SystemLanguage DesktopApplication::GetSystemLanguage() {
    const std::string& setting = m_Settings->application.language;
    if (!setting.empty()) {
        if (auto l = ParseSystemLanguage(setting)) return *l;
        engine::Log::Warning("Language setting \"{}\" names no language; using the system's", setting);
    }
    const char* lang = std::getenv("LANG");
    if (lang && *lang)
        if (auto l = ParseSystemLanguage(lang)) return *l;
    return SystemLanguage::English;
}

std::string DesktopApplication::PersistentDataPath() {
    return m_Settings->dataDir;
}

std::string DesktopApplication::TemporaryCachePath() {
    if (!m_Settings->application.cacheDir.empty()) return m_Settings->application.cacheDir;
    return m_Settings->dataDir.empty() ? std::string() : m_Settings->dataDir + "/cache";
}

int DesktopApplication::TargetFrameRate() {
    return m_TargetFrameRate;
}
void DesktopApplication::SetTargetFrameRate(int framesPerSecond) {
    // Zero and negative rates are all stored as -1, and the hook gets that stored value, even when
    // it has not changed.
    m_TargetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
    if (m_Hooks->targetFrameRateChanged) m_Hooks->targetFrameRateChanged(m_TargetFrameRate);
}
int DesktopApplication::QualityLevel() {
    return m_QualityLevel;
}
void DesktopApplication::SetQualityLevel(int level) {
    if (level < 0) {
        engine::Log::Warning("Quality level {} is below the lowest; using 0", level);
        level = 0;
    }
    m_QualityLevel = level;
}
LoadingPriority DesktopApplication::BackgroundLoadingPriority() {
    return m_LoadingPriority;
}
void DesktopApplication::SetBackgroundLoadingPriority(LoadingPriority priority) {
    m_LoadingPriority = priority;
}

bool DesktopApplication::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        engine::Log::Warning("Refused to open \"{}\": only http and https addresses are opened", url);
        return false;
    }
    // Recorded before anything is started, so headless runs and failed starts are listed too.
    m_OpenedUrls.emplace_back(url);
    if (m_Settings->headless) return true;
    // The address is one argument of the opener: nothing in it is ever read by a shell.
    std::string program = "xdg-open";
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno. Zero means
    // only that the opener was started, not that a page was shown.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine::Log::Error("Could not start {} for {}: {}", program, address, std::strerror(rc));
        return false;
    }
    // Kept so that Reap can collect the exit status; an ended child stays a zombie until then.
    m_Children.push_back(pid);
    return true;
}

std::vector<std::string> DesktopApplication::OpenedUrls() {
    return m_OpenedUrls;
}

void DesktopApplication::Reap(bool wait) {
    // waitpid returns the id once the child has ended and 0 while it still runs under WNOHANG.
    // ECHILD means there is no such child left to wait for, so its id is dropped as well.
    std::erase_if(m_Children, [wait](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void DesktopApplication::Quit() {
    // Set before the hook runs, so a hook that asks QuitRequested already gets true.
    m_QuitRequested = true;
    if (m_Hooks->quit) m_Hooks->quit();
}
bool DesktopApplication::QuitRequested() {
    return m_QuitRequested;
}
int DesktopApplication::ApiLevel() {
    return m_Settings->application.apiLevel;
}

}  // namespace platform
