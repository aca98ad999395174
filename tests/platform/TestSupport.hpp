#pragma once
// Helpers of the platform tests: a scratch folder removed afterwards, and a tiny HTTP server on
// 127.0.0.1 that answers a fixed set of paths, one connection at a time, and stops by itself.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace platform_test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// Paths it knows:
//   /country       200, {"country":"France","countryCode":"FR"}
//   /missing       404
//   /bytes/N       200 with N bytes of 'x' and a Content-Length
//   /stream/N      200 with N bytes of 'x', no Content-Length (the body ends when the server closes)
//   /slow          answers after two seconds (or when the server stops)
//   /to-file       302 to file:///etc/hostname
//   /to-country    302 to /country
// It serves for at most `lifetime`, then closes its socket whatever happens.
class LoopbackServer {
public:
    explicit LoopbackServer(std::chrono::milliseconds lifetime = std::chrono::seconds(15));
    ~LoopbackServer();
    int Port() const { return m_Port; }
    std::string Url(const std::string& path) const;
    int Requests() const { return m_Requests.load(); }

private:
    void Serve();
    void Answer(int client);
    int m_Listen = -1;
    int m_Port = 0;
    std::chrono::steady_clock::time_point m_Deadline;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Requests{0};
    std::thread m_Thread;
};

// Calls tick() every few milliseconds until done() or the time is up; false on time out.
bool PumpUntil(const std::function<void()>& tick, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(8));

}  // namespace platform_test
