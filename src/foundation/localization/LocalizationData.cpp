/*
 * Turns JSON text into a LocalizationData, or into the reason for refusing it.
 * ParseLocalizationData checks the root object and the index, then gives each sheet to ReadSheet,
 * which uses Texts for both the language codes and the texts of a row. The first problem ends the
 * whole parse, and the data grows in a local variable, so a caller never receives part of it.
 * SelectedSheet serves readers later and also the parser's last check.
 */
#include "foundation/localization/LocalizationData.hpp"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include "engine/data/OutsideJson.hpp"
#include "foundation/localization/LocalizationSet.hpp"

namespace Nimbari::Distribution {

const LocalizationSheet* LocalizationData::SelectedSheet() const {
    if (selectedSheetIndex < 0 || sheetVersions.empty()) return nullptr;
    // The guard above has to come first: a negative index would turn into a huge unsigned number
    // and pick the last sheet, and size() - 1 would wrap on an empty list. With 3 sheets, index 7
    // gives min(7, 2) = 2.
    std::size_t index = std::min(static_cast<std::size_t>(selectedSheetIndex), sheetVersions.size() - 1);
    return &sheetVersions[index];
}

namespace {

// Appends while it checks, so after false `out` may hold the items before the bad one; ReadSheet
// then gives up the sheet. An empty array passes, which is why the language codes need their own
// test for emptiness.
bool Texts(const nlohmann::json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    for (const auto& item : j) {
        if (!item.is_string()) return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

// Empty when the sheet is sound, else what is wrong with it.
std::string ReadSheet(const nlohmann::json& j, LocalizationSheet& sheet) {
    if (!j.is_object()) return "a sheet is not an object";
    auto name = j.find("name");
    if (name != j.end()) {
        if (!name->is_string()) return "a sheet's name is not text";
        sheet.name = name->get<std::string>();
    }
    auto codes = j.find("languageCodes");
    if (codes == j.end() || !Texts(*codes, sheet.languageCodes) || sheet.languageCodes.empty())
        return fmt::format("sheet \"{}\" has no list of language codes", sheet.name);
    // Compared in upper case because LocalizationSet keys its registries that way: "en" and "EN"
    // would land on one entry and the second column would be lost.
    std::set<std::string> seenCodes;
    for (const auto& code : sheet.languageCodes) {
        std::string upper = UpperCode(code);
        if (upper.empty() || !seenCodes.insert(upper).second)
            return fmt::format("sheet \"{}\" has an empty or repeated language code \"{}\"", sheet.name,
                               code);
    }
    auto rows = j.find("translationRows");
    if (rows == j.end() || !rows->is_array() || rows->empty())
        return fmt::format("sheet \"{}\" has no rows", sheet.name);
    std::set<std::string, std::less<>> seenKeys;
    for (const auto& r : *rows) {
        LocalizationRow row;
        auto key = r.is_object() ? r.find("key") : r.end();
        if (!r.is_object() || key == r.end() || !key->is_string())
            return fmt::format("sheet \"{}\" has a row without a key", sheet.name);
        row.key = key->get<std::string>();
        auto texts = r.find("translations");
        if (texts == r.end() || !Texts(*texts, row.translations))
            return fmt::format("row \"{}\" has no list of texts", row.key);
        // Texts belong to languages by position, so a surplus one would have no language. With 3
        // codes, a row of 2 texts passes and a row of 4 is refused.
        if (row.translations.size() > sheet.languageCodes.size())
            return fmt::format("row \"{}\" has more texts than the sheet has languages", row.key);
        // Keys are compared exactly, unlike codes. The set takes its own copy, since the row is
        // moved away on the next line.
        if (!seenKeys.insert(row.key).second) return fmt::format("key \"{}\" appears twice", row.key);
        sheet.translationRows.push_back(std::move(row));
    }
    return {};
}

}  // namespace

std::optional<LocalizationData> ParseLocalizationData(std::string_view json, std::string& error) {
    engine::OutsideJson parsed = engine::ParseOutsideJson(json);
    if (!parsed) {
        error = "it is " + parsed.Describe();
        return std::nullopt;
    }
    const nlohmann::json& j = parsed.value;
    if (!j.is_object()) {
        error = "it is not a JSON object";
        return std::nullopt;
    }
    LocalizationData data;
    auto index = j.find("selectedSheetIndex");
    if (index == j.end() || !index->is_number_integer()) {
        error = "selectedSheetIndex is missing or not a whole number";
        return std::nullopt;
    }
    long long selected = index->get<long long>();
    // Limited while still a long long, so that narrowing to int cannot change the value:
    // 5000000000 becomes 1048576, which SelectedSheet then lowers to the last sheet.
    data.selectedSheetIndex = selected < 0 ? -1 : static_cast<int>(std::min<long long>(selected, 1 << 20));
    auto sheets = j.find("sheetVersions");
    if (sheets == j.end() || !sheets->is_array()) {
        error = "sheetVersions is missing or not a list";
        return std::nullopt;
    }
    for (const auto& s : *sheets) {
        LocalizationSheet sheet;
        if (std::string problem = ReadSheet(s, sheet); !problem.empty()) {
            error = problem;
            return std::nullopt;
        }
        data.sheetVersions.push_back(std::move(sheet));
    }
    // Catches what the type checks let through, a negative index or an empty list, so data
    // returned from here has a sheet to show.
    if (!data.SelectedSheet()) {
        error = "it selects no sheet";
        return std::nullopt;
    }
    return data;
}

}  // namespace Nimbari::Distribution
