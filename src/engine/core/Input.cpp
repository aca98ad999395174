/*
 * Turns input events that may arrive at any moment into a state that holds still between two
 * Snapshot calls. The injection methods write to pending fields, apart from SetScreen, which
 * changes the size at once. Snapshot then moves pending state into current and, for mouse buttons
 * and keys, current into previous. The Down and Up queries compare these two, so an edge shows
 * until the next Snapshot.
 */
#include "engine/core/Input.hpp"

#include <algorithm>

namespace engine {

bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < 3 && m_Mouse[b];
}
bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && m_Mouse[b] && !m_MousePrev[b];
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && !m_Mouse[b] && m_MousePrev[b];
}
bool Input::GetKey(const std::string& k) const {
    return m_Keys.contains(k);
}
bool Input::GetKeyDown(const std::string& k) const {
    return m_Keys.contains(k) && !m_KeysPrev.contains(k);
}
bool Input::GetKeyUp(const std::string& k) const {
    return !m_Keys.contains(k) && m_KeysPrev.contains(k);
}

void Input::TouchDown(int id, Vec2 p) {
    m_PendingTouches.push_back({id, p, true});
}
// Queued with the same flag as a press, so a move for a finger not yet known begins a touch.
void Input::TouchMove(int id, Vec2 p) {
    m_PendingTouches.push_back({id, p, true});
}
void Input::TouchUp(int id, Vec2 p) {
    m_PendingTouches.push_back({id, p, false});
}
void Input::SetMouseButton(int b, bool down) {
    if (b >= 0 && b < 3) m_MousePending[b] = down;
}
void Input::SetKey(const std::string& key, bool down) {
    if (down)
        m_KeysPending.insert(key);
    else
        m_KeysPending.erase(key);
}
void Input::SetScreen(int w, int h, float dpi) {
    m_ScreenWidth = w;
    m_ScreenHeight = h;
    m_Dpi = dpi;
}

void Input::Snapshot() {
    // Touches: those still held carry over as Stationary unless an event this frame moves or
    // lifts them; a lifted touch shows as Ended for exactly one frame.
    // Built in place from the held ones, so a held finger reuses the storage every frame.
    std::vector<Touch>& next = m_Touches;
    next.clear();
    for (const Touch& t : m_Held) {
        Touch s = t;
        s.phase = TouchPhase::Stationary;
        s.deltaPosition = {0, 0};
        next.push_back(s);
    }
    for (const PendingTouch& p : m_PendingTouches) {
        auto it =
            std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (it == next.end()) {
            if (!p.down) continue;
            next.push_back(Touch{p.fingerId, p.position, {0, 0}, TouchPhase::Began});
            continue;
        }
        // Several moves in one frame add up: from x 10 to 14 and then 20 gives 4 + 6 = 10.
        it->deltaPosition += p.position - it->position;
        it->position = p.position;
        // Began outlasts moves in the same frame, so readers still see the touch start.
        if (!p.down)
            it->phase = TouchPhase::Ended;
        else if (it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
    }
    m_PendingTouches.clear();
    m_Held.clear();
    for (const Touch& t : m_Touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) m_Held.push_back(t);

    // Previous is saved before current is overwritten; otherwise Down and Up would never be true.
    for (int b = 0; b < 3; ++b) {
        m_MousePrev[b] = m_Mouse[b];
        m_Mouse[b] = m_MousePending[b];
    }
    m_MousePosition = m_PendingMouse;
    m_KeysPrev = m_Keys;
    m_Keys = m_KeysPending;
}

}  // namespace engine
