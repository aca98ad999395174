#pragma once
// HTTP GET for the game's small web lookups (the player's country): http and https only, a time
// limit and a body size limit, answered on the main thread.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Service.hpp"
#include "platform/WebAddress.hpp"

namespace platform {

struct HttpResponse {
    bool ok = false;  // a 2xx answer whose body arrived whole
    long status = 0;  // the HTTP status, 0 when no answer came
    std::string body;
    std::string error;  // why it failed; empty when ok
};

using HttpDone = std::function<void(const HttpResponse&)>;

void to_json(nlohmann::ordered_json& j, const HttpResponse& r);

class IHttp : public Service {
public:
#define PLATFORM_CALL(R, N, P, A) virtual R N P = 0;
#include "platform/Http.inc"
#undef PLATFORM_CALL
};

}  // namespace platform
