#pragma once
// LocalizationDebugger: a developer's aid, created by Localization in debug builds only. Key "l"
// steps the forced language through the sheet's codes; key "o" switches on the longest-string
// mode, in which every label shows its key's heaviest text of all languages, to find the labels
// that overflow. It survives scene loads.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace Nimbari::Distribution {

class LocalizationDebugger : public engine::Component {
public:
    LocalizationDebugger() = default;
    LocalizationDebugger(const LocalizationDebugger&) = default;

    bool longestStringModeEnabled = false;

    void NextLanguage();
    void ShowLongestStrings();
    int ForcedIndex() const { return _forcedIndex; }

protected:
    void Awake() override;
    void Update() override;

private:
    int _forcedIndex = -1;
    std::vector<std::string> _languageCodes;
};

}  // namespace Nimbari::Distribution
