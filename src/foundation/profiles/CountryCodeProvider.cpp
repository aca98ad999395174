/*
 * Asks the platform's HTTP service for the country and hands a code to the callback, with
 * DEFAULT_CODE standing in when the request or the parse fails. Get sends the request and its
 * reply handler passes the body to CodeFromBody. The callback runs before Get returns when there
 * is no address to ask, so callers must be ready for that.
 */
#include "foundation/profiles/CountryCodeProvider.hpp"

#include "engine/core/Log.hpp"
#include "engine/data/OutsideJson.hpp"
#include "foundation/profiles/CountryData.hpp"
#include "platform/PlatformSystem.hpp"

namespace Assets::PlayerProfiles {

std::string CountryCodeProvider::CodeFromBody(const std::string& body) {
    if (body.empty()) return DEFAULT_CODE;
    Data::WebCountryData answer;
    // An exception leaving this function would skip the callback in the reply handler, so it is
    // turned into the default code here.
    try {
        const engine::OutsideJson doc = engine::ParseOutsideJson(body);
        if (!doc) {
            engine::Log::Error("Error parsing country code [{}]", doc.Describe());
            return DEFAULT_CODE;
        }
        const nlohmann::json& j = doc.value;
        if (!j.is_object()) {
            engine::Log::Error("Error parsing country code [{}]", "not a JSON object");
            return DEFAULT_CODE;
        }
        if (auto it = j.find("country"); it != j.end() && it->is_string())
            answer.country = it->get<std::string>();
        // A missing or non-text member is not an error: the field keeps the value WebCountryData
        // starts with, and that is returned. A body with "countryCode": "JP" gives "JP".
        if (auto it = j.find("countryCode"); it != j.end() && it->is_string())
            answer.countryCode = it->get<std::string>();
    } catch (const std::exception& ex) {
        engine::Log::Error("Error parsing country code [{}]", std::string(ex.what()).substr(0, 200));
        return DEFAULT_CODE;
    }
    return answer.countryCode;
}

void CountryCodeProvider::Get(std::function<void(const std::string&)> callback) {
    if (!callback) return;
    platform::Platform& p = platform::PlatformSystem::Of(GetEngine());
    // An empty address covers both a missing HTTP service and a service without a lookup address,
    // so p.http can be used unchecked after the test below.
    const std::string url = p.http ? p.http->CountryLookupAddress() : std::string();
    if (url.empty()) {
        callback(DEFAULT_CODE);
        return;
    }
    engine::Ref<CountryCodeProvider> self(this);
    // The handler owns copies of what it needs, as the locals of Get are gone when it runs; it
    // calls CodeFromBody without a provider object.
    p.http->Get(url, [self, url, callback = std::move(callback)](const platform::HttpResponse& r) {
        // The provider may be gone by the time the answer comes; the caller still hears once.
        if (!r.ok) {
            engine::Log::Error("Request error [{}, {}]", url.substr(0, 200), r.error.substr(0, 200));
            callback(DEFAULT_CODE);
            return;
        }
        callback(CodeFromBody(r.body));
    });
}

}  // namespace Assets::PlayerProfiles
