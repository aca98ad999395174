/*
 * Keeps platform calls in the order they were recorded and answers searches by linear scan. Method
 * names are compared exactly and without regard to the service, so equal names on two services
 * count together.
 */
#include "platform/CallJournal.hpp"

#include <algorithm>

namespace platform {

std::string PlatformCall::Text() const {
    std::string out = service + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

void CallJournal::Record(std::string_view service, std::string_view method, std::vector<std::string> args) {
    m_Calls.push_back(PlatformCall{std::string(service), std::string(method), std::move(args)});
}

std::vector<PlatformCall> CallJournal::CallsOf(std::string_view method) const {
    std::vector<PlatformCall> out;
    for (const auto& c : m_Calls)
        if (c.method == method) out.push_back(c);
    return out;
}

std::size_t CallJournal::Count(std::string_view method) const {
    return static_cast<std::size_t>(std::count_if(m_Calls.begin(), m_Calls.end(),
                                                  [&](const PlatformCall& c) { return c.method == method; }));
}

// Scans from the newest call back. The pointer refers into m_Calls, so a later Record, which may
// reallocate the vector, or a Clear leaves it dangling.
const PlatformCall* CallJournal::Last(std::string_view method) const {
    for (auto it = m_Calls.rbegin(); it != m_Calls.rend(); ++it)
        if (it->method == method) return &*it;
    return nullptr;
}

// An empty fragment matches as soon as one call is recorded.
bool CallJournal::Contains(std::string_view fragment) const {
    return std::any_of(m_Calls.begin(), m_Calls.end(),
                       [&](const PlatformCall& c) { return c.Text().find(fragment) != std::string::npos; });
}

}  // namespace platform
