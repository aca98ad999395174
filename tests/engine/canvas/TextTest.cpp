/*
 * Pins down how text is measured, walked glyph by glyph and stripped of its tags, and how a
 * label's preferred size feeds a layout group. The metric tests call static functions on Text
 * without a canvas; the last test lays out a real label. A few widths are fixed figures, and the
 * others are compared with sums of simpler pieces.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.hpp"
#include "engine/canvas/HorizontalLayoutGroup.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/TextMetrics.hpp"

using namespace engine;
using canvas_test::CanvasTest;

// Widths are the game font's advances: proportional, the same at every size, and the same
// for layout and drawing. The pinned figures are DejaVu Sans at size 10.
TEST(TextMetric, CharactersAreAsWideAsTheGameFontDrawsThem) {
    // The figures below belong to one font, so the test stops here when it is not available.
    ASSERT_TRUE(TextMetrics::FontAvailable()) << "install fonts-dejavu-core";
    EXPECT_NEAR(Text::MeasureWidth("PLAY", 10, true), 24.5508f, 1e-3f);
    EXPECT_NEAR(Text::MeasureWidth("iiii", 10, true), 11.1133f, 1e-3f);
    EXPECT_NEAR(Text::MeasureWidth("MMMM", 10, true), 34.5117f, 1e-3f);
    EXPECT_FLOAT_EQ(Text::MeasureWidth("PLAY", 40, true), 4 * Text::MeasureWidth("PLAY", 10, true));
    EXPECT_FLOAT_EQ(Text::MeasureWidth("", 40, true), 0);
}

TEST(TextMetric, TagsTakeNoRoomAndSizeTagsScaleWhatFollows) {
    // Expected widths come from the same function on simpler strings, so the table tests tag
    // handling and leaves absolute widths to the pinned figures. Adding up pieces works only while
    // a glyph's advance does not depend on its neighbours.
    auto w = [](const char* text, float size, bool rich = true) {
        return Text::MeasureWidth(text, size, rich);
    };
    struct Case {
        const char* text;
        float size;
        bool rich;
        float width;
    };
    // Percent sizes count from the size passed in, not the current one: at 40, 50% gives 20 and a
    // later 100% gives 40 again. A signed size is added, so +10 at 10 is 20.
    const Case cases[] = {
        {"<b>Hi</b>", 20, true, w("Hi", 20)},
        {"<color=#FF0000>1st</color>", 10, true, w("1st", 10)},
        {"<size=50%>Lvl<size=100%> 5", 40, true, w("Lvl", 20) + w(" 5", 40)},
        {"<size=30>AB</size>C", 10, true, w("AB", 30) + w("C", 10)},
        {"<size=+10>A</size>", 10, true, w("A", 20)},
        {"a<unknown>b", 10, true, w("a", 10) + w("<unknown>", 10, false) + w("b", 10)},  // not a tag
        {"a<b", 10, true, w("a", 10) + w("<", 10, false) + w("b", 10)},  // unclosed bracket is text
        {"<b>x</b>", 10, false,
         w("<", 10, false) * 2 + w(">", 10, false) * 2 + w("b", 10) + w("x", 10) + w("/", 10, false) +
             w("b", 10)},  // rich text off: tags are text
        {"h\xC3\xA9llo", 10, true,
         w("h", 10) + w("\xC3\xA9", 10) + w("llo", 10)},  // one advance per code point
        {"ab\ncdef", 10, true, w("cdef", 10)},            // the widest line
        {"ab<br>cdef", 10, true, w("cdef", 10)},
        {"<noparse><b></noparse>", 10, true, w("<b>", 10, false)},
    };
    for (const Case& c : cases) EXPECT_NEAR(w(c.text, c.size, c.rich), c.width, 1e-3f) << c.text;
    // A two-byte character is one glyph, not two stray bytes.
    EXPECT_NEAR(w("\xC3\xA9", 10), 6.1523f, 1e-3f);
}

TEST(TextMetric, TheWalkReportsEachGlyphsStyleForDrawing) {
    std::vector<std::pair<std::string, Text::GlyphStyle>> seen;
    int breaks = 0;
    Text::ForEachGlyph(
        "a<color=#FF000080><b>b</b></color><size=50%>c</size><br>d", 20, true,
        [&](std::string_view ch, const Text::GlyphStyle& st) { seen.emplace_back(std::string(ch), st); },
        [&] { ++breaks; });
    // The glyphs are a, b, c and d; the br goes to the second callback instead. This check is
    // fatal because the lines below index up to seen[3].
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(breaks, 1);
    EXPECT_FALSE(seen[0].second.color.has_value());
    ASSERT_TRUE(seen[1].second.color.has_value());
    EXPECT_NEAR(seen[1].second.color->r, 1.0f, 1e-6f);
    // The last two hex digits of the colour are its alpha: 80 is 128 of 255.
    EXPECT_NEAR(seen[1].second.color->a, 128 / 255.0f, 1e-6f);
    EXPECT_TRUE(seen[1].second.bold);
    EXPECT_FALSE(seen[2].second.bold);
    EXPECT_FALSE(seen[2].second.color.has_value()) << "a closed colour tag gives the label's colour back";
    EXPECT_FLOAT_EQ(seen[2].second.size, 10);
    EXPECT_FLOAT_EQ(seen[3].second.size, 20);
}

TEST(TextMetric, TagsStripToWhatTheReaderSees) {
    EXPECT_EQ(Text::StripTags("<size=50%>Lvl<size=100%> 5"), "Lvl 5");
    EXPECT_EQ(Text::StripTags("1<size=50%>st</size><br>row"), "1st\nrow");
    EXPECT_EQ(Text::LineCount("a\nb<br>c", true), 3);
}

TEST_F(CanvasTest, LabelsKeepTheirTextAndSizeLayouts) {
    RectTransform& row = Element("Row", root, {0, 0}, {1000, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // Without forced expansion the label gets its preferred width, not the whole 1000 px of the
    // row.
    group.SetChildForceExpandWidth(false);
    RectTransform& a = Element("A", &row, {0, 0}, {10, 10});
    auto& label = a.GetGameObject().AddComponent<Text>();
    label.SetFontSize(40);
    label.SetText("<size=50%>Lvl<size=100%> 12");
    Canvases().ForceUpdateCanvases();

    EXPECT_EQ(label.GetText(), "<size=50%>Lvl<size=100%> 12");
    const float width = Text::MeasureWidth("Lvl", 20, true) + Text::MeasureWidth(" 12", 40, true);
    EXPECT_FLOAT_EQ(label.PreferredWidth(), width);
    EXPECT_FLOAT_EQ(a.Size().x, width);
    // One line is as tall as the label's font size; the 50% tag does not lower it.
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 40);
}
