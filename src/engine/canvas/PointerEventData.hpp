#pragma once
// What the event system tells pointer handlers: where the pointer is and was pressed, what it
// hit, and the objects it entered, pressed and drags. Handlers may change it: clearing
// pointerPress during a drag, for instance, means the release will not click.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    int drawIndex = -1;  // place in the draw order; higher is nearer the top
    Vec2 screenPosition{0, 0};
    Vec3 worldPosition{0, 0, 0};
    bool IsValid() const { return !gameObject.IsEmpty(); }
};

enum class PointerButton { Left, Right, Middle };

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    float clickTime = 0;
    int clickCount = 0;

    Ref<GameObject> pointerEnter;     // object the pointer is over (the hit itself)
    Ref<GameObject> pointerPress;     // object that took the press (down handler, else click handler)
    Ref<GameObject> rawPointerPress;  // object that was hit by the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;  // nearest drag handler of the press
    std::vector<Ref<GameObject>> hovered;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
};

}  // namespace engine
