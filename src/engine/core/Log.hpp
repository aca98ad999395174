#pragma once
// The game's log. Messages are the game's own texts, at error / warning / info, through spdlog.
// Each Engine owns a logger; tests read what was logged through a CapturedLog.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace spdlog {
class logger;
}

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Holds the lines logged while it is attached; thread safe.
class CapturedLog {
public:
    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    void Clear();
    void Add(LogLevel level, std::string text);

private:
    mutable std::mutex m_Mutex;
    std::vector<LogLine> m_Lines;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
template <class... Args>
requires(sizeof...(Args) > 0) void Info(fmt::format_string<Args...> f, Args&&... args) {
    Info(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
}
template <class... Args>
requires(sizeof...(Args) > 0) void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Warning(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
}
template <class... Args>
requires(sizeof...(Args) > 0) void Error(fmt::format_string<Args...> f, Args&&... args) {
    Error(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
}

// Attach a capture (tests); only one at a time; nullptr detaches.
void SetCapture(std::shared_ptr<CapturedLog> capture);
// Lowest level written to the console (the capture always gets everything).
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool enabled);
}  // namespace Log

}  // namespace engine
