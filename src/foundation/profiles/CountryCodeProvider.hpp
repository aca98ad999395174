#pragma once
// The country of the device, asked once per call from a web lookup through the platform's HTTP
// client. The lookup's address is a setting (PlatformSettings::http.countryLookupUrl); empty, no
// request is made and the answer is DEFAULT_CODE. The request never blocks a frame: the answer
// comes on a later frame, and a failed, slow (the client's time limit) or unreadable answer is
// logged and gives DEFAULT_CODE. The callback runs exactly once per Get, on the main thread.
#include <functional>
#include <string>

#include "foundation/base/SingletonMB.hpp"

namespace Assets::PlayerProfiles {

class CountryCodeProvider : public SingletonMB<CountryCodeProvider> {
public:
    static constexpr const char* DEFAULT_CODE = "US";

    void Get(std::function<void(const std::string&)> callback);

    // The code an answer body gives: its countryCode, DEFAULT_CODE for an empty body or one that
    // is not a JSON object (logged), and whatever countryCode holds otherwise (empty when absent).
    static std::string CodeFromBody(const std::string& body);
};

}  // namespace Assets::PlayerProfiles
