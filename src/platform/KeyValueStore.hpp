#pragma once
// The small persistent store the game services keep their counters in (games played, launches).
// The game may hand in its own (its preferences store behind this interface); otherwise the
// services keep a JSON file in the data folder.
#include <optional>
#include <string_view>

namespace platform {

class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;
    virtual std::optional<int> GetInt(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
};

}  // namespace platform
