#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CanvasFixture.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"

using namespace engine;
using canvas_test::CanvasTest;

namespace {

// Screen point of a world point on a screen-space canvas of the fixture's 1080 x 1920 screen.
Vec2 Screen(Vec2 world) {
    return world + Vec2(540, 960);
}

// Records the pointer events its object receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }

private:
    void Add(const char* what) { log->push_back(Name() + ":" + what); }
};

class EventTest : public CanvasTest {
protected:
    Button& MakeButton(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, int* clicks) {
        RectTransform& rt = Element(name, parent, pos, size);
        rt.GetGameObject().AddComponent<Image>();
        auto& b = rt.GetGameObject().AddComponent<Button>();
        b.onClick.Add([clicks] { ++*clicks; });
        return b;
    }
};

}  // namespace

TEST_F(EventTest, CanvasGroupsDecideWhetherAButtonTakesTheTap) {
    int behind = 0, front = 0;
    MakeButton("Backdrop", root, {0, 0}, {1080, 1920}, &behind);
    RectTransform& panel = Element("Panel", root, {0, 0}, {600, 600});
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    Button& ok = MakeButton("Ok", &panel, {0, 0}, {200, 100}, &front);
    // The label takes the hit; the click goes up to the button.
    RectTransform& label = Element("Label", &ok.GetTransform(), {0, 0}, {150, 50});
    label.GetGameObject().AddComponent<Text>().SetText("OK");

    Events().Click(Screen({0, 0}));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 0);

    // Not blocking raycasts: the tap falls through to what is behind the panel.
    group.SetBlocksRaycasts(false);
    Events().Click(Screen({0, 0}));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 1);

    // Blocking but not interactable: the button takes the hit and ignores it.
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    Events().Click(Screen({0, 0}));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 1);
    EXPECT_FALSE(ok.IsInteractable());

    // A nested group that ignores its parents gets its own say.
    auto& own = ok.GetGameObject().AddComponent<CanvasGroup>();
    own.SetIgnoreParentGroups(true);
    Events().Click(Screen({0, 0}));
    EXPECT_EQ(front, 2);
}

TEST_F(EventTest, HitsFollowDrawOrderAcrossCanvasesAndSiblings) {
    int a = 0, b = 0, top = 0;
    MakeButton("A", root, {0, 0}, {300, 300}, &a);
    Button& later = MakeButton("B", root, {0, 0}, {300, 300}, &b);
    Events().Click(Screen({0, 0}));
    EXPECT_EQ(b, 1);  // the later sibling draws on top

    later.GetTransform().SetAsFirstSibling();
    Events().Click(Screen({0, 0}));
    EXPECT_EQ(a, 1);

    // A canvas created earlier but sorted higher covers this one.
    GameObject& popupGo = CreateUiObject(E(), "Popup");
    auto& popup = popupGo.AddComponent<Canvas>();
    popup.SetSortingOrder(10);
    MakeButton("Close", &popup.GetRectTransform(), {0, 0}, {100, 100}, &top);
    canvas->SetSortingOrder(5);
    Events().Click(Screen({0, 0}));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(Events().RaycastAll(Screen({0, 0})).size(), 3u);  // Close, A, B

    // A disabled canvas hides its tree from hits.
    popup.SetEnabled(false);
    Events().Click(Screen({0, 0}));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(a, 2);
}

TEST_F(EventTest, PressReleaseOrderAndEnterExitReachTheHandlers) {
    std::vector<std::string> log;
    RectTransform& panel = Element("Panel", root, {0, 0}, {600, 600});
    RectTransform& item = Element("Item", &panel, {0, 0}, {200, 200});
    item.GetGameObject().AddComponent<Image>();
    panel.GetGameObject().AddComponent<Recorder>().log = &log;
    item.GetGameObject().AddComponent<Recorder>().log = &log;

    Events().Click(Screen({0, 0}));
    const std::vector<std::string> expected = {"Item:enter", "Panel:enter", "Item:down", "Item:up",
                                               "Item:click", "Item:exit",   "Panel:exit"};
    EXPECT_EQ(log, expected);

    // Press on the item, release away from it: no click.
    log.clear();
    Events().Press(Screen({0, 0}));
    Events().Release(Screen({500, 0}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item:click"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item:up"), 1);
}

TEST_F(EventTest, ADragInsideAScrollViewScrollsItAndCancelsTheClick) {
    RectTransform& view = Element("Scroll", root, {0, 0}, {400, 400});
    view.GetGameObject().AddComponent<Image>();
    view.GetGameObject().AddComponent<RectMask>();
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    RectTransform& content = Element("Content", &view, {0, 0}, {0, 1000}, {0, 1}, {1, 1}, {0.5f, 1});
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    scroll.SetInertia(false);
    int clicks = 0;
    RectTransform& item =
        Element("Item", &content, {0, -100}, {300, 100}, {0.5f, 1}, {0.5f, 1});  // world (0, 100)
    item.GetGameObject().AddComponent<Image>();
    item.GetGameObject().AddComponent<Button>().onClick.Add([&] { ++clicks; });
    std::vector<Vec2> reported;
    scroll.onValueChanged.Add([&](Vec2 p) { reported.push_back(p); });
    Frames(1);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);  // at the top

    // A small wobble is still a tap.
    Events().Press(Screen({0, 100}));
    Events().Move(Screen({0, 106}));
    Events().Release(Screen({0, 106}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(content.AnchoredPosition().y, 0);

    // Beyond the threshold the view takes the drag: it moves from where the drag began.
    Events().Press(Screen({0, 100}));
    Events().Move(Screen({0, 120}));
    EXPECT_FALSE(Events().InjectedPointer()->eligibleForClick);
    EXPECT_TRUE(scroll.IsDragging());
    Events().Move(Screen({0, 200}));
    Events().Release(Screen({0, 200}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 80);
    EXPECT_FALSE(scroll.IsDragging());
    Frames(1);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 1.0f - 80.0f / 600.0f, 1e-5f);

    // Items scrolled out of the mask take no taps: the item is now at world y 180, and the
    // view's top edge is at 200, so tap above the view.
    Events().Click(Screen({0, 230}));
    EXPECT_EQ(clicks, 1);

    // Setting the normalized position moves the content at once.
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 600);
}

TEST_F(EventTest, ScriptsClickObjectsByPathOrHearWhyNot) {
    int ok = 0, hidden = 0;
    RectTransform& panel = Element("Panel", root, {0, 0}, {600, 600});
    MakeButton("Ok", &panel, {0, 0}, {200, 100}, &ok);
    MakeButton("Hidden", &panel, {0, 200}, {100, 100}, &hidden);
    MakeButton("Cover", &panel, {0, 200}, {300, 300}, &ok);

    EXPECT_TRUE(Events().ClickObject("Canvas/Panel/Ok"));
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(Events().ClickObject("Canvas/Panel/Hidden"));
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "\"Cover\" is on top"));
    EXPECT_FALSE(Events().ClickObject("Canvas/Nowhere"));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "Canvas/Nowhere"));
}

TEST_F(EventTest, TouchesFromEngineInputAreRoutedEachFrame) {
    int clicks = 0;
    MakeButton("Play", root, {0, -500}, {300, 120}, &clicks);
    Input& in = E().GetInput();
    in.TouchDown(0, Screen({0, -500}));
    Frames(1);
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    in.TouchUp(0, Screen({0, -500}));
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // Down and up within one frame is a tap too.
    in.TouchDown(1, Screen({10, -500}));
    in.TouchUp(1, Screen({10, -500}));
    Frames(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(Events().IsPointerOverGameObject());
}
