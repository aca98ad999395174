/*
 * Turns touches, the mouse and injected pointers into enter, exit, down, up, click, drag, drop and
 * selection calls on canvas components. Each pointer has one entry in a shared map, which the
 * mouse keeps between presses and a touch or injected pointer loses on release. An entry is first
 * refreshed, which hit-tests its new position against the draw order, and then passed to the
 * press, move or release step, which reads that hit. Handlers run inside these steps and may
 * destroy objects or change the selection, so targets are often fetched again after a call.
 */
#include "engine/canvas/EventSystem.hpp"

#include <algorithm>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/EventHandlers.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

// In seconds of unscaled time; a gap of exactly this length already starts a new click count.
constexpr float kDoubleClickTime = 0.3f;

// Walks from the element itself to the top of its hierarchy; the point must lie inside the
// rectangle of every enabled mask on the way. Plain transforms are passed over without ending the
// walk.
bool InsideMasks(const RectTransform& rt, Vec2 screen) {
    for (const Transform* t = &rt; t; t = t->Parent()) {
        auto* masked = dynamic_cast<const RectTransform*>(t);
        if (!masked) continue;
        for (RectMask* m : masked->GetGameObject().GetComponents<RectMask>())
            if (m->IsEnabled() && !masked->ContainsScreenPoint(screen)) return false;
    }
    return true;
}

// The nearest object that is an ancestor of both, where an object counts as its own ancestor. For
// Panel/Button/Label and Panel/Icon it is Panel. Null when either is null or they share no
// ancestor, which makes the caller's walks run up to the top.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = &a->GetTransform(); ta; ta = ta->Parent())
        for (Transform* tb = &b->GetTransform(); tb; tb = tb->Parent())
            if (ta == tb) return &ta->GetGameObject();
    return nullptr;
}

}  // namespace

// ---- hits ------------------------------------------------------------------------------------

template <class Visit>
void EventSystem::VisitHits(Vec2 screen, Visit&& visit) {
    CanvasSystem& canvases = m_Engine.GetSystem<CanvasSystem>();
    const std::vector<CanvasSystem::DrawItem>& items = canvases.DrawOrder();
    // The list is in drawing order, so walking it backwards visits the topmost element first.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const CanvasSystem::DrawItem& item = items[static_cast<std::size_t>(i)];
        Graphic* g = item.graphic;
        if (!g || !g->IsActiveAndEnabled() || !g->RaycastTarget()) continue;
        const RectTransform& rt = *item.rect;
        // The element's own rectangle is tested before the masks and groups, so elements away from
        // the point cost no walk up the hierarchy.
        if (!rt.ContainsScreenPoint(screen, g->RaycastPadding())) continue;
        if (!InsideMasks(rt, screen)) continue;
        if (!CanvasGroup::AllowsRaycasts(rt.GetGameObject())) continue;
        RaycastResult r;
        r.gameObject = &rt.GetGameObject();
        r.graphic = g;
        r.canvas = item.canvas;
        r.drawIndex = i;
        r.screenPosition = screen;
        Vec2 local;
        // When the point cannot be mapped onto the rectangle, the hit still counts and its world
        // position keeps its default.
        if (rt.ScreenPointToLocalPoint(screen, local)) r.worldPosition = rt.TransformPoint(Vec3(local, 0));
        if (!visit(static_cast<const RaycastResult&>(r))) return;
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> hits;
    VisitHits(screen, [&](const RaycastResult& r) {
        hits.push_back(r);
        return true;
    });
    return hits;
}

// The first hit alone, found without gathering the others: every frame a finger is down asks.
RaycastResult EventSystem::Raycast(Vec2 screen) {
    RaycastResult first;
    VisitHits(screen, [&](const RaycastResult& r) {
        first = r;
        return false;
    });
    return first;
}

bool EventSystem::IsPointerOverGameObject() const {
    return std::any_of(m_Pointers.begin(), m_Pointers.end(),
                       [](const auto& p) { return !p.second.pointerEnter.IsEmpty(); });
}

// A pointer without an entry, such as a finger already lifted, counts as over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = m_Pointers.find(pointerId);
    return it != m_Pointers.end() && !it->second.pointerEnter.IsEmpty();
}

// ---- selection -------------------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    if (m_Selected.Get() == obj) return;
    BaseEventData e;
    GameObject* old = m_Selected.Get();
    // Stored before the handlers run, so a handler that asks for the selection already sees the
    // new one.
    m_Selected = obj;
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    // A deselect handler may have selected something else; the select call for this object is then
    // dropped.
    if (m_Selected.Get() == obj)
        ExecuteEvents::Execute<ISelectHandler>(obj, [&](ISelectHandler& h) { h.OnSelect(e); });
}

// Keeps the selection when the nearest select handler at or above the pressed object is the
// selected one, so pressing a child of it changes nothing. A press on empty space finds no handler
// and clears the selection.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOver) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOver);
    if (selectable != m_Selected.Get()) SetSelectedGameObject(nullptr);
}

// ---- the pointer machinery ---------------------------------------------------------------------

PointerEventData& EventSystem::Data(int key) {
    if (auto it = m_Pointers.find(key); it != m_Pointers.end()) return it->second;
    if (!m_SparePointers.empty()) {
        // A map node set aside by Forget is given the new key and put back, which avoids
        // allocating a new entry.
        auto node = std::move(m_SparePointers.back());
        m_SparePointers.pop_back();
        node.key() = key;
        // A fresh entry, keeping only the room of its hover list.
        PointerEventData& e = node.mapped();
        std::vector<Ref<GameObject>> hovered = std::move(e.hovered);
        hovered.clear();
        e = PointerEventData{};
        e.hovered = std::move(hovered);
        e.pointerId = key;
        return m_Pointers.insert(std::move(node)).position->second;
    }
    auto [it, fresh] = m_Pointers.try_emplace(key);
    if (fresh) it->second.pointerId = key;
    return it->second;
}

// Takes the pointer's entry out of the map. Its old contents stay in the spare node until Data
// resets them; past the limit the node is simply destroyed.
void EventSystem::Forget(int key) {
    auto node = m_Pointers.extract(key);
    if (!node) return;
    // A few are kept: one per finger a player may hold down at once.
    constexpr std::size_t kKeptPointers = 10;
    if (m_SparePointers.size() < kKeptPointers) {
        if (m_SparePointers.capacity() < kKeptPointers) m_SparePointers.reserve(kKeptPointers);
        m_SparePointers.push_back(std::move(node));
    }
}

void EventSystem::Refresh(PointerEventData& e, Vec2 position) {
    // Measured from the last stored position: going from (10, 10) to (13, 14) gives (3, 4).
    // Callers therefore set the position of a new pointer first, or its first delta would be a
    // jump from the default position.
    e.delta = position - e.position;
    e.position = position;
    e.pointerCurrentRaycast = Raycast(position);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& e, GameObject* newEnter) {
    // Leaving everything, or having lost the entered object (it may have been destroyed), gives no
    // start for a walk upwards, so the exits go to the recorded hover list instead.
    if (!newEnter || e.pointerEnter.IsEmpty()) {
        // Taken aside in a kept list (an exit handler may move the pointer's hover list).
        std::vector<Ref<GameObject>> hovered;
        hovered.swap(m_Exiting);
        hovered.assign(e.hovered.begin(), e.hovered.end());
        e.hovered.clear();
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(),
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        hovered.clear();
        // A nested call may have left its own list in the member; the one with more room is kept.
        if (hovered.capacity() >= m_Exiting.capacity()) hovered.swap(m_Exiting);
        if (!newEnter) {
            e.pointerEnter = nullptr;
            return;
        }
    }
    if (e.pointerEnter.Get() == newEnter) return;
    // Ancestors shared by the old and new object get neither exit nor enter. Moving from
    // Panel/Button/Label to Panel/Icon exits Label and Button and enters Icon, while Panel stays
    // hovered.
    GameObject* commonRoot = FindCommonRoot(e.pointerEnter.Get(), newEnter);
    if (GameObject* old = e.pointerEnter.Get()) {
        for (Transform* t = &old->GetTransform(); t; t = t->Parent()) {
            GameObject* go = &t->GetGameObject();
            if (go == commonRoot) break;
            ExecuteEvents::Execute<IPointerExitHandler>(go,
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
            // Also drops references whose objects are gone, so the list does not gather dead
            // entries.
            std::erase_if(e.hovered, [&](const Ref<GameObject>& h) { return h.Get() == go || h.IsEmpty(); });
        }
    }
    // Set before the enter calls, so their handlers see the new object in the event data.
    e.pointerEnter = newEnter;
    for (Transform* t = &newEnter->GetTransform(); t; t = t->Parent()) {
        GameObject* go = &t->GetGameObject();
        if (go == commonRoot) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(go,
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
        e.hovered.emplace_back(go);
    }
}

void EventSystem::ProcessPress(PointerEventData& e) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    e.eligibleForClick = true;
    e.delta = Vec2(0.0f);
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;

    // Comes before the down handlers, so one that selects its own object does not have that
    // selection cleared by the same press.
    DeselectIfSelectionChanged(over);
    if (e.pointerEnter.Get() != over) HandlePointerExitAndEnter(e, over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles clicks but not downs still becomes the pressed object; without this
    // the release would find no match and send no click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const float now = m_Engine.GetTime().UnscaledTime();
    // For an entry that lives on between presses, a second press on the same object 0.2 seconds
    // later counts 2, while one after 0.4 seconds counts 1 again.
    if (pressed && pressed == e.lastPress.Get() && now - e.clickTime < kDoubleClickTime)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;

    e.pointerPress = pressed;
    e.rawPointerPress = over;
    e.lastPress = pressed;
    // Found separately from the pressed object: a press on a button inside a draggable list can
    // record the button as pressed and the list as the drag target.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = e.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::ProcessRelease(PointerEventData& e, bool exitAfter) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the press and the release to lead to the same click handler. When it is sent,
    // no drop is, even if a drag was running.
    if (e.eligibleForClick && e.pointerPress.Get() && e.pointerPress.Get() == clickHandler) {
        ExecuteEvents::Execute<IPointerClickHandler>(e.pointerPress.Get(),
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    } else if (e.pointerDrag.Get() && e.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(e); });
    }
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    // The press is already cleared here, but dragging is still true and the drag target still set
    // while the end handler runs.
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.pointerDrag = nullptr;
    // Touches and injected pointers cease to exist on release, so they leave everything; the mouse
    // stays and hovers whatever is now under it.
    if (exitAfter)
        HandlePointerExitAndEnter(e, nullptr);
    else if (over != e.pointerEnter.Get())
        HandlePointerExitAndEnter(e, over);
}

void EventSystem::ProcessMoveAndDrag(PointerEventData& e) {
    // Hover is brought up to date even when the pointer rests or drags nothing, as the objects
    // under it may have moved.
    HandlePointerExitAndEnter(e, e.pointerCurrentRaycast.gameObject.Get());
    GameObject* drag = e.pointerDrag.Get();
    if (!e.IsPointerMoving() || !drag) return;
    if (!e.dragging) {
        const Vec2 d = e.pressPosition - e.position;
        const float t = static_cast<float>(m_DragThreshold);
        // Compares squares, which needs no root: with a threshold of 10, a move of (6, 8) gives
        // 100 against 100 and starts the drag.
        if (!e.useDragThreshold || d.x * d.x + d.y * d.y >= t * t) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            e.dragging = true;
        }
    }
    if (!e.dragging) return;
    // Once a drag belongs to another object, the pressed one gets its up call and loses its click,
    // so dragging a list by one of its buttons does not click the button.
    if (e.pointerPress.Get() != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Fetched again because the begin and up handlers above may have cleared or destroyed the drag
    // target. The move that begins a drag also delivers its first drag call.
    if (GameObject* still = e.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(e); });
}

// ---- injection -------------------------------------------------------------------------------

GameObject* EventSystem::Press(Vec2 screen, int pointer) {
    const int key = kInjectedBase + pointer;
    // Pressing a pointer that is still held first releases it where it was, so its press ends
    // before the new one starts.
    if (m_Pointers.contains(key)) Release(m_Pointers[key].position, pointer);
    PointerEventData& e = Data(key);
    e.position = screen;
    Refresh(e, screen);
    ProcessPress(e);
    // Looked up again because a handler may have released this pointer during the press; the
    // answer is then null.
    return m_Pointers.contains(key) ? m_Pointers[key].pointerPress.Get() : nullptr;
}

// Does nothing for a pointer that is not held, so injected pointers cannot hover without a press.
void EventSystem::Move(Vec2 screen, int pointer) {
    auto it = m_Pointers.find(kInjectedBase + pointer);
    if (it == m_Pointers.end()) return;
    Refresh(it->second, screen);
    ProcessMoveAndDrag(it->second);
}

void EventSystem::Release(Vec2 screen, int pointer) {
    const int key = kInjectedBase + pointer;
    auto it = m_Pointers.find(key);
    if (it == m_Pointers.end()) return;
    Refresh(it->second, screen);
    // The last stretch is handled as a move first, so a release far from the last position can
    // still start or continue a drag before it ends.
    ProcessMoveAndDrag(it->second);
    ProcessRelease(it->second, true);
    Forget(key);
}

void EventSystem::Click(Vec2 screen, int pointer) {
    Press(screen, pointer);
    Release(screen, pointer);
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps, int pointer) {
    Press(from, pointer);
    const int n = steps < 1 ? 1 : steps;
    // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100; the release then repeats
    // the end point with no further movement.
    for (int i = 1; i <= n; ++i)
        Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)), pointer);
    Release(to, pointer);
}

// Taps the centre of the object's rectangle as a player would. True means the tap was sent, not
// that a handler took it.
bool EventSystem::ClickObject(std::string_view path) {
    GameObject* go = m_Engine.Find(path);
    if (!go) {
        Log::Warning("Cannot click \"{}\": no active object has that name or path.", path);
        return false;
    }
    auto* rt = dynamic_cast<RectTransform*>(&go->GetTransform());
    if (!rt) {
        Log::Warning("Cannot click \"{}\": it is not a canvas element.", path);
        return false;
    }
    // Places and lays out the canvases first, so the centre is taken from the current rectangle.
    m_Engine.GetSystem<CanvasSystem>().ForceUpdateCanvases();
    const Vec2 centre = rt->ScreenRect().Center();
    const RaycastResult hit = Raycast(centre);
    GameObject* top = hit.gameObject.Get();
    // The top hit may be a descendant, so a button covered by its own label can be clicked, while
    // one under another panel cannot.
    if (!top || !top->GetTransform().IsChildOf(*rt)) {
        Log::Warning(
            "Cannot click \"{}\" at ({}, {}): {}.", path, centre.x, centre.y,
            top ? "\"" + top->Name() + "\" is on top there" : std::string("nothing there takes hits"));
        return false;
    }
    // A pointer of its own, so a scripted tap never disturbs a test's held pointer.
    constexpr int kClickPointer = 1 << 16;
    Click(centre, kClickPointer);
    return true;
}

// Null unless that pointer is held. The entry belongs to the event system and is taken out of the
// map on release, so the result should not be kept beyond that.
const PointerEventData* EventSystem::InjectedPointer(int pointer) const {
    auto it = m_Pointers.find(kInjectedBase + pointer);
    return it == m_Pointers.end() ? nullptr : &it->second;
}

// ---- engine input ------------------------------------------------------------------------------

void EventSystem::ReadInput() {
    const Input& in = m_Engine.GetInput();
    for (const Touch& t : in.Touches()) {
        const int key = t.fingerId;
        // Must be read before Data, which creates the entry. A finger without one is treated as a
        // new press whatever its phase, even if its beginning was never seen.
        const bool known = m_Pointers.contains(key);
        switch (t.phase) {
            case TouchPhase::Began:
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                PointerEventData& e = Data(key);
                if (!known) {
                    e.position = t.position;
                    Refresh(e, t.position);
                    ProcessPress(e);
                } else {
                    Refresh(e, t.position);
                    ProcessMoveAndDrag(e);
                }
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                PointerEventData& e = Data(key);
                if (!known) {
                    // Down and up inside one frame: a tap.
                    e.position = t.position;
                    Refresh(e, t.position);
                    ProcessPress(e);
                }
                // Hit-tests again, since the press handlers may have changed what lies there; for
                // a tap this also leaves the delta at zero.
                Refresh(e, t.position);
                ProcessMoveAndDrag(e);
                ProcessRelease(e, true);
                Forget(key);
                break;
            }
        }
    }

    // The mouse counts once it has been used, so a headless run's resting cursor at (0, 0)
    // never hovers anything.
    const Vec2 mouse = in.MousePosition();
    const bool down = in.GetMouseButton(0);
    if (!m_MouseSeen && (mouse != m_LastMouse || down || in.GetMouseButtonUp(0))) m_MouseSeen = true;
    if (!m_MouseSeen) return;
    PointerEventData& e = Data(MousePointerId);
    // The button state is compared with the last frame's, so a press or release is handled once
    // and a held button counts as a move.
    if (down && !m_MouseDown) {
        Refresh(e, mouse);
        ProcessPress(e);
    } else if (!down && m_MouseDown) {
        Refresh(e, mouse);
        ProcessMoveAndDrag(e);
        ProcessRelease(e, false);
    } else {
        // Hit again every frame: what is under a resting cursor changes as screens move.
        Refresh(e, mouse);
        ProcessMoveAndDrag(e);
    }
    m_MouseDown = down;
    m_LastMouse = mouse;
}

void EventSystem::Tick(float, float) {
    // With input reading off, injected pointers still work, as they run the same steps directly
    // when called.
    if (m_ReadsInput) ReadInput();
}

}  // namespace engine
