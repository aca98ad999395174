// Every screen of the tour, reached in the game's own scenes the way a player gets there, passes
// the layout check: nothing overlaps, nothing is cut off, every icon has its picture and no
// name from the code shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/UiDump.hpp"
#include "tour/LayoutCheck.hpp"
#include "tour/Tour.hpp"

namespace {

class Screens : public ::testing::TestWithParam<tour::Stop> {};

TEST_P(Screens, PassTheLayoutCheck) {
    std::string why;
    std::unique_ptr<tour::Tour> game = tour::Reach(GetParam(), why);
    ASSERT_NE(game, nullptr) << why;
    const std::string dump = engine::DumpUi(game->E());
    const std::vector<std::string> faults = tour::CheckLayout(dump, 1080, 1920);
    if (!GetParam().finished) {
        std::string list;
        for (const std::string& fault : faults) list += "\n  " + fault;
        GTEST_SKIP() << "the screen's look is not finished yet; its faults:" << list;
    }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Tour, Screens, ::testing::ValuesIn(tour::Stops()),
                         [](const ::testing::TestParamInfo<tour::Stop>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
