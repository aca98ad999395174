/*
 * Maps a LanguageType to its code and makes that the game's language through Localization. Page
 * creates one button per enum value, and each press builds a fresh selector, so no selector has to
 * outlive the page.
 */
#include "foundation/localization/SRDebugLanguageSelector.hpp"

#include <array>

#include "foundation/localization/Localization.hpp"

namespace Nimbari::Distribution {

namespace {
// Indexed by the enum's value, so the order must follow LanguageType: ZH_CN is 3 and finds
// "ZH-CN". A missing entry would still compile and leave an empty code at the end.
constexpr std::array<std::string_view, SRDebugLanguageSelector::LanguageCount> kCodes{
    "EN", "FR", "JA", "ZH-CN", "ZH-TW", "KO", "ID", "DE", "ES", "IT", "PT", "RU"};
}

SRDebugLanguageSelector::SRDebugLanguageSelector() : CurrentLanguage(Localization::LanguageCode()) {}

std::string_view SRDebugLanguageSelector::Code(LanguageType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < LanguageCount ? kCodes[static_cast<std::size_t>(i)] : std::string_view();
}

void SRDebugLanguageSelector::SetLanguage() {
    CurrentLanguage = std::string(Code(LanguageTypes));
    Localization::SetLanguage(CurrentLanguage);
}

platform::DebugPage SRDebugLanguageSelector::Page() {
    platform::DebugPage page;
    page.title = std::string(HEADER);
    page.order = 1;
    page.entries.push_back(platform::DebugEntry::Label([] { return "Language: " + Localization::LanguageCode(); }));
    for (int i = 0; i < LanguageCount; ++i) {
        const auto type = static_cast<LanguageType>(i);
        // `type` is captured by value because the loop variable is gone by the time the button is
        // pressed.
        page.entries.push_back(platform::DebugEntry::Button(std::string(Code(type)), [type] {
            SRDebugLanguageSelector selector;
            selector.LanguageTypes = type;
            selector.SetLanguage();
        }));
    }
    return page;
}

}  // namespace Nimbari::Distribution
