#pragma once
// An IKeyValueStore of integers kept in memory and, with a path, in a JSON object file that is
// read once and rewritten whole (atomically) on every change. A damaged file (not JSON, not an
// object, larger than 1 MiB or too deep) is moved aside to "<file>.corrupt-<unix seconds>", logged,
// and the store starts empty. A stored count beyond an int's range reads as the nearest end.
#include <map>
#include <string>

#include "platform/KeyValueStore.hpp"

namespace platform {

class JsonFileStore final : public IKeyValueStore {
public:
    explicit JsonFileStore(std::string path = {});
    std::optional<int> GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
    std::map<std::string, int, std::less<>> m_Values;
};

}  // namespace platform
