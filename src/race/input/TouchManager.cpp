#include "race/input/TouchManager.hpp"

#include "engine/canvas/EventSystem.hpp"
#include "race/input/PrimaryPointer.hpp"
#include "race/rules/RaceFlags.hpp"

void TouchManager::Update() {
    // Read every frame, active or not, so the pointer's press is tracked across the gate.
    const PointerFrame pointer = PrimaryPointer::Of(GetEngine()).Read();
    if (!RaceFlags::Of(GetEngine()).GameInitialized || !m_TouchActive) return;

    const engine::Vec2 zero{0, 0};
    if (pointer.pressed) {
        m_GestureOnUi = StartsOnCanvas(pointer.position);
        m_StartPosition = pointer.position;
        m_LastPosition = m_StartPosition;
        m_CurrentPosition = m_StartPosition;
        m_DeltaPosition = zero;
        if (!m_GestureOnUi) OnTouchDown.Invoke(zero);
    }
    if (pointer.released) {
        m_DeltaPosition = zero;
        bool onUi = m_GestureOnUi;
        m_GestureOnUi = false;
        if (!onUi) OnTouchUp.Invoke(zero);
    }
    if (pointer.held) {
        m_CurrentPosition = pointer.position;
        m_DeltaPosition = m_CurrentPosition - m_LastPosition;
        m_LastPosition = m_CurrentPosition;
        if (!m_GestureOnUi) OnTouchDrag.Invoke(m_DeltaPosition);
    }
}

bool TouchManager::StartsOnCanvas(engine::Vec2 position) const {
    // Only an event system that exists already: the race without a canvas has nothing to hit.
    auto* events = GetEngine().FindSystem<engine::EventSystem>();
    return events && events->Raycast(position).IsValid();
}
