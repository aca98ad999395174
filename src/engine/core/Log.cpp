/*
 * Sends each message to an optional in-memory capture and to a console on standard error, through
 * one state shared by the whole process. The three logging functions meet in Write, which reads
 * the settings under that state's mutex and does the output after releasing it. CapturedLog has a
 * mutex of its own, so its lines can be read while other threads log.
 */
#include "engine/core/Log.hpp"

#include <algorithm>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

// Returns a copy made under the lock, so the caller can walk it while Add grows the original.
std::vector<LogLine> CapturedLog::Lines() const {
    std::lock_guard lock(m_Mutex);
    return m_Lines;
}

bool CapturedLog::Contains(std::string_view fragment) const {
    std::lock_guard lock(m_Mutex);
    return std::any_of(m_Lines.begin(), m_Lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool CapturedLog::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(m_Mutex);
    return std::any_of(m_Lines.begin(), m_Lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

std::size_t CapturedLog::Count(LogLevel level) const {
    std::lock_guard lock(m_Mutex);
    return static_cast<std::size_t>(
        std::count_if(m_Lines.begin(), m_Lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

void CapturedLog::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Lines.clear();
}

void CapturedLog::Add(LogLevel level, std::string text) {
    std::lock_guard lock(m_Mutex);
    m_Lines.push_back(LogLine{level, std::move(text)});
}

namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<CapturedLog> capture;
    std::shared_ptr<spdlog::logger> console;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;

    LogState() {
        // The game's messages go to standard error so a run's standard output stays for dumps.
        console = std::make_shared<spdlog::logger>("floatrace",
                                                   std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        console->set_pattern("[%l] %v");
        // Lets all three levels through; consoleLevel does the filtering in Write.
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::shared_ptr<CapturedLog> capture;
    bool toConsole;
    {
        std::lock_guard lock(s.mutex);
        // The copied pointer keeps the capture alive if SetCapture replaces it before Add runs.
        capture = s.capture;
        // Relies on the enum's order: with the level at Warning (1), Info (0) fails and Error (2)
        // passes.
        toConsole = s.consoleEnabled && level >= s.consoleLevel;
    }
    if (capture) capture->Add(level, std::string(text));
    if (!toConsole) return;
    // The text goes in as an argument, so braces in it are printed and not read as a format.
    switch (level) {
        case LogLevel::Info:
            s.console->info("{}", text);
            break;
        case LogLevel::Warning:
            s.console->warn("{}", text);
            break;
        case LogLevel::Error:
            s.console->error("{}", text);
            break;
    }
}

}  // namespace

namespace Log {
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

// A message already past the lock in Write may still reach the old capture after this returns.
void SetCapture(std::shared_ptr<CapturedLog> capture) {
    std::lock_guard lock(State().mutex);
    State().capture = std::move(capture);
}
void SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}
void SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}
}  // namespace Log

}  // namespace engine
