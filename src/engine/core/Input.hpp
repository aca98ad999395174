#pragma once
// Input state for one frame: touches with phases, mouse, keys, screen size and DPI. The window,
// a test or the headless runner's script writes into the pending state; the engine takes a
// snapshot at the start of each frame (frame step 1), so every reader in a frame sees the same.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Reading (the snapshot of this frame).
    int TouchCount() const { return static_cast<int>(m_Touches.size()); }
    const Touch& GetTouch(int i) const { return m_Touches.at(static_cast<std::size_t>(i)); }
    const std::vector<Touch>& Touches() const { return m_Touches; }
    Vec2 MousePosition() const { return m_MousePosition; }
    bool GetMouseButton(int button) const;      // held
    bool GetMouseButtonDown(int button) const;  // pressed this frame
    bool GetMouseButtonUp(int button) const;    // released this frame
    bool GetKey(const std::string& key) const;
    bool GetKeyDown(const std::string& key) const;
    bool GetKeyUp(const std::string& key) const;
    int ScreenWidth() const { return m_ScreenWidth; }
    int ScreenHeight() const { return m_ScreenHeight; }
    float Dpi() const { return m_Dpi; }

    // Injection: takes effect at the next snapshot.
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId, Vec2 position);
    void SetMousePosition(Vec2 p) { m_PendingMouse = p; }
    void SetMouseButton(int button, bool down);
    void SetKey(const std::string& key, bool down);
    void SetScreen(int width, int height, float dpi = 326.0f);

    // Frame step 1.
    void Snapshot();

private:
    struct PendingTouch {
        int fingerId;
        Vec2 position;
        bool down;  // false: lifted
    };
    std::vector<Touch> m_Touches;
    std::vector<PendingTouch> m_PendingTouches;
    std::vector<Touch> m_Held;  // touches still down after this frame
    Vec2 m_MousePosition{0, 0}, m_PendingMouse{0, 0};
    bool m_Mouse[3] = {false, false, false};
    bool m_MousePrev[3] = {false, false, false};
    bool m_MousePending[3] = {false, false, false};
    std::unordered_set<std::string> m_Keys, m_KeysPrev, m_KeysPending;
    int m_ScreenWidth = 1080, m_ScreenHeight = 1920;
    float m_Dpi = 326.0f;
};

}  // namespace engine
