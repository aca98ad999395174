// GCC 12 reports an impossible overlapping copy inside std::string when the entry views below are
// built with optimisation on (a known false report of that compiler); the copies are plain.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "platform/DebugMenu.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"

namespace platform {

// The function is kept and called again at each listing, so whatever it captures must live as long
// as the page is registered.
DebugEntry DebugEntry::Label(std::function<std::string()> text) {
    DebugEntry e;
    e.kind = Kind::Label;
    e.text = std::move(text);
    return e;
}

DebugEntry DebugEntry::Button(std::string title, std::function<void()> action) {
    DebugEntry e;
    e.kind = Kind::Button;
    e.title = std::move(title);
    e.action = std::move(action);
    return e;
}

DebugEntry DebugEntry::Input(std::string title, std::string defaultInput,
                             std::function<void(std::string_view)> action) {
    DebugEntry e;
    e.kind = Kind::Input;
    e.title = std::move(title);
    e.defaultInput = std::move(defaultInput);
    e.inputAction = std::move(action);
    return e;
}

// Removing the old page first keeps titles unique, which Find and Remove rely on. The page is
// taken by value, so its title stays valid while the old page is erased.
void DebugMenu::Register(DebugPage page) {
    Remove(page.title);
    m_Pages.push_back(std::move(page));
    // Pages (1, "B"), (0, "Z") and (1, "A") end up as Z, A, B: the lower order first, then the
    // title.
    std::stable_sort(m_Pages.begin(), m_Pages.end(), [](const DebugPage& a, const DebugPage& b) {
        return a.order != b.order ? a.order < b.order : a.title < b.title;
    });
}

void DebugMenu::Remove(std::string_view title) {
    std::erase_if(m_Pages, [&](const DebugPage& p) { return p.title == title; });
}

std::vector<std::string> DebugMenu::Titles() const {
    std::vector<std::string> out;
    for (const auto& p : m_Pages) out.push_back(p.title);
    return out;
}

// The pointer refers into m_Pages and is good only until the next Register or Remove.
const DebugPage* DebugMenu::Find(std::string_view title) const {
    for (const auto& p : m_Pages)
        if (p.title == title) return &p;
    return nullptr;
}

std::vector<DebugEntryView> DebugMenu::Entries(std::string_view page) const {
    std::vector<DebugEntryView> out;
    const DebugPage* p = Find(page);
    if (!p) {
        engine::Log::Warning("Debug menu has no page \"{}\"", page);
        return out;
    }
    // Label functions run while this loop walks the registered page itself, so they must not
    // register or remove pages. Only Run's actions may do that.
    for (const auto& e : p->entries) {
        // The view's text starts as the title, which is final for buttons and inputs; a label's is
        // replaced below.
        DebugEntryView v{e.kind, e.title, e.defaultInput};
        if (e.kind == DebugEntry::Kind::Label) {
            try {
                v.text = e.text ? e.text() : std::string();
            } catch (const std::exception& ex) {
                // A failing label shows "?" and the remaining entries are still listed. Exceptions
                // not derived from std::exception pass through to the caller.
                v.text = "?";
                engine::Log::Error("Debug menu label on \"{}\" failed: {}", page, ex.what());
            }
        }
        out.push_back(std::move(v));
    }
    return out;
}

bool DebugMenu::Run(std::string_view page, std::string_view entry, std::string_view input) {
    const DebugPage* p = Find(page);
    if (!p) {
        engine::Log::Warning("Debug menu has no page \"{}\"", page);
        return false;
    }
    // Copy the action: it may re-register its own page.
    for (const auto& e : p->entries) {
        // Labels are passed over since they have nothing to run. When two entries share a title,
        // the later one cannot be reached.
        if (e.kind == DebugEntry::Kind::Label || e.title != entry) continue;
        try {
            if (e.kind == DebugEntry::Kind::Button) {
                auto action = e.action;
                if (action) action();
            } else {
                auto action = e.inputAction;
                // The copy keeps the text valid even if the caller's view points into the page
                // that the action replaces.
                std::string text(input);
                if (action) action(text);
            }
        } catch (const std::exception& ex) {
            engine::Log::Error("Debug menu entry \"{}/{}\" failed: {}", page, entry, ex.what());
        }
        // Leave at once: the action may have replaced or removed the page, and advancing the loop
        // would then touch destroyed entries.
        return true;
    }
    engine::Log::Warning("Debug menu page \"{}\" has no entry \"{}\"", page, entry);
    return false;
}

bool DebugMenu::ParseCommand(std::string_view command, std::string& page, std::string& entry,
                             std::string& input) {
    // The first slash ends the page, and the first equals sign after it ends the entry:
    // "Cheats/Coins=1/2=x" gives "Cheats", "Coins" and "1/2=x".
    auto slash = command.find('/');
    if (slash == std::string_view::npos) {
        engine::Log::Warning("Debug menu command \"{}\" is not Page/Entry[=input]", command);
        return false;
    }
    page = std::string(command.substr(0, slash));
    std::string_view rest = command.substr(slash + 1);
    auto eq = rest.find('=');
    // Without an equals sign eq is npos, and substr then takes the whole rest.
    entry = std::string(rest.substr(0, eq));
    input = eq == std::string_view::npos ? std::string() : std::string(rest.substr(eq + 1));
    return true;
}

bool DebugMenu::RunCommand(std::string_view command) {
    std::string page, entry, input;
    if (!ParseCommand(command, page, entry, input)) return false;
    // A command without "=input" hands an input entry an empty text, not its default input.
    return Run(page, entry, input);
}

}  // namespace platform
