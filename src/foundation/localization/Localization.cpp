/*
 * Looks up translated texts by key and keeps the labels in step with the chosen language. All
 * functions share one LocalizationState held by the current engine. Lookups go through Ready(),
 * which runs Initialize() on first use: it mounts the sheet, resolves the system language and
 * translates the labels. Mount() rebuilds the tables from the sheet, also when the sheet changes,
 * and Dispose() empties them so that the next use initialises again. Language codes pass through
 * Resolve() before they select a text.
 */
#include "foundation/localization/Localization.hpp"

#include <set>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/localization/LocalizationDebugger.hpp"
#include "foundation/localization/LocalizationIO.hpp"
#include "foundation/localization/LocalizationKeys.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/localization/Translator.hpp"

namespace Nimbari::Distribution {

// The result is only a wish: Initialize() passes it through Resolve(), which checks it against the
// sheet. The views point at string literals, so they stay valid after the call.
std::string_view SystemLanguageToLanguageCode(platform::SystemLanguage language) {
    using L = platform::SystemLanguage;
    switch (language) {
        case L::Arabic:
            return "AR";
        // Chinese with no script named is treated as Simplified.
        case L::Chinese:
        case L::ChineseSimplified:
            return "ZH-CN";
        case L::ChineseTraditional:
            return "ZH-TW";
        case L::French:
            return "FR";
        case L::German:
            return "DE";
        case L::Hebrew:
            return "HE";
        case L::Indonesian:
            return "ID";
        case L::Italian:
            return "IT";
        case L::Japanese:
            return "JA";
        case L::Korean:
            return "KO";
        case L::Portuguese:
            return "PT";
        case L::Russian:
            return "RU";
        case L::Spanish:
            return "ES";
        case L::Thai:
            return "TH";
        default:
            return "EN";
    }
}

namespace {

struct LocalizationState {
    explicit LocalizationState(engine::Engine&) {}
    bool initialized = false;
    std::string languageCode{Localization::DefaultLanguage};
    // Kept as given; GetTranslation() resolves it at each lookup.
    std::optional<std::string> forcedLanguage;
    std::vector<std::string> languageCodes;
    std::vector<std::string> translationKeys;
    std::optional<LocalizationSet> set;
    engine::Ref<LocalizationDebugger> debugger;
    engine::Event<> languageChanged;
    // A filled token also marks the listener as added, so a repeated Initialize() doesn't
    // subscribe twice.
    std::optional<engine::EventToken> sheetListener, quitListener;
    // Each fallback is logged once, so a label re-translated every language change stays quiet.
    std::set<std::string, std::less<>> unknownCodesLogged;
    std::set<std::pair<std::string, std::string>> missingTextsLogged;
};

LocalizationState* State() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetSystem<LocalizationState>() : nullptr;
}

// Gives the state with initialisation already attempted. The set may still be empty when no data
// could be mounted.
LocalizationState* Ready() {
    LocalizationState* s = State();
    if (s && !s->initialized) Localization::Initialize();
    return s;
}

// Gives the functions that return a reference something lasting to refer to when there is no
// engine.
const std::vector<std::string>& NoTexts() {
    static const std::vector<std::string> none;
    return none;
}

// The code itself when the set has it, else "EN" (logged once per code).
std::string Resolve(LocalizationState& s, std::string_view code) {
    // Lookup and log memory both use the UpperCode form, so spellings that it maps to one code
    // share one log entry.
    std::string upper = UpperCode(code);
    if (s.set && s.set->Language(upper)) return upper;
    if (s.unknownCodesLogged.insert(upper).second)
        engine::Log::Error(
            "{0} is not defined in the localization registry. Switching to English as default.", upper);
    return std::string(Localization::DefaultLanguage);
}

// Tries the sheet's "EN" text first, then the built-in table. An empty sheet text counts as
// absent, and a key found in neither gives an empty string.
std::string English(const LocalizationState& s, std::string_view key) {
    if (s.set)
        if (const LanguageRegistry* en = s.set->Language(Localization::DefaultLanguage))
            if (const std::string* text = en->Find(key); text && !text->empty()) return *text;
    for (const auto& t : Keys::kBuiltIn)
        if (t.key == key) return std::string(t.english);
    return {};
}

}  // namespace

// The event lives in the engine's state, so a listener added under one engine has to be added
// again under the next.
engine::Event<>* Localization::languageChanged() {
    LocalizationState* s = State();
    return s ? &s->languageChanged : nullptr;
}

// Only stores the code: labels keep their texts until the next TranslateAll().
void Localization::SetForcedLanguage(std::optional<std::string> code) {
    if (LocalizationState* s = State()) s->forcedLanguage = std::move(code);
}

const std::optional<std::string>& Localization::ForcedLanguage() {
    static const std::optional<std::string> none;
    LocalizationState* s = State();
    return s ? s->forcedLanguage : none;
}

std::string Localization::LanguageCode() {
    LocalizationState* s = State();
    if (!s) return std::string(DefaultLanguage);
    return s->forcedLanguage ? *s->forcedLanguage : s->languageCode;
}

const std::vector<std::string>& Localization::LanguageCodes() {
    LocalizationState* s = Ready();
    return s ? s->languageCodes : NoTexts();
}

const std::vector<std::string>& Localization::TranslationKeys() {
    LocalizationState* s = Ready();
    return s ? s->translationKeys : NoTexts();
}

const LocalizationSet* Localization::Set() {
    LocalizationState* s = Ready();
    return s && s->set ? &*s->set : nullptr;
}

bool Localization::IsValid() {
    return Set() != nullptr;
}

bool Localization::IsRightToLeftLanguage() {
    return UpperCode(LanguageCode()) == "HE";
}

// Ready() has to come first, as Resolve() needs the mounted set to recognise a code. While a
// forced language is set, the choice is stored but LanguageCode() still answers the forced one. If
// this is the first use, the labels may be translated twice, once by Initialize() and once here.
void Localization::SetLanguage(std::string_view langCode) {
    LocalizationState* s = Ready();
    if (!s) return;
    s->languageCode = Resolve(*s, langCode);
    TranslateAll();
}

std::string Localization::GetTranslation(std::string_view key, std::string_view languageCode, bool logError) {
    (void)logError;
    LocalizationState* s = Ready();
    if (!s || !KeyExist(key)) {
        engine::Log::Error("Key: <color=cyan>{0}</color> doesn't exist.", key);
        return {};
    }
    // The longest-string mode comes before any language choice, so even an explicit languageCode
    // is ignored while it is on.
    if (LocalizationDebugger* d = s->debugger.Get(); d && d->longestStringModeEnabled)
        return GetLongestString(key);
    // LanguageCode() returns a temporary string that is viewed only until this statement ends;
    // Resolve() returns its own copy.
    std::string code = Resolve(*s, languageCode.empty() ? LanguageCode() : languageCode);
    if (const LanguageRegistry* registry = s->set->Language(code))
        if (const std::string* text = registry->Find(key); text && !text->empty()) return *text;
    // The emplace succeeds once per language and key, which limits the warning to the first miss.
    // A gap in English itself isn't reported here.
    if (code != DefaultLanguage && s->missingTextsLogged.emplace(code, std::string(key)).second)
        engine::Log::Warning("Translations: \"{}\" has no {} text; showing English", key, code);
    return English(*s, key);
}

// A linear scan over the sheet's keys, run for every GetTranslation() call.
bool Localization::KeyExist(std::string_view key) {
    for (const auto& k : TranslationKeys())
        if (k == key) return true;
    return false;
}

void Localization::TranslateAll() {
    engine::Engine* e = engine::Engine::Current();
    LocalizationState* s = Ready();
    if (!e || !s) return;
    // Labels are updated before the event is raised, so listeners find the translators already
    // done. Inactive or disabled translators are skipped and keep their old text.
    for (Translator* t : e->FindObjectsOfType<Translator>())
        if (t->IsActiveAndEnabled()) t->Translate();
    s->languageChanged.Invoke();
}

std::string Localization::GetLongestString(std::string_view key) {
    LocalizationState* s = Ready();
    if (!s || !s->set) return {};
    std::string longest;
    int weight = 0;
    // In the sheet's code order, so the first language wins a tie.
    for (const auto& code : s->languageCodes) {
        const LanguageRegistry* registry = s->set->Language(code);
        const std::string* text = registry ? registry->Find(key) : nullptr;
        if (!text) continue;
        int w = GetRoughLength(*text);
        // For texts "Will" (4+1+1+1 = 7) and "Menu" (4+2+2+2 = 10), "Menu" is kept. An empty text
        // weighs 0 and is never picked.
        if (w > weight) {
            weight = w;
            longest = *text;
        }
    }
    return longest;
}

// Continuation bytes have the top bits 10, so "é" (0xC3 0xA9) counts 2 for its first byte and
// nothing for its second. "Mil" gives 4 + 1 + 1 = 6.
int Localization::GetRoughLength(std::string_view word) {
    int length = 0;
    for (char c : word) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // the rest of a multi-byte character
        if (c == 'I' || c == 'i' || c == 'l')
            length += 1;
        else if (c == 'M' || c == 'W' || c == 'm' || c == 'w')
            length += 4;
        else
            length += 2;
    }
    return length;
}

void Localization::Initialize() {
    engine::Engine* e = engine::Engine::Current();
    LocalizationState* s = State();
    if (!e || !s) return;
    // Set before the work below, because TranslateAll() calls Ready(), which would otherwise start
    // Initialize() again without end. It also stays set when loading fails, so later lookups don't
    // retry the load.
    s->initialized = true;
    s->languageCode = std::string(DefaultLanguage);
    // On a sheet change only the tables are rebuilt; this listener doesn't re-translate the
    // labels.
    if (!s->sheetListener)
        if (engine::Event<>* changed = LocalizationIO::SheetChanged())
            s->sheetListener = changed->Add([] { Mount(); });
    // Must precede the language choice: with no set mounted, Resolve() would turn every code into
    // "EN".
    Mount();
    if (!s->set) {
        engine::Log::Error("No valid Localization dataset could be load.");
        return;
    }
    // On the built-in texts there is only English, and the store has already said so.
    if (!LocalizationIO::UsingBuiltInTexts()) {
        // With no application to ask, the system language is taken as English.
        platform::IApplication* app = foundation::CurrentApplication();
        auto system = app ? app->GetSystemLanguage() : platform::SystemLanguage::English;
        s->languageCode = Resolve(*s, SystemLanguageToLanguageCode(system));
        const LocalizationSheet* sheet = LocalizationIO::Sheet();
        engine::Log::Info("Translations: sheet \"{}\" with {} keys; language {}{}", sheet ? sheet->name : "",
                          s->translationKeys.size(), s->languageCode,
                          IsRightToLeftLanguage() ? " (right to left)" : "");
    }
    TranslateAll();
#ifndef NDEBUG
    if (!s->debugger) {
        engine::GameObject& obj = e->CreateObject("LocalizationDebugger");
        obj.AddComponent<LocalizationDebugger>();
        e->DontDestroyOnLoad(obj);
    }
#endif
    if (!s->quitListener) s->quitListener = e->applicationQuitting.Add([] { Dispose(); });
}

void Localization::Mount() {
    LocalizationState* s = State();
    if (!s) return;
    // Everything is emptied first, so if the store has no data or no sheet, the old sheet's texts
    // don't linger.
    s->languageCodes.clear();
    s->translationKeys.clear();
    s->set.reset();
    if (!LocalizationIO::HasData()) return;
    const LocalizationSheet* sheet = LocalizationIO::Sheet();
    if (!sheet) return;
    s->languageCodes = sheet->languageCodes;
    for (const auto& row : sheet->translationRows) s->translationKeys.push_back(row.key);
    s->set = LocalizationSet::Build(*sheet);
}

// Releases the tables and both listeners, but keeps the forced language and the record of logged
// fallbacks.
void Localization::Dispose() {
    engine::Engine* e = engine::Engine::Current();
    LocalizationState* s = State();
    if (!s) return;
    if (s->set) s->set->Dispose();
    s->set.reset();
    s->languageCodes.clear();
    s->translationKeys.clear();
    if (s->sheetListener)
        if (engine::Event<>* changed = LocalizationIO::SheetChanged()) changed->Remove(*s->sheetListener);
    // Dispose() may be running as this very listener, so the event has to allow removal during its
    // own call.
    if (s->quitListener && e) e->applicationQuitting.Remove(*s->quitListener);
    s->sheetListener.reset();
    s->quitListener.reset();
    // Lets the next Ready() load everything again.
    s->initialized = false;
}

// Asks State() rather than Ready(), so the question doesn't itself trigger initialisation.
bool Localization::IsInitialized() {
    LocalizationState* s = State();
    return s && s->initialized;
}

LocalizationDebugger* Localization::Debugger() {
    LocalizationState* s = State();
    return s ? s->debugger.Get() : nullptr;
}

}  // namespace Nimbari::Distribution

namespace Nimbari::Distribution {
// Uses State(), so a debugger registering itself doesn't start initialisation.
void Localization::SetDebugger(LocalizationDebugger* debugger) {
    if (LocalizationState* s = State()) s->debugger = engine::Ref<LocalizationDebugger>(debugger);
}
}  // namespace Nimbari::Distribution
