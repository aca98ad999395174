#pragma once
// Localization: every translated text of the game by key, in the language chosen from the
// device's system language (LocalizationLanguageCode), and the re-translation of every label that
// carries a Translator whenever the language changes.
//
// It initialises itself on first use: it loads the selected sheet of the translation store, picks
// the system language's code and translates every active Translator. Rules kept here:
// - only "HE" reads right to left;
// - a code the sheet does not have (the system language, SetLanguage, a forced language or an
//   explicit lookup language) falls back to "EN", logged once per code;
// - an empty text falls back to the key's English text, logged once per language and key;
// - a missing key logs an error and answers the empty text.
// The state belongs to the running engine (so each test's engine starts afresh) and is
// disposed when the application quits.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "foundation/localization/LocalizationSet.hpp"
#include "platform/Application.hpp"

namespace Nimbari::Distribution {

class LocalizationDebugger;

// The device's system language as the sheet's language code ("EN" for any language not listed).
std::string_view SystemLanguageToLanguageCode(platform::SystemLanguage language);

class Localization {
public:
    static constexpr std::string_view DefaultLanguage = "EN";

    // Raised after every re-translation. Null with no engine.
    static engine::Event<>* languageChanged();

    // Overrides the chosen language while set (language tests, the language debugger).
    static void SetForcedLanguage(std::optional<std::string> code);
    static const std::optional<std::string>& ForcedLanguage();

    // The forced language when set, else the chosen one ("EN" until initialised).
    static std::string LanguageCode();
    static const std::vector<std::string>& LanguageCodes();
    static const std::vector<std::string>& TranslationKeys();
    // Null when no set could be built.
    static const LocalizationSet* Set();
    static bool IsValid();
    static bool IsRightToLeftLanguage();

    // Chooses `langCode` (or "EN" when the sheet has no such code) and re-translates everything.
    static void SetLanguage(std::string_view langCode);
    // The key's text in `languageCode` (the current language when empty). `logError` is kept for
    // callers' sake and changes nothing.
    static std::string GetTranslation(std::string_view key, std::string_view languageCode = {},
                                      bool logError = true);
    static bool KeyExist(std::string_view key);
    static void TranslateAll();
    // The key's text in the language where it weighs most by GetRoughLength (first wins ties).
    static std::string GetLongestString(std::string_view key);
    // 1 for 'I', 'i', 'l'; 4 for 'M', 'W', 'm', 'w'; 2 for any other character (a UTF-8 code
    // point counts as one character).
    static int GetRoughLength(std::string_view word);

    static void Initialize();
    static void Mount();
    static void Dispose();
    static bool IsInitialized();
    // The language debugger: created at initialisation in debug builds (a debugger that wakes
    // registers itself); null otherwise.
    static LocalizationDebugger* Debugger();
    static void SetDebugger(LocalizationDebugger* debugger);
};

}  // namespace Nimbari::Distribution
