/*
 * Translates SDL events into the engine's input. The left mouse button acts as finger 0 and keys
 * are passed on by name at once, while wheel notches and typed characters pile up until TakeScroll
 * and TypeInto collect them. Pointer positions are scaled by the sizes given to SetSizes, so these
 * must be current before Handle sees a mouse event. ScrollAt takes the position and notches in the
 * form TakeScroll hands them out.
 */
#include "render_gl/WindowInput.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/InputField.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"

namespace render_gl {

namespace {

// Share of a scroll view one wheel notch moves.
constexpr float kScrollPerNotch = 0.08f;

// Keys without a fixed name here use SDL's own name in lower case, so the A key becomes "a". The
// back key shares "escape" with the Escape key.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "escape";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

// Sizes are held to at least 1, because ToScreen divides by the window's size.
void WindowInput::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    m_WindowW = std::max(windowW, 1);
    m_WindowH = std::max(windowH, 1);
    m_PixelW = std::max(pixelW, 1);
    m_PixelH = std::max(pixelH, 1);
}

// The half added to each coordinate aims at the middle of the window cell. With an 800 x 600
// window over 1600 x 1200 pixels, the top-left cell (0, 0) maps to (1, 1199).
engine::Vec2 WindowInput::ToScreen(int x, int y) const {
    const float sx = static_cast<float>(m_PixelW) / static_cast<float>(m_WindowW);
    const float sy = static_cast<float>(m_PixelH) / static_cast<float>(m_WindowH);
    // Window rows run downwards; screen points run up from the bottom-left corner.
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(m_PixelH) - (static_cast<float>(y) + 0.5f) * sy};
}

void WindowInput::Handle(const SDL_Event& event, engine::Input& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            m_Pointer = ToScreen(event.button.x, event.button.y);
            m_MouseDown = true;
            input.TouchDown(0, m_Pointer);
            break;
        case SDL_MOUSEMOTION:
            m_Pointer = ToScreen(event.motion.x, event.motion.y);
            // Plain hovering sends no touch, but the pointer is still stored because TakeScroll
            // reports it as the place to scroll.
            if (m_MouseDown) input.TouchMove(0, m_Pointer);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a matching press is dropped, including one that arrives after lost
            // focus has already lifted the finger.
            if (event.button.button != SDL_BUTTON_LEFT || !m_MouseDown) break;
            m_Pointer = ToScreen(event.button.x, event.button.y);
            m_MouseDown = false;
            input.TouchUp(0, m_Pointer);
            break;
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports the opposite sign, so it is negated to give one meaning to
            // the sum.
            m_Scroll += static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                           : event.wheel.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode key = event.key.keysym.sym;
            // Auto-repeat is filtered out, so a held key is reported down once and up once.
            if (!event.key.repeat) input.SetKey(KeyName(key), down);
            // Held Backspace repeats, as it does on any keyboard.
            if (down && key == SDLK_BACKSPACE) m_Typed += '\b';
            // Enter ignores repeats, so holding it submits a field once. In the typed text, '\b'
            // and '\n' are commands for TypeInto, which is why the text event below leaves those
            // two out.
            if (down && !event.key.repeat && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) m_Typed += '\n';
            break;
        }
        case SDL_TEXTINPUT:
            for (const char* c = event.text.text; *c; ++c)
                if (*c != '\b' && *c != '\n') m_Typed += *c;
            break;
        case SDL_WINDOWEVENT:
            // Focus lost with the button held: lift the finger so nothing stays pressed.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_MouseDown) {
                m_MouseDown = false;
                input.TouchUp(0, m_Pointer);
            }
            break;
        default:
            break;
    }
}

// Hands over the summed notches and clears them. The position is the latest pointer position, not
// the one at each notch. Notches that cancel out count as no scroll, and the outputs then stay
// untouched.
bool WindowInput::TakeScroll(engine::Vec2& position, float& notches) {
    if (m_Scroll == 0) return false;
    position = m_Pointer;
    notches = m_Scroll;
    m_Scroll = 0;
    return true;
}

void WindowInput::TypeInto(engine::Engine& engine) {
    if (m_Typed.empty()) return;
    std::string typed;
    // The buffer is emptied before the field is looked up, so text typed with no focused field is
    // dropped instead of turning up in the next one.
    typed.swap(m_Typed);
    engine::GameObject* selected = engine.GetSystem<engine::EventSystem>().CurrentSelected();
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    if (!field || !field->IsFocused()) return;
    std::string run;
    for (char c : typed) {
        if (c != '\b' && c != '\n') {
            run += c;
            continue;
        }
        // Text gathered so far goes in before the command, to keep the typed order: "ab",
        // Backspace, "c" appends "ab", deletes once, then appends "c".
        field->AppendText(run);
        run.clear();
        if (c == '\b') field->Backspace();
        else field->Submit();
    }
    field->AppendText(run);
}

void WindowInput::ScrollAt(engine::Engine& engine, engine::Vec2 position, float notches) {
    auto& events = engine.GetSystem<engine::EventSystem>();
    for (const engine::RaycastResult& hit : events.RaycastAll(position)) {
        engine::GameObject* go = hit.gameObject.Get();
        if (!go) continue;
        // The first hit with a scroll view on itself or above it takes the whole scroll, even when
        // that view is already at its end.
        if (auto* scroll = go->GetComponentInParent<engine::ScrollRect>()) {
            // A view that scrolls vertically ignores its horizontal axis here. The signs differ:
            // from 0.5, two notches move a vertical view to 0.66 and a horizontal one to 0.34.
            if (scroll->Vertical())
                scroll->SetVerticalNormalizedPosition(
                    std::clamp(scroll->VerticalNormalizedPosition() + notches * kScrollPerNotch, 0.0f, 1.0f));
            else
                scroll->SetHorizontalNormalizedPosition(std::clamp(
                    scroll->HorizontalNormalizedPosition() - notches * kScrollPerNotch, 0.0f, 1.0f));
            return;
        }
    }
}

}  // namespace render_gl
