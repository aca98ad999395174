/*
 * Turns a sheet's rows, which hold one text per language, into one key-to-text map per language,
 * so a lookup is Language by code and then Find by key. Build and Language both pass codes through
 * UpperCode, so letter case cannot make them miss each other.
 */
#include "foundation/localization/LocalizationSet.hpp"

#include <cctype>

namespace Nimbari::Distribution {

std::string UpperCode(std::string_view code) {
    std::string out(code);
    // The cast matters: toupper is undefined for negative values, which a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

const std::string* LanguageRegistry::Find(std::string_view key) const {
    auto it = translations.find(key);
    return it == translations.end() ? nullptr : &it->second;
}

void LanguageRegistry::Dispose() {
    translations.clear();
    _disposed = true;
}

LocalizationSet LocalizationSet::Build(const LocalizationSheet& sheet) {
    LocalizationSet set;
    for (std::size_t j = 0; j < sheet.languageCodes.size(); ++j) {
        LanguageRegistry registry;
        for (const auto& row : sheet.translationRows)
            registry.Add(row.key, j < row.translations.size() ? row.translations[j] : std::string());
        set.languages.emplace(UpperCode(sheet.languageCodes[j]), std::move(registry));
    }
    return set;
}

const LanguageRegistry* LocalizationSet::Language(std::string_view code) const {
    auto it = languages.find(UpperCode(code));
    return it == languages.end() ? nullptr : &it->second;
}

void LocalizationSet::Dispose() {
    for (auto& [code, registry] : languages) registry.Dispose();
    languages.clear();
    _disposed = true;
}

}  // namespace Nimbari::Distribution
