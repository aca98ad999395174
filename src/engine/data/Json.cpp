#include "engine/data/Json.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/data/OutsideJson.hpp"

namespace engine::json_detail {

namespace {

std::string Render(const Path& path) {
    std::string out;
    // Walk to the root first: the chain runs leaf to root.
    std::vector<const Path*> chain;
    for (const Path* p = &path; p; p = p->parent) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path& p = **it;
        if (!p.parent) continue;  // the root has no name of its own
        if (!p.member.empty()) {
            if (!out.empty()) out += '.';
            out += p.member;
        } else {
            out += '[' + std::to_string(p.index) + ']';
        }
    }
    return out.empty() ? std::string("(root)") : out;
}

const Path& RootOf(const Path& path) {
    const Path* p = &path;
    while (p->parent) p = p->parent;
    return *p;
}

std::string_view SourceOf(const Path& path) {
    return RootOf(path).source;
}

// Counts the problem on the root's report; true when it should not be logged.
bool Recorded(const Path& path, const std::string& what) {
    ReadReport* report = RootOf(path).report;
    if (!report) return false;
    if (report->problems++ == 0) report->first = what;
    return report->quiet;
}

std::string Where(const Path& path) {
    std::string_view source = SourceOf(path);
    std::string out = "JSON member '" + Render(path) + "'";
    if (!source.empty()) out += " in " + std::string(source);
    return out;
}

}  // namespace

void WarnWrongType(const Path& path, std::string_view expected, const nlohmann::json& found) {
    if (Recorded(path, fmt::format("{} has the wrong type: expected {}, found {} {}", Render(path), expected,
                                   found.type_name(), JsonExcerpt(found))))
        return;
    Log::Warning("{} has the wrong type: expected {}, found {} {}; keeping its value", Where(path), expected,
                 found.type_name(), JsonExcerpt(found));
}

void WarnOutOfRange(const Path& path, const nlohmann::json& found) {
    if (Recorded(path, fmt::format("{} is out of range: {}", Render(path), JsonExcerpt(found)))) return;
    Log::Warning("{} is out of range: {}; keeping its value", Where(path), JsonExcerpt(found));
}

double FloatForOutput(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);  // written as null: JSON has no such numbers
    char text[64];
    auto readsBack = [&](const char* end, double& out) {
        return std::from_chars(text, end, out).ec == std::errc() && static_cast<float>(out) == v;
    };
    double out = 0;
    if (readsBack(std::to_chars(text, text + sizeof text, v).ptr, out)) return out;
    // Very rarely the shortest text, read as a double, sits on a tie between two floats and rounds
    // to the other one. Take the shortest fixed number of digits that survives both roundings.
    for (int digits = 6; digits <= 9; ++digits)
        if (readsBack(std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits).ptr,
                      out))
            return out;
    return static_cast<double>(v);
}

bool ParseDocument(std::string_view text, std::string_view source, nlohmann::json& out) {
    OutsideJson parsed = ParseOutsideJson(text);
    if (!parsed) {
        if (source.empty())
            Log::Error("Malformed JSON: {}", parsed.Describe());
        else
            Log::Error("Malformed JSON in {}: {}", source, parsed.Describe());
        return false;
    }
    out = std::move(parsed.value);
    return true;
}

}  // namespace engine::json_detail
