#pragma once
// The one way the game reads a stored number. A save may hold what no run of the game wrote: a
// value outside the range the game uses (a race number of -1000, a balance of -5, a level of
// 2147483647) or a value of another kind (a balance stored as a float or as text). Such a value is
// replaced by the number the game will use, after the stored value is kept aside, as it was, under
// "<key>.corrupt-<unix seconds>", with one warning naming the key:
//   - out of range: clamped to the key's range (SaveKeys.hpp);
//   - another kind: a float or a text holding a number is taken as that number, to the nearest
//     whole one, then clamped; anything else reads as the default.
// The replacement is written without a flush, so it reaches the disk with the next flush in the
// same transaction as the kept copy; once replaced the value reads clean, so each fault is said
// once. Flags hold 1 or 0 and read true only for exactly 1; any other number reads false and is
// replaced by 0.
//
// Counters never wrap: Add holds a sum to the key's range.
#include <string_view>

#include "foundation/save/SaveKeys.hpp"

namespace SavedNumbers {

int ReadInt(std::string_view key, int fallback, SaveKeys::Range range = {});
bool ReadFlag(std::string_view key, bool fallback);
// A float that is not finite (NaN, infinity) reads as the default.
float ReadFloat(std::string_view key, float fallback);

// a + b, held to `range`.
constexpr int Add(int a, long long b, SaveKeys::Range range = {}) {
    return range.Clamp(static_cast<long long>(a) + b);
}

}  // namespace SavedNumbers
