#include "platform/AnalyticsLog.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"

namespace platform {

AnalyticsLog::AnalyticsLog(std::string linesPath) : m_Path(std::move(linesPath)) {}

void AnalyticsLog::Append(std::string_view event, long frame, const nlohmann::ordered_json& members) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["seq"] = m_Entries.size() + 1;
    line["frame"] = frame;
    line["event"] = event;
    for (const auto& [key, value] : members.items()) line[key] = value;
    m_Entries.push_back(line);

    if (m_Path.empty() || m_FileFailed) return;
    if (!m_Out.is_open()) {
        std::error_code ec;
        std::filesystem::path p(m_Path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
        m_Out.open(m_Path, std::ios::app | std::ios::binary);
        if (!m_Out) {
            m_FileFailed = true;  // said once; the journal in memory goes on
            engine::Log::Error("Analytics lines file {} could not be opened; reports stay in memory", m_Path);
            return;
        }
    }
    // Invalid UTF-8 in a game text must not stop the report.
    m_Out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    m_Out.flush();
}

}  // namespace platform
