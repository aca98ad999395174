#pragma once
// The texts of the selected sheet, ready for lookups: one registry per language code (upper
// case), each a map from key to text. Built once per sheet load; Dispose empties it.
#include <map>
#include <string>
#include <string_view>

#include "foundation/localization/LocalizationData.hpp"

namespace Nimbari::Distribution {

class LanguageRegistry {
public:
    std::map<std::string, std::string, std::less<>> translations;

    void Add(std::string key, std::string text) { translations.emplace(std::move(key), std::move(text)); }
    // Null for a key the registry does not hold.
    const std::string* Find(std::string_view key) const;
    void Dispose();
    bool IsDisposed() const { return _disposed; }

private:
    bool _disposed = false;
};

class LocalizationSet {
public:
    std::map<std::string, LanguageRegistry, std::less<>> languages;

    // Codes in the sheet's order, keys in row order.
    static LocalizationSet Build(const LocalizationSheet& sheet);
    // Null for a code the set does not hold (codes are compared in upper case).
    const LanguageRegistry* Language(std::string_view code) const;
    void Dispose();
    bool IsDisposed() const { return _disposed; }

private:
    bool _disposed = false;
};

// A language code in upper case ("zh-cn" -> "ZH-CN").
std::string UpperCode(std::string_view code);

}  // namespace Nimbari::Distribution
