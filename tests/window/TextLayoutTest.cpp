// The order in which a line's characters are drawn, left to right on the screen: Hebrew reads
// right to left, and names and numbers inside it keep their own order.
#include <gtest/gtest.h>

#include <string>

#include "render_gl/TextLayout.hpp"

namespace {

// The line as drawn, from the order the layout gives.
std::u32string Drawn(std::u32string_view line) {
    std::u32string out;
    for (std::size_t i : render_gl::VisualOrder(line)) out += line[i];
    return out;
}

TEST(TextLayoutOrder, RightToLeftRunsAreDrawnBackwardsAndLeftToRightRunsKeepTheirOrder) {
    const struct {
        std::u32string logical, drawn;
    } cases[] = {
        {U"Play now", U"Play now"},                                    // nothing to turn
        {U"\u05D0\u05D1\u05D2", U"\u05D2\u05D1\u05D0"},                // a Hebrew word
        {U"\u05D0\u05D1 \u05D2\u05D3", U"\u05D3\u05D2 \u05D1\u05D0"},  // two words: the last on the left
        // A number inside a Hebrew line keeps its digits in order; the line reads from the right.
        {U"\u05D0 25 \u05D1", U"\u05D1 25 \u05D0"},
        // A Hebrew word inside an English line is turned on its own.
        {U"Go \u05D0\u05D1 now", U"Go \u05D1\u05D0 now"},
        {U"", U""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Drawn(cases[i].logical), cases[i].drawn) << "case " << i;
}

}  // namespace
