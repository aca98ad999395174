#pragma once
// LZF compression of text (its UTF-8 bytes). Decompression checks every length and offset
// against its buffers: corrupt input is logged and gives an empty text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nimbari::Util {
struct CompressionUtils {
    static std::vector<std::uint8_t> Compress(std::string_view text);
    static std::string Uncompress(const std::vector<std::uint8_t>& bytes);
};
}  // namespace Nimbari::Util
