#pragma once
// Turns the primary pointer (a finger, or the left mouse button) into press, drag and release
// callbacks for the player's steering, while the race is initialised and touch is on.
//
// Every frame, in this order: a press this frame calls OnTouchDown, a release calls OnTouchUp,
// and while the pointer is held (the press frame included, the release frame not) OnTouchDrag
// gets the movement in pixels since the last frame, (0, 0) in the press frame. A press and a
// release in the same frame therefore give down then up and no drag. Positions are screen
// pixels from the bottom-left corner.
//
// A gesture that begins on a canvas element (a button, a panel that takes hits) belongs to the
// UI: none of its press, drags or release reach the callbacks, so tapping a HUD button never
// steers the racer.
#include "engine/core/Event.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"

class TouchManager : public SingletonMB<TouchManager> {
public:
    engine::Event<engine::Vec2> OnTouchDrag;
    engine::Event<engine::Vec2> OnTouchUp;
    engine::Event<engine::Vec2> OnTouchDown;

    bool TouchActive() const { return m_TouchActive; }
    void SetTouchActive(bool active) { m_TouchActive = active; }

    engine::Vec2 DeltaPosition() const { return m_DeltaPosition; }
    engine::Vec2 DeltaFromStartPosition() const { return m_CurrentPosition - m_StartPosition; }

protected:
    void Update() override;

private:
    bool StartsOnCanvas(engine::Vec2 position) const;

    bool m_TouchActive = false;
    bool m_GestureOnUi = false;  // the current press began on a canvas element
    engine::Vec2 m_StartPosition{0, 0};
    engine::Vec2 m_CurrentPosition{0, 0};
    engine::Vec2 m_LastPosition{0, 0};
    engine::Vec2 m_DeltaPosition{0, 0};
};
