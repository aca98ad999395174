#pragma once
// The desktop's stand-in for the analytics back end: the latest reports kept in memory, in order,
// and, with a path, every report appended to that file as one JSON object per line, flushed line by
// line so a run that stops early keeps what it reported. Each line starts with "seq" (1, 2, ...),
// "frame" (the services' frame count) and "event"; the report's own members follow in the game's
// order.
//
// Rules kept here:
// - Memory stays flat over any number of races: the journal keeps the last kJournalSize reports
//   (a report's seq still counts every report of the run).
// - The file's folder is never created: a file that cannot be opened, or a line that cannot be
//   written or flushed (a full disk), is said once through `failed` with the path, and no more
//   lines are tried; the journal in memory goes on.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "platform/GameServices.hpp"

namespace platform {

class AnalyticsLog {
public:
    static constexpr std::size_t kJournalSize = 256;

    // `failed` hears the one line that says the file stopped taking reports (logged as an error
    // when none is given).
    explicit AnalyticsLog(std::string linesPath = {}, std::function<void(const std::string&)> failed = {});
    void Append(std::string_view event, long frame, const nlohmann::ordered_json& members);
    AnalyticsJournal Entries() const { return {m_Entries.begin(), m_Entries.end()}; }

private:
    void Fail(const std::string& what);

    std::string m_Path;
    std::function<void(const std::string&)> m_Failed;
    std::ofstream m_Out;
    bool m_FileFailed = false;
    std::uint64_t m_Reports = 0;
    std::deque<nlohmann::ordered_json> m_Entries;
};

}  // namespace platform
