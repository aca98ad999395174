#pragma once
// LocalizationIO: the store of the translation data. The "LocData" asset is read once, on first
// use, from the engine's settings assets. When it is missing or unusable, one error line says
// why and the store holds a built-in sheet with the English texts of LocalizationKeys.hpp, so
// the game still starts in English; UsingBuiltInTexts() then answers true. The game never
// changes the sheet itself; SelectSheet and SetupSheet are for tools and tests, and raise
// sheetChanged so Localization loads the sheet again. The store belongs to the running engine.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "foundation/localization/LocalizationData.hpp"

namespace Nimbari::Distribution {

class LocalizationIO {
public:
    static constexpr std::string_view AssetName = "LocData";

    static bool HasData();
    // Null without data (no engine, or disposed).
    static const LocalizationData* Data();
    static const LocalizationSheet* Sheet();
    // Index of the first sheet with that name; -1 without data or match.
    static int SheetIndexOf(std::string_view name);
    // For an index below the sheet count: select it and raise sheetChanged.
    static void SelectSheet(int index);
    static std::vector<std::string> GetSheetNames();
    // Replaces the data (as read from an asset) and raises sheetChanged.
    static void SetupSheet(LocalizationData data);
    static bool UsingBuiltInTexts();
    // Forgets the data; the next use reads the asset again.
    static void Dispose();
    static engine::Event<>* SheetChanged();

    // The built-in English sheet.
    static LocalizationData BuiltInData();
};

}  // namespace Nimbari::Distribution
