#pragma once
// The developer menu's "Cheats" page: a status line and one entry per cheat, in the order testers
// know them, each calling the race scene's CheatsManager. Inputs that are not what an entry asks
// for (a number; for cards a name and a number) do nothing and say nothing.
// RunWhenReady hands the page entries named on the command line ("Cheats/Add Coins=50") to the
// developer menu once the race is first ready, so a scripted run can use them as a tester would.
#include <string>
#include <string_view>
#include <vector>

#include "platform/DebugMenu.hpp"

namespace engine {
class Engine;
}

class CheatsMenu {
public:
    static constexpr std::string_view Title = "Cheats";
    std::string GetTitle() const { return std::string(Title); }
    int GetOrderIndex() const { return 0; }
    // The page with its entries, ready to register with the developer menu.
    platform::DebugPage InitScreen() const;
    // Registers the page (again) with the running game's developer menu.
    void SetupScreen() const;

    // The status line as the page shows it.
    static std::string StatusText();
    // The whole text is a whole number (an empty text reads as `empty`); else none.
    static bool ParseAmount(std::string_view text, int empty, int& out);

    static void RunWhenReady(engine::Engine& engine, std::vector<std::string> commands);
};
