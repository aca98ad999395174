#pragma once
// Routes pointers to canvas elements: down, up, click, enter, exit, the start of a possible
// drag, begin drag, drag, end drag and drop, plus the selected object (select / deselect).
//
// Hit test: a raycast through the rectangles of graphics that are raycast targets, topmost
// first in draw order (see Canvas), skipping elements outside a RectMask above them and
// elements under a canvas group that does not block raycasts. A group that is not
// interactable still takes the hit; the controls under it ignore it (Selectable).
//
// Routing: a press goes to the nearest down handler from the
// hit object up (else the nearest click handler), and the nearest drag handler is remembered.
// A release clicks when it lands on the same click handler that took the press and no drag
// took the click away. Once the pointer moves more than the drag threshold (10 px unless set)
// from where it was pressed, the drag handler gets begin drag and the drags; if that is not the
// object that took the press, the press is released without a click. So a button inside a
// scroll view clicks on a tap and scrolls the view on a drag. Enter and exit go to every object
// from the hit up to the first one shared with the previous hit.
//
// Input: every frame (frame step 4, before tweens) the system reads engine Input's touches
// (one pointer per finger) and, once the mouse has been used, the mouse (pointer -1, with
// hover). The injection calls (Press, Move, Release, Click, ClickObject) act at once, inside
// the call, on pointers of their own, for tests and scripted play.
#include <map>
#include <string_view>
#include <vector>

#include "engine/canvas/PointerEventData.hpp"
#include "engine/core/EngineSystem.hpp"

namespace engine {

class Engine;
class GameObject;

class EventSystem : public EngineSystem {
public:
    static constexpr int MousePointerId = -1;

    explicit EventSystem(Engine& engine) : m_Engine(engine) {}

    int PixelDragThreshold() const { return m_DragThreshold; }
    void SetPixelDragThreshold(int px) { m_DragThreshold = px < 0 ? 0 : px; }
    // Whether the frame's Input is read (on by default).
    bool ReadsInput() const { return m_ReadsInput; }
    void SetReadsInput(bool on) { m_ReadsInput = on; }

    // Every element under the screen point that takes hits, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen);
    // The topmost one, or an invalid result.
    RaycastResult Raycast(Vec2 screen);
    // Whether any pointer (or this one) is over a canvas element.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    GameObject* CurrentSelected() const { return m_Selected.Get(); }
    void SetSelectedGameObject(GameObject* obj);

    // ---- injection: screen points in pixels from the bottom-left corner ----
    // Press returns the object that took the press (or null).
    GameObject* Press(Vec2 screen, int pointer = 0);
    void Move(Vec2 screen, int pointer = 0);
    void Release(Vec2 screen, int pointer = 0);
    // Press and release at one point.
    void Click(Vec2 screen, int pointer = 0);
    // Press, move there in `steps` even steps, release.
    void Drag(Vec2 from, Vec2 to, int steps = 5, int pointer = 0);
    // Tap the centre of the object found by name or path ("Canvas/Panel/Play"), if a tap there
    // reaches it (or something inside it); otherwise log why and do nothing.
    bool ClickObject(std::string_view path);
    // State of an injected pointer, or null when it is not down.
    const PointerEventData* InjectedPointer(int pointer = 0) const;

    void Tick(float dt, float unscaledDt) override;
    int Order() const override { return -100; }

private:
    // Each hit at the point, topmost first, until `visit` returns false.
    template <class Visit>
    void VisitHits(Vec2 screen, Visit&& visit);
    static constexpr int kInjectedBase = 1 << 20;

    PointerEventData& Data(int key);
    void Refresh(PointerEventData& e, Vec2 position);
    void ProcessPress(PointerEventData& e);
    void ProcessRelease(PointerEventData& e, bool exitAfter);
    void ProcessMoveAndDrag(PointerEventData& e);
    void HandlePointerExitAndEnter(PointerEventData& e, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* currentOver);
    void ReadInput();

    Engine& m_Engine;
    int m_DragThreshold = 10;
    bool m_ReadsInput = true;
    bool m_MouseSeen = false;
    Vec2 m_LastMouse{0, 0};
    bool m_MouseDown = false;
    std::map<int, PointerEventData> m_Pointers;
    // The entries of fingers lifted, kept for the next fingers down: the player taps and steers
    // all race long.
    std::vector<std::map<int, PointerEventData>::node_type> m_SparePointers;
    void Forget(int key);
    std::vector<Ref<GameObject>> m_Exiting;  // what a pointer leaves all at once, while it is told
    Ref<GameObject> m_Selected;
};

}  // namespace engine
