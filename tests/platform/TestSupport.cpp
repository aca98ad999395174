/*
 * Gives the platform tests a temporary folder, whole-file reading and writing, a small HTTP server
 * on the loopback address and a loop that ticks until something has happened. The server listens
 * before its thread starts, so its URL can be used as soon as it is constructed. Serve then takes
 * one client at a time and passes it to Answer, which chooses a fixed reply by path. The thread
 * ends when the destructor sets the stop flag or the lifetime runs out.
 */
#include "TestSupport.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform_test {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "floatrace-platform-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
    // writable buffer and gives each object a folder of its own.
    if (!mkdtemp(pattern.data())) std::abort();
    m_Path = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::filesystem::remove_all(m_Path, ec);
}

// A file that cannot be opened reads as an empty string, so a caller cannot tell it from an empty
// file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the old content but does not create missing parent folders; the caller has to do that
// first.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

LoopbackServer::LoopbackServer(std::chrono::milliseconds lifetime)
    : m_Deadline(std::chrono::steady_clock::now() + lifetime) {
    m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // any free port
    if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_Listen, 8) != 0)
        std::abort();
    // Port 0 lets the system choose, so the real number has to be asked for after the bind.
    socklen_t len = sizeof addr;
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_Port = ntohs(addr.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: the thread still polls the listening socket, so it is told to stop and
    // joined before that socket is closed.
    m_Stop = true;
    m_Thread.join();
    ::close(m_Listen);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LoopbackServer::Serve() {
    while (!m_Stop && std::chrono::steady_clock::now() < m_Deadline) {
        pollfd p{m_Listen, POLLIN, 0};
        // The short wait lets the loop look at the stop flag and the deadline about every 20 ms
        // while no client connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int client = ::accept(m_Listen, nullptr, nullptr);
        if (client < 0) continue;
        Answer(client);
        ::close(client);
    }
}

void LoopbackServer::Answer(int client) {
    std::string request;
    char buf[2048];
    auto readUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Reads up to the blank line that ends the headers, for at most two seconds, so a silent
    // client cannot hold the only thread for good.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < readUntil) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(client, buf, sizeof buf, 0);
        // A client that leaves before its headers are complete is not counted as a request.
        if (n <= 0) return;
        request.append(buf, static_cast<std::size_t>(n));
    }
    ++m_Requests;
    std::string path;
    // Takes the text between the first two spaces: in "GET /country HTTP/1.1" they are at 3 and
    // 12, which leaves the 8 characters of "/country".
    if (auto sp = request.find(' '); sp != std::string::npos)
        path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);

    // The digits after the prefix give the body size, so "/bytes/100" yields 100. stoul throws
    // when no number follows.
    auto bytes = [](const std::string& p, const char* prefix) {
        return std::stoul(p.substr(std::string(prefix).size()));
    };
    std::string response;
    if (path == "/country") {
        std::string body = R"({"country":"France","countryCode":"FR"})";
        response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    } else if (path.rfind("/bytes/", 0) == 0) {
        std::string body(bytes(path, "/bytes/"), 'x');
        response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body;
    } else if (path.rfind("/stream/", 0) == 0) {
        // No length is sent, so the client learns the size only when the connection closes. This
        // differs from /bytes/, which announces it up front.
        response = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(bytes(path, "/stream/"), 'x');
    } else if (path == "/slow") {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Sleeps in small steps so that the destructor does not have to wait the full two seconds.
        while (!m_Stop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        response = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate";
    } else if (path == "/to-file") {
        // Redirects to another scheme, so a test can see whether its client follows a web address
        // to a local file.
        response =
            "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\nConnection: "
            "close\r\n\r\n";
    } else if (path == "/to-country") {
        response =
            "HTTP/1.1 302 Found\r\nLocation: /country\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    }
    std::size_t sent = 0;
    // send may take only part of a large body, so the rest is sent in further turns. MSG_NOSIGNAL
    // turns a closed connection into an error instead of a signal that would end the process.
    while (sent < response.size()) {
        ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client gave up (a size limit or a time limit)
        sent += static_cast<std::size_t>(n);
    }
}

bool PumpUntil(const std::function<void()>& tick, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the first tick, so nothing is ticked if it already holds. The
    // limit is checked only between ticks, so a slow tick can overrun it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace platform_test
