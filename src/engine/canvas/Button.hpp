#pragma once
// A control that runs its click listeners when tapped (a press and release on it with no drag
// in between) while it is active and interactable. Press() does the same from code.
#include "engine/canvas/Selectable.hpp"
#include "engine/core/Event.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other) {}  // listeners stay with the copied button

    Event<> onClick;

    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
