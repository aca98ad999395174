#pragma once
// The screen tour: every screen and tab of the game, reached the way a player reaches it (the
// game's own scenes from start-up, taps on its buttons, races played by the scripted runner),
// one stop per screen. The layout check runs over each stop's UI dump headless
// (ScreensTest.cpp); scripts/screens draws each stop in the window and writes docs/screens/.
//
// Adding a screen: one row in the table of Stops() (Tour.cpp) with its name, the saved race
// number to start from and how to get there.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace tour {

// A fresh game: a data folder of its own, the saved race number it starts at, the game's scenes
// loaded from the repository's assets, the screen of a 1080 x 1920 phone.
class Tour {
public:
    // `served`: items of the served configuration (a JSON object) the game starts with.
    Tour(int raceNum, std::uint32_t seed, const std::string& served = {});
    ~Tour();
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    engine::Engine& E() { return *m_Engine; }

    void Frames(int n);
    // Frames until `done` holds (checked after each), at most `limit`; whether it held.
    bool Until(const std::function<bool()>& done, int limit = 1800);
    // A finger's tap on the object of that name or path, if the tap reaches it.
    bool Tap(std::string_view object);

    // Start-up until the main menu is open, its race ready and the loading curtain gone.
    bool ToMenu();
    // The scripted runner plays from the menu (play tap, steering, answers) until `stop` holds
    // after a frame; false when the race ended first or the frames ran out.
    bool PlayUntil(const std::function<bool()>& stop, long limit = 60 * 60 * 10);

private:
    std::filesystem::path m_Dir;
    std::unique_ptr<engine::Engine> m_Engine;
};

struct Stop {
    std::string name;  // the screenshot's file name, docs/screens/<name>.png
    int raceNum = 0;   // the saved race number the game starts from
    // Seeds to try in turn until `reach` gets there (a race won needs a race that is won).
    std::vector<std::uint32_t> seeds{1};
    std::function<bool(Tour&)> reach;
    // False while the screen's look is still being made: the layout check then lists its faults
    // and skips the stop instead of failing. Set it once the screen passes.
    bool finished = true;
    // Items of the served configuration (a JSON object) for a screen that a served switch opens.
    std::string served = {};
};

// Test output names a stop by its name.
inline void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.name;
}

// Every stop, in the order a player meets them.
const std::vector<Stop>& Stops();

// A game at `stop`, or null when no seed got there (`why` says so).
std::unique_ptr<Tour> Reach(const Stop& stop, std::string& why);

}  // namespace tour
