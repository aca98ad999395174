#pragma once
// Facts about the running application and the device, and the few things the game asks the
// application to do: set the frame rate, quality and background loading priority, open a web
// address, quit.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Service.hpp"

namespace platform {

// The device languages the game tells apart; others read as Unknown.
enum class SystemLanguage {
    Unknown,
    English,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    French,
    German,
    Hebrew,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Polish,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Turkish,
    Vietnamese
};

// "French", "Chinese Simplified", or a POSIX locale such as "fr_FR.UTF-8", "zh_TW", "C"; none when
// the text names no language at all.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text);
std::string_view SystemLanguageName(SystemLanguage language);

// The engine's background loading priority levels, with the engine's numbers.
enum class LoadingPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

class IApplication : public Service {
public:
#define PLATFORM_CALL(R, N, P, A) virtual R N P = 0;
#include "platform/Application.inc"
#undef PLATFORM_CALL
};

}  // namespace platform
