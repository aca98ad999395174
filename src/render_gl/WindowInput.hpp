#pragma once
// How a person at a desktop plays a phone game: the left mouse button is touch 0 (press, drag,
// release), the wheel scrolls the scroll view under the pointer, Escape is the phone's back key
// ("escape"). Keys reach the engine by lower-case name ("left", "right", "up", "down", "space",
// "a", ...); the player's input reads the arrows and WASD into the same steering as a drag, so
// no touch is made up for them (a made-up touch would also press whatever button lies under
// it). Window points are turned into screen points from the bottom-left, in drawable pixels.
// Typed text, Backspace and Return go to the text field that has the focus (a tap focused it),
// as a phone's keyboard would.
#include <string>

#include "engine/math/Math.hpp"

union SDL_Event;

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace render_gl {

class WindowInput {
public:
    // Window size in window points and in drawable pixels (they differ on high-density screens).
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    void Handle(const SDL_Event& event, engine::Input& input);
    // Where the wheel asked to scroll this frame (pointer position and notches), consumed by
    // the runner's scroll routing.
    bool TakeScroll(engine::Vec2& position, float& notches);
    // Scrolls the scroll view under a screen point by wheel notches (up scrolls towards the top).
    static void ScrollAt(engine::Engine& engine, engine::Vec2 position, float notches);
    // Hands this frame's typing to the focused text field, if any (and forgets it either way).
    void TypeInto(engine::Engine& engine);

private:
    engine::Vec2 ToScreen(int x, int y) const;

    int m_WindowW = 1, m_WindowH = 1, m_PixelW = 1, m_PixelH = 1;
    bool m_MouseDown = false;
    engine::Vec2 m_Pointer{0, 0};
    float m_Scroll = 0;
    // Typing since the last TypeInto, in order: text, '\b' for Backspace, '\n' for Return.
    std::string m_Typed;
};

}  // namespace render_gl
