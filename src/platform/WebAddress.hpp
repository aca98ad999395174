#pragma once
// The one rule for addresses the game may fetch or open: http:// or https:// (any case), then a
// host, and no spaces or control characters. Everything else (file:, javascript:, intent:, a bare
// path) is refused before it reaches a library or another program.
#include <string_view>

namespace platform {

bool IsWebAddress(std::string_view url);

}  // namespace platform
