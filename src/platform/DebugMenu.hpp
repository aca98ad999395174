#pragma once
// The developer menu's pages: a registry of named pages, each a list of entries (a label whose text
// is refreshed from a function, a button, or a button with a text input), that the developer menu
// lists and runs. Pages are listed by order, then title; registering a title again replaces the page.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DebugEntry {
    enum class Kind { Label, Button, Input };
    Kind kind = Kind::Button;
    std::string title;                                  // buttons and inputs; how Run finds them
    std::function<std::string()> text;                  // labels: asked each time the page is listed
    std::function<void()> action;                       // buttons
    std::string defaultInput;                           // inputs: what the text field starts with
    std::function<void(std::string_view)> inputAction;  // inputs: gets the entered text

    static DebugEntry Label(std::function<std::string()> text);
    static DebugEntry Button(std::string title, std::function<void()> action);
    static DebugEntry Input(std::string title, std::string defaultInput,
                            std::function<void(std::string_view)> action);
};

struct DebugPage {
    std::string title;
    int order = 0;
    std::vector<DebugEntry> entries;
};

// One entry as the menu shows it: a label's current text, or a button's title.
struct DebugEntryView {
    DebugEntry::Kind kind = DebugEntry::Kind::Button;
    std::string text;
    std::string defaultInput;
};

class DebugMenu {
public:
    void Register(DebugPage page);
    void Remove(std::string_view title);
    std::vector<std::string> Titles() const;
    // Empty (and logged) for an unknown page.
    std::vector<DebugEntryView> Entries(std::string_view page) const;
    // Runs the first button or input of that title; an input entry gets `input`. False (and logged)
    // when there is no such page or entry; an action that throws is logged and counts as run.
    bool Run(std::string_view page, std::string_view entry, std::string_view input = {});
    // "Page/Entry" or "Page/Entry=input", as a scripted run or the command line gives it.
    bool RunCommand(std::string_view command);
    // Splits such a command; false (and logged) when it has no page.
    static bool ParseCommand(std::string_view command, std::string& page, std::string& entry, std::string& input);

private:
    const DebugPage* Find(std::string_view title) const;
    std::vector<DebugPage> m_Pages;
};

}  // namespace platform
