#pragma once
// The desktop's stand-in for the analytics back end: every report kept in memory, in order, and,
// with a path, appended to that file as one JSON object per line, flushed line by line so a run
// that stops early keeps what it reported. Each line starts with "seq" (1, 2, ...), "frame" (the
// services' frame count) and "event"; the report's own members follow in the game's order.
#include <fstream>
#include <string>
#include <string_view>

#include "platform/GameServices.hpp"

namespace platform {

class AnalyticsLog {
public:
    explicit AnalyticsLog(std::string linesPath = {});
    void Append(std::string_view event, long frame, const nlohmann::ordered_json& members);
    const AnalyticsJournal& Entries() const { return m_Entries; }

private:
    std::string m_Path;
    std::ofstream m_Out;
    bool m_FileFailed = false;
    AnalyticsJournal m_Entries;
};

}  // namespace platform
