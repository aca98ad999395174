/*
 * Fetches web addresses on worker threads and hands the answers over on the thread that calls
 * Tick. Get queues refusals and canned answers in m_Deferred; a request that goes out gets a
 * thread that runs Fetch and writes into a Slot shared with m_InFlight. Tick collects the slots
 * marked finished, joins their workers and then runs the callbacks. The finished flag is what
 * makes a response readable by the other thread, and m_Cancel is how Shutdown stops running
 * transfers.
 */
#include "platform/DesktopHttp.hpp"

#include <dlfcn.h>

#include <curl/curl.h>

#include "engine/core/Log.hpp"
#include "platform/Describe.hpp"

namespace platform {

namespace {

// The network library's calls, opened with the first request. Most runs never fetch anything, and
// a program linked with it would load it, its TLS, Kerberos and LDAP libraries at every start
// (start-up time and memory for nothing). Null when it cannot be opened: the request then fails
// with a reason, as a network fault would.
struct CurlCalls {
    // These types must match libcurl's own declarations: dlsym returns an untyped address, so the
    // compiler cannot notice a wrong signature.
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    // Variadic, so arguments are not converted to the type the option expects. That is why the
    // calls below write 1L or cast to long and curl_off_t.
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
};

// F is deduced from the pointer passed in, so the address is cast to the signature that field
// declares. False means the symbol is absent.
template <class F>
bool Resolve(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

const CurlCalls* Curl() {
    // The lambda runs once per process and its result is kept, null included, so a failed open is
    // not tried again. Threads that arrive during the first run wait for it to end.
    static const CurlCalls* const calls = []() -> const CurlCalls* {
        // RTLD_NOW resolves the library's functions here, so an unusable library fails at this
        // line and not in mid-transfer. The handle stays open after success because the pointers
        // lead into the library.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            engine::Log::Warning("The network library (libcurl.so.4) cannot be opened: {}", dlerror());
            return nullptr;
        }
        // Static because its address is returned and used long after the lambda has ended.
        static CurlCalls c;
        if (!Resolve(library, "curl_global_init", c.globalInit) || !Resolve(library, "curl_easy_init", c.easyInit) ||
            !Resolve(library, "curl_easy_setopt", c.easySetopt) ||
            !Resolve(library, "curl_easy_perform", c.easyPerform) ||
            !Resolve(library, "curl_easy_getinfo", c.easyGetinfo) ||
            !Resolve(library, "curl_easy_cleanup", c.easyCleanup) ||
            !Resolve(library, "curl_easy_strerror", c.easyStrerror)) {
            engine::Log::Warning("The network library (libcurl.so.4) lacks the calls the game makes");
            return nullptr;
        }
        c.globalInit(CURL_GLOBAL_DEFAULT);
        return &c;
    }();
    return calls;
}

// The state of one transfer. It lives on Fetch's stack, and the two curl callbacks reach it
// through their user pointer.
struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool overLimit = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Checked before appending, so body never grows past limit: with a limit of 65536 and 65000
    // bytes held, a block of 536 still fits and one of 537 does not. overLimit records the reason,
    // which curl's write error alone would not tell.
    if (t->body.size() + n > t->limit) {
        t->overLimit = true;
        return 0;  // curl stops with a write error
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero return makes curl give up with CURLE_ABORTED_BY_CALLBACK. Relaxed order is enough
    // because the flag announces no other data.
    return t->cancel && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const HttpResponse& r) {
    j = nlohmann::ordered_json{
        {"ok", r.ok}, {"status", r.status}, {"bytes", r.body.size()}, {"error", r.error}};
}

DesktopHttp::DesktopHttp(std::shared_ptr<PlatformSettings> settings) : m_Settings(std::move(settings)) {}

DesktopHttp::~DesktopHttp() {
    Shutdown();
}

HttpResponse DesktopHttp::Fetch(const std::string& url, int timeoutMs, std::size_t bodyLimit,
                                const std::atomic<bool>* cancel) {
    HttpResponse response;
    // Get checks this too, but Fetch is public and static and can be called without it.
    if (!IsWebAddress(url)) {
        response.error = "refused: only http and https addresses are fetched";
        return response;
    }
    const CurlCalls* api = Curl();
    if (!api) {
        response.error = "the network library cannot be opened";
        return response;
    }
    CURL* curl = api->easyInit();
    if (!curl) {
        response.error = "could not start a transfer";
        return response;
    }
    Transfer transfer;
    transfer.limit = bodyLimit;
    transfer.cancel = cancel;
    char errorText[CURL_ERROR_SIZE] = {};

    api->easySetopt(curl, CURLOPT_URL, url.c_str());
    // Never another scheme, not even through a redirect.
    api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    // This limit covers the whole transfer, redirects included. To curl a value of 0 means no such
    // limit.
    api->easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    api->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for name lookups
    api->easySetopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Turns down a body whose announced length is too large before it is read. OnData still has to
    // count, since a server need not announce a length.
    api->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyLimit));
    api->easySetopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    api->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only when this option is 0; without it a cancel would go
    // unnoticed.
    api->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    api->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // curl may write to this buffer until the handle is cleaned up. It is a local of Fetch, so it
    // can still be read after easyCleanup.
    api->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api->easySetopt(curl, CURLOPT_USERAGENT, "floatrace");

    CURLcode rc = api->easyPerform(curl);
    long status = 0;
    // Must be asked before the cleanup frees the handle. The status stays 0 when no response
    // arrived.
    api->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api->easyCleanup(curl);

    response.status = status;
    // Tested first because a transfer stopped by OnData ends with a plain write error, which would
    // otherwise fall through to the general message below.
    if (transfer.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
        response.error = fmt::format("body larger than {} bytes", bodyLimit);
        return response;
    }
    if (rc == CURLE_OPERATION_TIMEDOUT) {
        response.error = fmt::format("timed out after {} ms", timeoutMs);
        return response;
    }
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "cancelled";
        return response;
    }
    if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        response.error = "refused: only http and https addresses are fetched";
        return response;
    }
    if (rc != CURLE_OK) {
        // The buffer holds the more detailed text; when curl left it empty, the general text for
        // the code is used.
        response.error = errorText[0] ? errorText : api->easyStrerror(rc);
        return response;
    }
    // Moved before the status check, so a 404 keeps its body and status although ok stays false.
    // The failures above return with an empty body.
    response.body = std::move(transfer.body);
    if (status < 200 || status > 299) {
        response.error = fmt::format("HTTP {}", status);
        return response;
    }
    response.ok = true;
    return response;
}

// Logs the reason at once and queues the failure. Both callbacks carry the same answer, so the
// real reason is still given if shutdown comes first.
void DesktopHttp::FailLater(std::string_view url, HttpDone done, std::string error) {
    engine::Log::Warning("HTTP GET {}: {}", url.empty() ? std::string_view("(no address)") : url, error);
    HttpResponse failed;
    failed.error = std::move(error);
    m_Deferred.Add(
        1,
        [done, failed] {
            if (done) done(failed);
        },
        [done, failed] {
            if (done) done(failed);
        });
}

void DesktopHttp::Get(std::string_view url, HttpDone done) {
    const HttpSettings& s = m_Settings->http;
    if (url.empty()) return FailLater(url, std::move(done), "no address");
    if (!IsWebAddress(url))
        return FailLater(url, std::move(done), "refused: only http and https addresses are fetched");
    // Looked up after the address checks and before the network switch: a canned answer works with
    // the network off, but not for a refused address.
    if (auto it = s.canned.find(url); it != s.canned.end()) {
        HttpResponse answer = it->second;
        m_Deferred.Add(
            1,
            [done, answer] {
                if (done) done(answer);
            },
            [done] {
                if (done) done(HttpResponse{false, 0, {}, "shut down"});
            });
        return;
    }
    if (!s.networkAllowed) return FailLater(url, std::move(done), "network is off in this run");
    // After Shutdown no one would join a new worker, and destroying a joinable std::thread ends
    // the program. The answer is therefore given here, inside Get.
    if (m_ShutDown) {
        if (done) DeferredCalls::Run([&] { done(HttpResponse{false, 0, {}, "shut down"}); });
        return;
    }
    // The library is opened (and set up, which is not safe alongside other threads' transfers)
    // here on the game's thread, by the first request that goes out.
    Curl();
    InFlight request;
    request.url = std::string(url);
    request.done = std::move(done);
    request.slot = std::make_shared<Slot>();
    // The worker has its own copies of the address and limits, and the shared slot stays in place
    // when m_InFlight grows or shifts. The pointer to m_Cancel stays valid because the
    // destructor's Shutdown joins the workers first.
    request.worker = std::thread([slot = request.slot, url = request.url, timeout = s.timeoutMs,
                                  limit = s.bodyLimit, cancel = &m_Cancel] {
        slot->response = Fetch(url, timeout, limit, cancel);
        // The release pairs with the acquire in Tick: once Tick reads true, the whole response is
        // visible to it.
        slot->finished.store(true, std::memory_order_release);
    });
    m_InFlight.push_back(std::move(request));
}

std::string DesktopHttp::CountryLookupAddress() {
    return m_Settings->http.countryLookupUrl;
}

void DesktopHttp::Tick() {
    std::vector<std::pair<HttpDone, HttpResponse>> finished;
    for (auto it = m_InFlight.begin(); it != m_InFlight.end();) {
        if (!it->slot->finished.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        // Setting the flag is the worker's last act, so this join hardly waits.
        it->worker.join();
        if (!it->slot->response.ok)
            engine::Log::Warning("HTTP GET {}: {}", it->url, it->slot->response.error);
        finished.emplace_back(std::move(it->done), std::move(it->slot->response));
        it = m_InFlight.erase(it);
    }
    // After the list is settled: a callback may start a new request.
    for (auto& [done, response] : finished)
        if (done) DeferredCalls::Run([&] { done(response); });
    m_Deferred.Tick();
}

void DesktopHttp::Shutdown() {
    // Makes a second call harmless, such as the destructor's after the owner's.
    if (m_ShutDown) return;
    // Set before any callback runs, so a request sent from one of them meets the check in Get and
    // starts no worker.
    m_ShutDown = true;
    m_Cancel.store(true);
    std::vector<InFlight> pending = std::move(m_InFlight);
    m_InFlight.clear();
    // All workers are joined before the first callback is run. A transfer that had completed but
    // was not yet collected by Tick is also answered as shut down.
    for (auto& r : pending) r.worker.join();
    for (auto& r : pending)
        if (r.done) DeferredCalls::Run([&] { r.done(HttpResponse{false, 0, {}, "shut down"}); });
    m_Deferred.Shutdown();
}

}  // namespace platform
