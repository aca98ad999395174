/*
 * Finds layout faults in a text dump of the interface, one element to a line, and returns them as
 * sentences. ParseDump turns the lines into records, and CheckLayout works out which of them the
 * player can see. Each visible element is first checked alone, then against every other visible
 * one for overlaps. The order of the lines counts as the drawing order, so a later full-screen
 * element hides the earlier ones.
 */
#include "tour/LayoutCheck.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace tour {

namespace {

// Reads a quoted value starting at `at` (the opening quote), undoing the dump's escapes.
std::string Unquote(std::string_view line, std::size_t& at) {
    // Leaves `at` just past the closing quote. If that quote is missing, `at` ends one beyond the
    // line's size, so callers must test it with < and not with ==.
    std::string out;
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        // A backslash at the very end of the line has nothing to escape and is kept as it is. Any
        // character other than n, t and r stands for itself, which covers the escaped quote and
        // backslash.
        if (line[at] == '\\' && at + 1 < line.size()) {
            const char c = line[++at];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            out += line[at];
        }
    }
    ++at;  // the closing quote
    return out;
}

// The copy gives sscanf the terminated string it needs. "(10,20,300,40)" gives x 10, y 20, w 300,
// h 40; numbers that cannot be read leave their fields as they were.
Box ParseBox(std::string_view v) {
    Box b;
    std::string s(v);
    std::sscanf(s.c_str(), "(%f,%f,%f,%f)", &b.x, &b.y, &b.w, &b.h);
    return b;
}

// Boxes that only touch do not intersect: spans 0 to 10 and 10 to 20 give x0 = x1 = 10, hence
// none.
std::optional<Box> Intersect(const Box& a, const Box& b) {
    const float x0 = std::max(a.x, b.x), x1 = std::min(a.x1(), b.x1());
    const float y0 = std::max(a.y, b.y), y1 = std::min(a.y1(), b.y1());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Box{x0, y0, x1 - x0, y1 - y0};
}

// The shared area must exceed the slack both ways: with a slack of 4, a strip of 50 by 3 does not
// count.
bool Overlap(const Box& a, const Box& b, float slack) {
    const auto i = Intersect(a, b);
    return i && i->w > slack && i->h > slack;
}

// The slash test keeps siblings with a common prefix apart: "A/Bar" is not inside "A/B", but
// "A/B/C" is. A path is not inside itself.
bool Inside(std::string_view path, std::string_view parent) {
    return path.size() > parent.size() && path.substr(0, parent.size()) == parent && path[parent.size()] == '/';
}

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// The text as read: rich-text tags (<...>) left out.
std::string Visible(std::string_view text) {
    // A '<' that is never closed hides the rest of the text, and a stray '>' is dropped.
    std::string out;
    bool tag = false;
    for (char c : text) {
        if (c == '<') tag = true;
        else if (c == '>') tag = false;
        else if (!tag) out += c;
    }
    return Trim(out);
}

std::string Describe(const Box& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", b.x, b.y, b.w, b.h);
    return buf;
}

}  // namespace

// Only a single word of letters, digits, underscores and dots can match, and it also needs one
// telltale: a capital after a small letter ("startButton"), an inner underscore or an inner dot.
// "PLAY" and "Go!" pass as ordinary text.
bool LooksLikeCode(std::string_view raw) {
    const std::string text = Visible(raw);
    if (text.empty() || text.find(' ') != std::string::npos) return false;
    bool hump = false, underscore = false, dotted = false, letters = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') letters = false;
        if (c == '_' && i > 0 && i + 1 < text.size()) underscore = true;
        // The dot needs a small letter before it and a letter after it, so "menu.title" counts
        // while "3.5" and a full stop at the end do not.
        if (c == '.' && i > 0 && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1])) &&
            std::islower(static_cast<unsigned char>(text[i - 1])))
            dotted = true;
        if (i > 0 && std::islower(static_cast<unsigned char>(text[i - 1])) &&
            std::isupper(static_cast<unsigned char>(c)))
            hump = true;
    }
    return letters && (hump || underscore || dotted);
}

std::vector<DumpedElement> ParseDump(std::string_view dump) {
    std::vector<DumpedElement> out;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t end = dump.find('\n', start);
        if (end == std::string_view::npos) end = dump.size();
        const std::string_view line = dump.substr(start, end - start);
        start = end + 1;
        // The path is everything before this marker, so it may itself contain spaces. Lines
        // without a rectangle are skipped.
        const std::size_t fields = line.find(" rect=(");
        if (fields == std::string_view::npos) continue;
        DumpedElement e;
        e.path = std::string(line.substr(0, fields));
        std::size_t at = fields + 1;
        while (at < line.size()) {
            std::size_t eq = at;
            while (eq < line.size() && line[eq] != '=' && line[eq] != ' ') ++eq;
            const std::string_view key = line.substr(at, eq - at);
            std::string value;
            // A key with no '=' is a bare flag and keeps an empty value.
            if (eq < line.size() && line[eq] == '=') {
                at = eq + 1;
                if (at < line.size() && line[at] == '"') {
                    value = Unquote(line, at);
                } else {
                    std::size_t stop = line.find(' ', at);
                    if (stop == std::string_view::npos) stop = line.size();
                    value = std::string(line.substr(at, stop - at));
                    at = stop;
                }
            } else {
                at = eq;
            }
            // Unknown keys are ignored, and keys absent from the line leave the record's defaults.
            // For the canvas only the part before a colon is kept, or the whole value if it has
            // none.
            if (key == "rect") e.rect = ParseBox(value);
            else if (key == "alpha") e.alpha = std::strtof(value.c_str(), nullptr);
            else if (key == "interactable") e.interactable = value == "yes";
            else if (key == "canvas") e.canvas = value.substr(0, value.find(':'));
            else if (key == "clip") e.clip = ParseBox(value);
            else if (key == "sprite") e.sprite = value;
            else if (key == "picture") e.picture = value;
            else if (key == "image") e.flat = value == "flat";
            else if (key == "graphic") e.graphic = value;
            else if (key == "text") e.text = value;
            else if (key == "font") e.font = std::atoi(value.c_str());
            else if (key == "fits") e.fits = value == "yes";
            else if (key == "textbox") e.textbox = ParseBox(value);
            else if (key == "button") e.button = true;
            while (at < line.size() && line[at] == ' ') ++at;
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<std::string> CheckLayout(std::string_view dump, float screenWidth, float screenHeight) {
    const std::vector<DumpedElement> all = ParseDump(dump);
    // Each element's root canvas mode: the nearest line at or above it that names one.
    std::map<std::string, std::string, std::less<>> modes;
    for (const DumpedElement& e : all)
        if (!e.canvas.empty()) modes[e.path] = e.canvas;
    auto modeOf = [&](const std::string& path) {
        // Climbs from "A/B/C" to "A/B" to "A" until a mode is found; with none on the way the
        // element counts as overlay.
        for (std::string p = path;;) {
            if (auto it = modes.find(p); it != modes.end()) return it->second;
            const std::size_t slash = p.rfind('/');
            if (slash == std::string::npos) return std::string("overlay");
            p.resize(slash);
        }
    };
    const Box screen{0, 0, screenWidth, screenHeight};

    struct Shown {
        // Points into `all`, which must stay unchanged while these are in use.
        const DumpedElement* e;
        Box area;  // what is seen of it: its box, cut by its clip and the screen
        bool isText;
    };
    // What a full-screen cover drawn over it hides (a popup's dimmed backdrop, a screen's own
    // background, the loading curtain) is out of the player's sight: only what comes after the
    // last such cover is checked.
    std::size_t first = 0;  // the first element after the last cover
    for (std::size_t i = 0; i < all.size(); ++i) {
        const DumpedElement& e = all[i];
        const bool paints = e.flat || !e.sprite.empty() || !e.graphic.empty();
        // A cover must be at least half opaque and reach all four edges to within 1 unit. Later
        // covers overwrite `first`, so the last one wins, and the cover itself is not checked.
        if (paints && e.alpha >= 0.5f && e.rect.x <= 1 && e.rect.y <= 1 && e.rect.x1() >= screenWidth - 1 &&
            e.rect.y1() >= screenHeight - 1 && modeOf(e.path) != "world")
            first = i + 1;
    }
    std::vector<Shown> shown;
    std::vector<std::string> faults;
    for (std::size_t index = first; index < all.size(); ++index) {
        const DumpedElement& e = all[index];
        if (e.alpha < 0.05f || modeOf(e.path) == "world") continue;
        const bool isText = e.text && !Visible(*e.text).empty();
        const bool draws = isText || !e.sprite.empty() || e.flat || !e.graphic.empty();
        if (!draws) continue;
        // Text is judged by the box its letters take up, which can differ from the element's
        // rectangle.
        Box box = isText ? e.textbox : e.rect;
        if (e.clip) {
            const auto cut = Intersect(box, *e.clip);
            if (!cut) continue;
            box = *cut;
        }
        const auto onScreen = Intersect(box, screen);
        if (!onScreen) continue;
        // Tests the box before the screen cuts it, since the cut one could never stick out. On a
        // screen 1080 wide, a box from 1000 to 1100 passes the limit of 1082 and is reported; one
        // wholly outside was already skipped.
        if (box.x < -2 || box.y < -2 || box.x1() > screenWidth + 2 || box.y1() > screenHeight + 2)
            faults.push_back("off the screen: " + e.path + " " + Describe(box));
        if (isText && !e.fits) faults.push_back("text does not fit its rectangle: " + e.path + " \"" + Visible(*e.text) + "\"");
        if (isText && LooksLikeCode(*e.text)) faults.push_back("a name from the code as text: " + e.path + " \"" + Visible(*e.text) + "\"");
        if (!e.sprite.empty() && e.picture == "none")
            faults.push_back("no picture for sprite \"" + e.sprite + "\": " + e.path);
        // Only roughly square shapes count, neither side more than twice the other, over 4 units
        // and up to 30% of the screen's width (324 of 1080). Bars, thin lines and large panels are
        // thus left alone.
        if (e.flat && !isText && e.alpha >= 0.5f && e.rect.w <= screenWidth * 0.3f && e.rect.h <= screenWidth * 0.3f &&
            e.rect.w >= e.rect.h * 0.5f && e.rect.h >= e.rect.w * 0.5f && e.rect.w > 4 && e.rect.h > 4)
            faults.push_back("a flat square where a picture belongs: " + e.path + " " + Describe(e.rect));
        shown.push_back({&e, *onScreen, isText});
    }
    const float slack = screenWidth / 270.0f;  // 4 units of the 1080-wide layout
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            // A parent and what lies within it are meant to overlap, such as a button and its own
            // label.
            if (Inside(a.e->path, b.e->path) || Inside(b.e->path, a.e->path)) continue;
            if (!Overlap(a.area, b.area, slack)) continue;
            // The first case that fits is the only one reported, so a pair adds at most one fault.
            if (a.isText && b.isText)
                faults.push_back("texts overlap: " + a.e->path + " \"" + Visible(*a.e->text) + "\" and " + b.e->path +
                                 " \"" + Visible(*b.e->text) + "\"");
            else if (a.e->button && b.e->button)
                faults.push_back("buttons overlap: " + a.e->path + " and " + b.e->path);
            else if ((a.isText && b.e->button) || (b.isText && a.e->button)) {
                // The pair comes in dump order, so sort out which is the text before naming them.
                const Shown& text = a.isText ? a : b;
                const Shown& button = a.isText ? b : a;
                faults.push_back("text under a button it is not part of: " + text.e->path + " \"" +
                                 Visible(*text.e->text) + "\" and " + button.e->path);
            }
        }
    return faults;
}

}  // namespace tour
