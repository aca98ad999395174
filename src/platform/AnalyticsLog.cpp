/*
 * Turns each report into a JSON object, stores it in a bounded queue and then tries to append it
 * to a file. The first file error goes through Fail, which ends file output for good but not the
 * queue.
 */
#include "platform/AnalyticsLog.hpp"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.hpp"

namespace platform {

AnalyticsLog::AnalyticsLog(std::string linesPath, std::function<void(const std::string&)> failed)
    : m_Path(std::move(linesPath)), m_Failed(std::move(failed)) {}

void AnalyticsLog::Fail(const std::string& what) {
    m_FileFailed = true;  // said once; the journal in memory goes on
    const std::string line = "cannot write the analytics file " + m_Path + " (" + what + ")";
    if (m_Failed)
        m_Failed(line);
    else
        engine::Log::Error("{}; reports stay in memory", line);
}

void AnalyticsLog::Append(std::string_view event, long frame, const nlohmann::ordered_json& members) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["seq"] = ++m_Reports;
    line["frame"] = frame;
    line["event"] = event;
    // A member named "seq", "frame" or "event" would replace the value set above.
    for (const auto& [key, value] : members.items()) line[key] = value;
    m_Entries.push_back(line);
    // After report 257 the queue holds seq 2 to 257.
    if (m_Entries.size() > kJournalSize) m_Entries.pop_front();

    if (m_Path.empty() || m_FileFailed) return;
    if (!m_Out.is_open()) {
        // Opened at the first report; append mode keeps lines already in the file.
        m_Out.open(m_Path, std::ios::app | std::ios::binary);
        if (!m_Out) return Fail(std::strerror(errno));
    }
    // Invalid UTF-8 in a game text must not stop the report.
    m_Out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushed before the check, as a buffered write may fail only here.
    m_Out.flush();
    if (!m_Out) Fail(errno ? std::strerror(errno) : "the write failed");
}

}  // namespace platform
