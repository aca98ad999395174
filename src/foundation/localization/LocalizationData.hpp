#pragma once
// The translation data: the "LocData" settings asset with its sheets of rows (one key, one text
// per language code, in the sheet's code order). The selected sheet is the entry at
// min(selectedSheetIndex, count - 1), none while the index is negative.
//
// The asset is JSON with the members named as below, parsed with the limits of outside JSON
// (engine/data/OutsideJson.hpp). Reading it is strict, because a half-read
// sheet would show the player a mix of texts: any member of the wrong type, a duplicate key or
// language code, or a sheet without rows makes the whole file unusable (the caller then keeps
// the built-in English texts). A row may hold fewer texts than the sheet has codes; the missing
// ones read as empty, and an empty text falls back to English where it is shown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nimbari::Distribution {

struct LocalizationRow {
    std::string key;
    std::vector<std::string> translations;
};

struct LocalizationSheet {
    std::string name;
    std::vector<std::string> languageCodes;
    std::vector<LocalizationRow> translationRows;
};

struct LocalizationData {
    int selectedSheetIndex = -1;
    std::vector<LocalizationSheet> sheetVersions;

    // Null while the index is negative or there are no sheets.
    const LocalizationSheet* SelectedSheet() const;
};

// The asset from its JSON text; none with `error` saying what is wrong.
std::optional<LocalizationData> ParseLocalizationData(std::string_view json, std::string& error);

}  // namespace Nimbari::Distribution
