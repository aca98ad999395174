#pragma once
// Base64 (the standard alphabet, padded) for the player's saved picture. Decoding refuses text
// that is not Base64 rather than guessing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base64 {

std::string Encode(std::span<const std::uint8_t> data);
// None for a length that is not a multiple of 4, a character outside the alphabet or misplaced
// padding.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace base64
