#pragma once
// The news band of the main menu. A text that fits its container sits still at x 0; a wider one
// scrolls leftwards as an endless band of two copies 50 units apart, 2 units a frame. Tapping the
// band starts a race, like the play button. The band's routine ends whenever the menu is hidden
// (a routine stops with its object); it takes up again where the copies stand when the band is
// shown again, so the text never stops half-way.
#include <string>

#include "engine/canvas/EventHandlers.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"

namespace Lirrow::UI::View {

class NewsTicker : public engine::Component, public engine::IPointerClickHandler {
public:
    NewsTicker() = default;
    NewsTicker(const NewsTicker& other)
        : Component(other), newsText(other.newsText), container(other.container), content(other.content) {}

    engine::Ref<engine::Text> newsText;
    engine::Ref<engine::RectTransform> container;
    std::string content;
    bool scroll = false;
    engine::RoutineHandle routine;
    engine::Ref<engine::Text> newsText2;

    static constexpr float kStep = 2.0f;
    static constexpr float kGap = 50.0f;

    void Setup();
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override { Setup(); }
    void OnEnable() override;

private:
    engine::Routine Scroll();
};

}  // namespace Lirrow::UI::View
