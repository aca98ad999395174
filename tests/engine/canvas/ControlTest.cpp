/*
 * Drives toggles, a slider and an input field both by pointer and by direct calls, and checks what
 * their listeners hear. Each test builds its control under the fixture's canvas, records
 * onValueChanged in a list, then compares that list with the expected values in order. Pointer
 * positions are written relative to the canvas centre and go through Screen first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasFixture.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/InputField.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "engine/canvas/ToggleGroup.hpp"

using namespace engine;
using canvas_test::CanvasTest;

namespace {

// Adds half of the 1080 x 1920 screen, so the canvas centre (0, 0) becomes (540, 960). It holds
// only while the fixture keeps that size.
Vec2 Screen(Vec2 world) {
    return world + Vec2(540, 960);
}

}  // namespace

TEST_F(CanvasTest, ToggleGroupTurnsTheOldOneOffBeforeTheNewOneOn) {
    RectTransform& bar = Element("Tabs", root, {0, 0}, {900, 100});
    auto& group = bar.GetGameObject().AddComponent<ToggleGroup>();
    std::vector<std::string> log;
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -300, 0 and 300, so the three tabs fill the 900 wide bar and a tap at x
        // 300 lands on Tab2.
        RectTransform& rt = Element("Tab" + std::to_string(i), &bar, {-300.0f + 300.0f * i, 0}, {300, 100});
        rt.GetGameObject().AddComponent<Image>();
        auto& t = rt.GetGameObject().AddComponent<Toggle>();
        t.SetIsOnWithoutNotify(i == 0);
        t.SetGroup(&group);
        t.onValueChanged.Add(
            [&log, i](bool on) { log.push_back("Tab" + std::to_string(i) + (on ? ":on" : ":off")); });
        tabs.push_back(&t);
    }

    Events().Click(Screen({300, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"Tab0:off", "Tab2:on"}));

    // Tapping the tab that is on changes nothing and says nothing.
    log.clear();
    Events().Click(Screen({300, 0}));
    tabs[2]->SetIsOn(true);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tabs[2]->IsOn());
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{tabs[2]});

    // From code, through the group, in the order the toggles joined.
    tabs[1]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Tab2:off", "Tab1:on"}));

    log.clear();
    // With this set, tapping the lit tab turns it off and may leave the group with none on.
    group.SetAllowSwitchOff(true);
    Events().Click(Screen({0, 0}));
    EXPECT_EQ(log, std::vector<std::string>{"Tab1:off"});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(CanvasTest, SliderClampsRoundsAndReportsOnlyChanges) {
    RectTransform& rt = Element("Volume", root, {0, 0}, {400, 40});
    rt.GetGameObject().AddComponent<Image>();
    RectTransform& area = Element("Fill Area", &rt, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform& fill = Element("Fill", &area, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto& slider = rt.GetGameObject().AddComponent<Slider>();
    slider.SetFillRect(&fill);
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> heard;
    slider.onValueChanged.Add([&](float v) { heard.push_back(v); });

    slider.SetValue(2.5f);  // halves round to even
    // Rounds to 2, the value already held, so nothing is reported.
    slider.SetValue(2.4f);
    slider.SetValue(42);
    EXPECT_EQ(heard, (std::vector<float>{2, 10}));
    EXPECT_EQ(fill.AnchorMax(), Vec2(1, 1));

    // A press jumps to the pressed place; a drag follows without a threshold.
    heard.clear();
    Events().Press(Screen({-100, 0}));
    EXPECT_EQ(slider.Value(), 2.0f);  // a quarter of the way: 2.5 rounds to 2
    EXPECT_EQ(fill.AnchorMax().x, 0.2f);
    // The slider spans -200 to 200, so -96 is 104 / 400 of the way: 2.6 rounds to 3. The release
    // at 100 gives 7.5, which rounds to the even 8, so the release point counts too.
    Events().Move(Screen({-96, 0}));
    Events().Release(Screen({100, 0}));
    EXPECT_EQ(heard, (std::vector<float>{2, 3, 8}));
}

TEST_F(CanvasTest, InputFieldLimitsTextAndEndsTheEditWhenLeft) {
    RectTransform& rt = Element("Name", root, {0, 0}, {400, 80});
    rt.GetGameObject().AddComponent<Image>();
    RectTransform& labelRt = Element("Text", &rt, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto& label = labelRt.GetGameObject().AddComponent<Text>();
    // The label stretches over the whole field. Out of the hit tests, it leaves the tap to the
    // field's own object.
    label.SetRaycastTarget(false);
    auto& field = rt.GetGameObject().AddComponent<InputField>();
    field.SetTextComponent(&label);
    field.SetCharacterLimit(5);
    std::vector<std::string> changed, ended;
    field.onValueChanged.Add([&](const std::string& s) { changed.push_back(s); });
    field.onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    // Seven characters cut to five, which take six bytes because the two escapes form one UTF-8
    // character.
    field.SetText("J\xC3\xBCrgenX");  // the limit counts characters, not bytes
    EXPECT_EQ(field.GetText(), "J\xC3\xBCrge");
    EXPECT_EQ(label.GetText(), field.GetText());

    field.AppendText("z");  // not focused: ignored
    Events().Click(Screen({0, 0}));
    EXPECT_TRUE(field.IsFocused());
    field.Backspace();
    // Backspace left four characters, so the n fits as the fifth and the exclamation mark is
    // dropped.
    field.AppendText("n!");
    EXPECT_EQ(field.GetText(), "J\xC3\xBCrgn");
    EXPECT_TRUE(ended.empty());

    // A tap elsewhere takes the focus away and ends the edit once.
    Events().Click(Screen({0, 700}));
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"J\xC3\xBCrgn"});
    // SetText, Backspace and the focused AppendText count one each; the ignored z and the end of
    // the edit add none.
    EXPECT_EQ(changed.size(), 3u);
}
