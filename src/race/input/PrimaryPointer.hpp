#pragma once
// The primary pointer of a frame, read from the engine's input snapshot: the first finger that
// went down (kept until it lifts), else the left mouse button. The touch manager and the
// joystick both read it, so a finger on the phone, the headless runner's injected touches and
// the window's mouse all steer the same way.
//
// A finger pressed and lifted inside one frame shows in the snapshot only as an ended touch;
// it reads here as pressed and released in the same frame (and not held), so a quick tap is
// never lost. One instance per engine; the frame's reading is computed once, on first ask.
#include "engine/core/Engine.hpp"
#include "engine/math/Math.hpp"

struct PointerFrame {
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    bool held = false;      // down after this frame's input (true in the press frame)
    engine::Vec2 position{0, 0};
};

class PrimaryPointer {
public:
    explicit PrimaryPointer(engine::Engine& engine) : m_Engine(engine) {}

    static PrimaryPointer& Of(engine::Engine& engine) { return engine.GetSystem<PrimaryPointer>(); }

    const PointerFrame& Read();

private:
    void Compute();

    engine::Engine& m_Engine;
    long m_Frame = -1;
    PointerFrame m_Current;
    int m_FingerId = -1;  // the finger being followed, -1 when none
    bool m_FingerHeld = false;
};
