/*
 * Reduces touches and mouse to one pointer reading per frame. Read recomputes only when the frame
 * number changes, so later readers in the frame get the same result. Compute follows one finger by
 * its id from frame to frame and turns to the mouse when there is no touch to report.
 */
#include "race/input/PrimaryPointer.hpp"

const PointerFrame& PrimaryPointer::Read() {
    long frame = m_Engine.GetTime().FrameCount();
    if (frame != m_Frame) {
        m_Frame = frame;
        Compute();
    }
    return m_Current;
}

void PrimaryPointer::Compute() {
    const engine::Input& input = m_Engine.GetInput();
    m_Current = PointerFrame{};

    const engine::Touch* touch = nullptr;
    if (m_FingerId >= 0) {
        for (const engine::Touch& t : input.Touches())
            if (t.fingerId == m_FingerId) touch = &t;
        if (!touch) {
            // The finger vanished from the snapshot without an ended phase: treat it as lifted.
            m_FingerId = -1;
            if (m_FingerHeld) m_Current.released = true;
            m_FingerHeld = false;
        }
    }
    if (!touch && m_FingerId < 0) {
        for (const engine::Touch& t : input.Touches()) {
            // A finger that is merely moving or resting is not picked up, so one already down when
            // the followed finger lifts does not take over.
            if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Ended) {
                touch = &t;
                m_FingerId = t.fingerId;
                m_FingerHeld = false;
                break;
            }
        }
    }

    if (touch) {
        bool ended =
            touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled;
        m_Current.position = touch->position;
        // m_FingerHeld still has the last frame's value here: false for a finger just picked up,
        // true afterwards.
        m_Current.pressed = !m_FingerHeld;
        m_Current.held = !ended;
        m_Current.released = ended;
        m_FingerHeld = !ended;
        if (ended) m_FingerId = -1;
        return;
    }
    // Keeps the mouse state from overwriting the release of a vanished finger.
    if (m_Current.released) return;

    m_Current.position = input.MousePosition();
    m_Current.pressed = input.GetMouseButtonDown(0);
    m_Current.released = input.GetMouseButtonUp(0);
    m_Current.held = input.GetMouseButton(0);
}
