#include <gtest/gtest.h>

#include "CanvasFixture.hpp"
#include "engine/canvas/HorizontalLayoutGroup.hpp"
#include "engine/canvas/Text.hpp"

using namespace engine;
using canvas_test::CanvasTest;

TEST(TextMetric, EachVisibleCharacterIsHalfTheCurrentSizeWide) {
    struct Case {
        const char* text;
        float size;
        bool rich;
        float width;
    };
    const Case cases[] = {
        {"PLAY", 40, true, 80},
        {"", 40, true, 0},
        {"<b>Hi</b>", 20, true, 20},
        {"<color=#FF0000>1st</color>", 10, true, 15},
        {"<size=50%>Lvl<size=100%> 5", 40, true, 3 * 10 + 2 * 20},
        {"<size=30>AB</size>C", 10, true, 2 * 15 + 5},
        {"<size=+10>A</size>", 10, true, 10},
        {"a<unknown>b", 10, true, 11 * 5},  // not a tag: shown as written
        {"a<b", 10, true, 3 * 5},           // unclosed bracket is text
        {"<b>x</b>", 10, false, 8 * 5},     // rich text off: tags are text
        {"h\xC3\xA9llo", 10, true, 5 * 5},  // one character per code point
        {"ab\ncdef", 10, true, 4 * 5},      // the widest line
        {"ab<br>cdef", 10, true, 4 * 5},
        {"<noparse><b></noparse>", 10, true, 3 * 5},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Text::MeasureWidth(c.text, c.size, c.rich), c.width) << c.text;
}

TEST(TextMetric, TagsStripToWhatTheReaderSees) {
    EXPECT_EQ(Text::StripTags("<size=50%>Lvl<size=100%> 5"), "Lvl 5");
    EXPECT_EQ(Text::StripTags("1<size=50%>st</size><br>row"), "1st\nrow");
    EXPECT_EQ(Text::LineCount("a\nb<br>c", true), 3);
}

TEST_F(CanvasTest, LabelsKeepTheirTextAndSizeLayouts) {
    RectTransform& row = Element("Row", root, {0, 0}, {1000, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    RectTransform& a = Element("A", &row, {0, 0}, {10, 10});
    auto& label = a.GetGameObject().AddComponent<Text>();
    label.SetFontSize(40);
    label.SetText("<size=50%>Lvl<size=100%> 12");
    Canvases().ForceUpdateCanvases();

    EXPECT_EQ(label.GetText(), "<size=50%>Lvl<size=100%> 12");
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 30 + 60);
    EXPECT_FLOAT_EQ(a.Size().x, 90);
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 40);
}
