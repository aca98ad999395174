#pragma once
// The developer menu's language options: a tester forces one of the game's languages whatever the
// device says. The codes are the translation sheet's; a language the sheet lacks falls back to
// English as any other choice does (Localization).
#include <string>
#include <string_view>

#include "platform/DebugMenu.hpp"

namespace Nimbari::Distribution {

class SRDebugLanguageSelector {
public:
    enum class LanguageType { EN = 0, FR, JA, ZH_CN, ZH_TW, KO, ID, DE, ES, IT, PT, RU };
    static constexpr int LanguageCount = 12;
    // The options' group in the developer menu.
    static constexpr std::string_view HEADER = "Language";

    SRDebugLanguageSelector();

    std::string CurrentLanguage;
    LanguageType LanguageTypes = LanguageType::EN;

    // The code of LanguageTypes becomes the game's language.
    void SetLanguage();

    // The sheet's code of a language ("ZH-CN" for ZH_CN); empty for a value outside the list.
    static std::string_view Code(LanguageType type);
    // The options as a developer-menu page: the language in use, and one button per language.
    static platform::DebugPage Page();
};

}  // namespace Nimbari::Distribution
