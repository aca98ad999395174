// The layout check itself, on small dumps that each hold one fault a player would see, and on a
// clean one: each fault is found once, and nothing else is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tour/LayoutCheck.hpp"

namespace {

using tour::CheckLayout;

// The child lines in the cases carry no canvas field, so this root supplies the overlay canvas
// they belong to. Its rect is the whole 1080x1920 screen, with y growing upwards.
constexpr const char* kRoot = "UI rect=(0,0,1080,1920) alpha=1 interactable=yes canvas=overlay:0\n";

// Puts the root line before the case's own lines and checks them against the size that root has.
// The two sizes must stay equal, or elements placed near an edge would be judged against the wrong
// screen. Each line passed in ends with its own newline, since nothing is added here.
std::vector<std::string> Check(const std::string& lines) {
    return CheckLayout(std::string(kRoot) + lines, 1080, 1920);
}

TEST(LayoutCheck, ACleanScreenHasNoFaults) {
    // Several lines come close to a fault on purpose. Hidden is a small flat square, but its alpha
    // is 0. Row spans y -300 to -100, off the screen, but its clip starts at y 100, so none of it
    // shows. Label has a negative corner, but its canvas is in world space. Close (500..612,
    // 550..662) lies inside Under (280..800, 500..680), and only the Shade drawn between them
    // keeps the two buttons from clashing. Shade is itself a button beneath Close, which must not
    // count as an overlap either.
    const std::string clean =
        "UI/Panel rect=(90,400,900,1100) alpha=1 interactable=yes sprite=\"ui_panel\" picture=\"drawn:panel\"\n"
        "UI/Panel/Title rect=(240,1300,600,80) alpha=1 interactable=yes text=\"SETTINGS\" font=72 fits=yes "
        "textbox=(340,1300,400,72)\n"
        "UI/Panel/Play rect=(280,500,520,180) alpha=1 interactable=yes sprite=\"ui_button_green\" "
        "picture=\"drawn:button green\" button\n"
        "UI/Panel/Play/Label rect=(300,540,480,60) alpha=1 interactable=yes text=\"PLAY\" font=48 fits=yes "
        "textbox=(480,546,120,48)\n"
        "UI/Dim rect=(0,0,1080,1920) alpha=0.6 interactable=yes image=flat\n"
        "UI/Hidden rect=(100,100,80,80) alpha=0 interactable=no image=flat\n"
        "UI/Scroll/Content/Row rect=(90,-300,900,200) alpha=1 interactable=yes clip=(90,100,900,1000) "
        "sprite=\"ui_panel\" picture=\"drawn:panel\"\n"
        "Label rect=(-5,-5,10,10) alpha=1 interactable=yes canvas=world:0 text=\"Bot 3\" font=20 fits=yes "
        "textbox=(-5,-5,10,10)\n"
        // A popup over the screen: what lies under its dimmed backdrop is not compared with it.
        "UI/Under rect=(280,500,520,180) alpha=1 interactable=yes sprite=\"ui_button_green\" "
        "picture=\"drawn:button green\" button\n"
        "Popup/Shade rect=(0,0,1080,1920) alpha=0.6 interactable=yes image=flat button\n"
        "Popup/Close rect=(500,550,112,112) alpha=1 interactable=yes sprite=\"icon_close\" picture=\"icon:close\" "
        "button\n";
    // Comparing with an empty list, rather than asking for emptiness, prints any unexpected fault
    // in the failure message.
    EXPECT_EQ(Check(clean), std::vector<std::string>{});
}

TEST(LayoutCheck, EachFaultAPlayerSeesIsReported) {
    struct Case {
        const char* what;
        // Dump lines placed under the root. They are drawn in the order written, so a later line
        // lies over an earlier one.
        std::string lines;
        // The whole sentence, with paths and any quoted text or box, so a change to the wording of
        // a fault must be made here too.
        const char* expected;
    };
    // The numbers make each fault plain. The text boxes of A and B share 250x30 units, x 150 to
    // 400 and y 110 to 140. Play starts at y 500 while Boost reaches 540. Nice ends at 700 + 520 =
    // 1220, past 1080, and is reported by its text box, not its 600x80 rectangle. Leader ends at
    // 1880 + 80 = 1960, past 1920.
    const Case cases[] = {
        {"two texts over each other",
         "UI/A rect=(100,100,400,60) alpha=1 interactable=yes text=\"BOT ONE\" font=40 fits=yes "
         "textbox=(100,100,300,40)\n"
         "UI/B rect=(150,110,400,60) alpha=1 interactable=yes text=\"BOT TWO\" font=40 fits=yes "
         "textbox=(150,110,300,40)\n",
         "texts overlap: UI/A \"BOT ONE\" and UI/B \"BOT TWO\""},
        {"two buttons over each other",
         "UI/Play rect=(280,500,520,180) alpha=1 interactable=yes sprite=\"ui_button_green\" "
         "picture=\"drawn:button green\" button\n"
         "UI/Boost rect=(330,400,420,140) alpha=1 interactable=yes sprite=\"ui_button_orange\" "
         "picture=\"drawn:button orange\" button\n",
         "buttons overlap: UI/Play and UI/Boost"},
        {"a text under someone else's button",
         "UI/You rect=(20,1700,200,60) alpha=1 interactable=yes text=\"YOU\" font=40 fits=yes "
         "textbox=(60,1700,80,40)\n"
         "UI/Back rect=(20,1660,160,160) alpha=1 interactable=yes sprite=\"icon_back\" picture=\"icon:back\" "
         "button\n",
         "text under a button it is not part of: UI/You \"YOU\" and UI/Back"},
        {"a text longer than its rectangle",
         "UI/Button/Label rect=(300,540,200,60) alpha=1 interactable=yes text=\"CONTINUE\" font=48 fits=no "
         "textbox=(300,540,200,48)\n",
         "text does not fit its rectangle: UI/Button/Label \"CONTINUE\""},
        {"a text off the right edge",
         "UI/Nice rect=(700,900,600,80) alpha=1 interactable=yes text=\"NICE LANDING\" font=72 fits=yes "
         "textbox=(700,900,520,72)\n",
         "off the screen: UI/Nice (700,900 520x72)"},
        {"a marker cut at the top",
         "UI/Leader rect=(500,1880,80,80) alpha=1 interactable=yes sprite=\"icon_crown\" picture=\"emoji:crown\"\n",
         "off the screen: UI/Leader (500,1880 80x80)"},
        {"a class name",
         "UI/Title rect=(300,900,480,80) alpha=1 interactable=yes text=\"CupScreen\" font=64 fits=yes "
         "textbox=(300,900,300,64)\n",
         "a name from the code as text: UI/Title \"CupScreen\""},
        {"a sprite with no picture",
         "UI/Coin rect=(100,1700,90,90) alpha=1 interactable=yes sprite=\"icon_Coin\" picture=none\n",
         "no picture for sprite \"icon_Coin\": UI/Coin"},
        {"a flat square for an icon",
         "UI/Tab/Icon rect=(29,25,50,50) alpha=1 interactable=yes image=flat\n",
         "a flat square where a picture belongs: UI/Tab/Icon (29,25 50x50)"},
    };
    // A list of exactly one sentence is expected, so a second fault raised by the same lines fails
    // the case as well as a missing one.
    for (const Case& c : cases) EXPECT_EQ(Check(c.lines), std::vector<std::string>{c.expected}) << c.what;
}

TEST(LayoutCheck, CodeNamesAreToldFromWords) {
    // These include a run of capitals before a word (IAPShopScreen) and a name wrapped in
    // rich-text tags, which must not hide it.
    for (const char* code : {"RubberDuck", "MainMenu", "IAPShopScreen", "icon_Coins", "menu.play", "<b>PowerUps</b>"})
        EXPECT_TRUE(tour::LooksLikeCode(code)) << code;
    // Near misses: one capitalised word, digits beside letters, and dots inside numbers, which
    // must not read as a dotted key.
    for (const char* words : {"PLAY", "Player", "x2", "3rd", "LOSE 30", "Splash Cup", "v0.1.0 (100)", "Rubber Duck",
                              "+", "1.5x", "OK"})
        EXPECT_FALSE(tour::LooksLikeCode(words)) << words;
}

}  // namespace
