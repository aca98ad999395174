/*
 * Builds a small scene with two canvases and compares its text dump with one exact string. Each
 * active element gives one line with its path, screen rectangle, inherited alpha and interactable
 * state, followed by what its components add. A change to the dump's format has to be matched in
 * the expected text.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/UiDump.hpp"

using namespace engine;
using canvas_test::CanvasTest;

TEST_F(CanvasTest, DumpListsActiveElementsInDrawOrder) {
    RectTransform& panel = Element("Panel", root, {0, 0}, {600, 400});
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    group.SetInteractable(false);
    RectTransform& title = Element("Title", &panel, {0, 150}, {400, 60});
    // The newline and the quotes come out escaped, which keeps each element on one line.
    title.GetGameObject().AddComponent<Text>().SetText("Level <b>3</b>\n\"go\"");
    RectTransform& coin = Element("Coin", &panel, {-200, 0}, {64, 64});
    auto& img = coin.GetGameObject().AddComponent<Image>();
    img.SetSprite("coin_icon");
    // Multiplies with the group's 0.5, hence alpha=0.25 in the dump.
    img.SetColor({1, 1, 1, 0.5f});
    Element("Gone", &panel, {0, 0}, {10, 10}).GetGameObject().SetActive(false);
    // A label too narrow for its text, and an image whose sprite name has no picture.
    RectTransform& tight = Element("Tight", &panel, {0, -150}, {40, 60});
    auto& tightText = tight.GetGameObject().AddComponent<Text>();
    tightText.SetText("CONTINUE");
    tightText.SetFontSize(40);
    Element("Blank", &panel, {200, 0}, {64, 64}).GetGameObject().AddComponent<Image>().SetSprite("unknown");
    Picture coinPicture;
    coinPicture.label = "drawn:coin";
    coinPicture.layers.push_back(PictureLayer{});
    E().GetSystem<SpriteLibrary>().RegisterPicture("coin_icon", coinPicture);

    GameObject& popupGo = CreateUiObject(E(), "Popup");
    // This canvas is outside Panel's group, so it keeps alpha=1 and interactable=yes; order 3
    // lists it after the canvas with order 0.
    popupGo.AddComponent<Canvas>().SetSortingOrder(3);
    RectTransform& ok = Element("Ok", &popupGo.GetTransform(), {0, -800}, {200, 100});
    ok.GetGameObject().AddComponent<Image>();
    ok.GetGameObject().AddComponent<Button>();

    // Rectangles are x, y, width and height from the screen's bottom-left. Panel is centred at
    // (540, 960), so it starts at 540 - 300 = 240 and 960 - 200 = 760. A textbox hangs from the
    // top of its rectangle: Title's top is 1140 and two lines of 14 take 28, giving 1112.
    const std::string expected =
        "Canvas rect=(0,0,1080,1920) alpha=1 interactable=yes canvas=overlay:0\n"
        "Canvas/Panel rect=(240,760,600,400) alpha=0.5 interactable=no\n"
        "Canvas/Panel/Title rect=(340,1080,400,60) alpha=0.5 interactable=no text=\"Level "
        "<b>3</b>\\n\\\"go\\\"\" font=14 fits=yes "
        "textbox=(340,1112,50.56,28)\n"
        "Canvas/Panel/Coin rect=(308,928,64,64) alpha=0.25 interactable=no sprite=\"coin_icon\" "
        "picture=\"drawn:coin\"\n"
        "Canvas/Panel/Tight rect=(520,780,40,60) alpha=0.5 interactable=no text=\"CONTINUE\" font=40 "
        "fits=no textbox=(520,800,210.04,40)\n"
        "Canvas/Panel/Blank rect=(708,928,64,64) alpha=0.5 interactable=no sprite=\"unknown\" "
        "picture=none\n"
        "Popup rect=(0,0,1080,1920) alpha=1 interactable=yes canvas=overlay:3\n"
        "Popup/Ok rect=(440,110,200,100) alpha=1 interactable=yes image=flat button\n";
    EXPECT_EQ(DumpUi(E()), expected);
}
