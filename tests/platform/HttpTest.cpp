// HTTP GET against a server on 127.0.0.1: answers arrive on a later Tick, once; the time limit, the
// body limit and the scheme rule hold, redirects included; a shutdown fails what is in flight.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "TestSupport.hpp"
#include "platform/DesktopHttp.hpp"
#include "support/EngineFixture.hpp"

namespace {

using platform::DesktopHttp;
using platform::HttpResponse;
using platform_test::LoopbackServer;
using platform_test::PumpUntil;

// Sends real GET requests to a server on this machine and calls Tick until the answer comes. Most
// tests go through one helper, which makes the request, checks that no answer came inside the
// call, pumps until one does, and then Ticks on to catch a repeat. The server counts the requests
// it receives, which shows whether a refused address was ever contacted. Settings are shared with
// the client, so limits and canned answers are set through the fixture.
class HttpTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Made anew for each test, so a changed time limit or canned answer does not reach the
        // next one.
        settings = std::make_shared<platform::PlatformSettings>();
        settings->http.timeoutMs = 400;  // the default is 5 s; the rule is the same
    }

    // Runs one GET to the end and checks its callback ran exactly once.
    HttpResponse Fetch(DesktopHttp& http, const std::string& url) {
        int calls = 0;
        HttpResponse got;
        http.Get(url, [&](const HttpResponse& r) {
            ++calls;
            got = r;
        });
        // Holds for refused addresses too: they fail on a later Tick like any other, so a caller
        // sees one order of events.
        EXPECT_EQ(calls, 0) << "answered inside the request";
        EXPECT_TRUE(PumpUntil([&] { http.Tick(); }, [&] { return calls > 0; })) << url;
        for (int i = 0; i < 3; ++i) http.Tick();
        EXPECT_EQ(calls, 1) << url;
        return got;
    }

    std::shared_ptr<platform::PlatformSettings> settings;
};

TEST_F(HttpTest, AnswersFromTheLoopbackServer) {
    LoopbackServer server;
    DesktopHttp http(settings);

    HttpResponse r = Fetch(http, server.Url("/country"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"country":"France","countryCode":"FR"})");

    // The redirect is followed, so the caller gets the final body and not the redirect itself.
    HttpResponse redirected = Fetch(http, server.Url("/to-country"));
    EXPECT_TRUE(redirected.ok) << redirected.error;
    EXPECT_EQ(redirected.body, r.body);

    // An answer with an error status is a failure, but the status is kept beside the error text.
    HttpResponse missing = Fetch(http, server.Url("/missing"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, "HTTP 404");
}

TEST_F(HttpTest, BodyLimitIsSixtyFourKibibytes) {
    LoopbackServer server;
    DesktopHttp http(settings);
    ASSERT_EQ(settings->http.bodyLimit, 65536u);

    // The limit is inclusive: 65536 bytes pass, and the 65537 below are one too many.
    EXPECT_TRUE(Fetch(http, server.Url("/bytes/65536")).ok);
    EXPECT_EQ(Fetch(http, server.Url("/bytes/65536")).body.size(), 65536u);
    // Announced by its length, and only found out while streaming: neither arrives cut.
    for (const char* path : {"/bytes/65537", "/stream/70000"}) {
        HttpResponse r = Fetch(http, server.Url(path));
        EXPECT_FALSE(r.ok) << path;
        EXPECT_TRUE(r.body.empty()) << path;
        EXPECT_EQ(r.error, "body larger than 65536 bytes") << path;
    }
}

TEST_F(HttpTest, SlowServerTimesOut) {
    LoopbackServer server;
    DesktopHttp http(settings);
    auto started = std::chrono::steady_clock::now();
    HttpResponse r = Fetch(http, server.Url("/slow"));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "timed out after 400 ms");
    EXPECT_LT(took, std::chrono::milliseconds(1500));  // well before the server's two seconds
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    LoopbackServer server;
    DesktopHttp http(settings);
    const std::string refused = "refused: only http and https addresses are fetched";
    // The last three have no scheme, a single slash and no host. They get the same refusal as a
    // foreign scheme.
    for (std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                            "127.0.0.1/country", "http:/127.0.0.1/", "http://"}) {
        HttpResponse r = Fetch(http, url);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_EQ(r.error, refused) << url;
    }
    // The refusals came before any connection was made. This must be checked before the redirect
    // below, which does reach the server.
    EXPECT_EQ(server.Requests(), 0);
    // A redirect does not open another scheme either.
    HttpResponse r = Fetch(http, server.Url("/to-file"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, refused);
    EXPECT_TRUE(r.body.empty());
    // Case of the scheme does not matter.
    EXPECT_TRUE(Fetch(http, "HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/country").ok);
}

TEST_F(HttpTest, CountryLookupWithoutAnAddressFailsSoTheGameTakesItsFallback) {
    DesktopHttp http(settings);
    // The address is empty by default and is passed on as it is. The request then fails with an
    // error of its own, not the one for a refused scheme.
    EXPECT_EQ(http.CountryLookupAddress(), "");
    HttpResponse r = Fetch(http, http.CountryLookupAddress());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "no address");
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "no address"));
}

TEST_F(HttpTest, NetworkOffAnswersOnlyCannedAddresses) {
    LoopbackServer server;
    settings->http.networkAllowed = false;
    // Keyed by the full address; the values are success, status, body and an empty error. With the
    // network off, even the local server is out of reach.
    settings->http.canned["https://lookup.test/json"] =
        HttpResponse{true, 200, R"({"countryCode":"JP"})", {}};
    DesktopHttp http(settings);
    EXPECT_EQ(Fetch(http, "https://lookup.test/json").body, R"({"countryCode":"JP"})");
    EXPECT_EQ(Fetch(http, server.Url("/country")).error, "network is off in this run");
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(HttpTest, ShutdownFailsWhatIsInFlightOnceAndLaterRequestsAtOnce) {
    LoopbackServer server;
    DesktopHttp http(settings);
    // Raised above the fixture's 400 ms so that the time limit cannot end the request first; only
    // the shutdown can.
    settings->http.timeoutMs = 5000;
    int calls = 0;
    HttpResponse got;
    http.Get(server.Url("/slow"), [&](const HttpResponse& r) {
        ++calls;
        got = r;
    });
    // Gives the transfer time to start, so that Shutdown has a running one to break off.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto started = std::chrono::steady_clock::now();
    http.Shutdown();
    // The server holds this answer for two seconds, so finishing in under one shows that Shutdown
    // did not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1))
        << "the transfer was not aborted";
    // Shutdown itself ran the callback; there has been no Tick so far.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.error, "shut down");
    http.Tick();
    http.Shutdown();
    EXPECT_EQ(calls, 1);

    int late = 0;
    http.Get(server.Url("/country"), [&](const HttpResponse& r) {
        ++late;
        EXPECT_FALSE(r.ok);
    });
    // Answered inside the call, since after a shutdown a caller can no longer count on a Tick.
    EXPECT_EQ(late, 1);
}

}  // namespace
