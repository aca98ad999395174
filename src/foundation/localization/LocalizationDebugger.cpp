/*
 * Changes what the labels show on a key press: each action sets its state first and then has
 * Localization::TranslateAll refresh the texts. The codes are copied once in Awake, so
 * NextLanguage keeps stepping through that list even if another sheet is selected later.
 */
#include "foundation/localization/LocalizationDebugger.hpp"

#include "engine/core/Engine.hpp"
#include "foundation/localization/Localization.hpp"

namespace Nimbari::Distribution {

void LocalizationDebugger::Awake() {
    _languageCodes = Localization::LanguageCodes();
    Localization::SetDebugger(this);
}

void LocalizationDebugger::Update() {
    const engine::Input& input = GetEngine().GetInput();
    if (input.GetKeyDown("l")) NextLanguage();
    if (input.GetKeyDown("o")) ShowLongestStrings();
}

void LocalizationDebugger::NextLanguage() {
    longestStringModeEnabled = false;
    if (_languageCodes.empty()) return;  // no sheet: nothing to step through
    // Starting from -1, three codes give 0, 1, 2 and then 0 again.
    _forcedIndex = (_forcedIndex + 1) % static_cast<int>(_languageCodes.size());
    Localization::SetForcedLanguage(_languageCodes[static_cast<std::size_t>(_forcedIndex)]);
    Localization::TranslateAll();
}

void LocalizationDebugger::ShowLongestStrings() {
    longestStringModeEnabled = true;
    Localization::TranslateAll();
}

}  // namespace Nimbari::Distribution
