#pragma once
// What the recording doubles saw: every call the game made on a platform service, in order, with its
// arguments described as text ("GameServices.ShowRewardedVideo(\"revive\", fn)"). Tests of game code
// assert on it instead of on the desktop implementation behind the double.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PlatformCall {
    std::string service;  // "GameServices", "Vibrator", ...
    std::string method;   // the call's name in the service list
    std::vector<std::string> args;
    // "Service.Method(arg, arg)"
    std::string Text() const;
};

class CallJournal {
public:
    void Record(std::string_view service, std::string_view method, std::vector<std::string> args);
    const std::vector<PlatformCall>& Calls() const { return m_Calls; }
    // Calls of one method (any service), in order.
    std::vector<PlatformCall> CallsOf(std::string_view method) const;
    std::size_t Count(std::string_view method) const;
    // The last call of a method, or null.
    const PlatformCall* Last(std::string_view method) const;
    // Whether some call's Text() contains the fragment.
    bool Contains(std::string_view fragment) const;
    void Clear() { m_Calls.clear(); }

private:
    std::vector<PlatformCall> m_Calls;
};

}  // namespace platform
