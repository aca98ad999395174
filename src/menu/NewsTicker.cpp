/*
 * Decides whether the news text needs to move, and moves it. Setup measures the text against its
 * container and either rests it at x 0 or starts the Scroll routine, which clones the label and
 * then shifts both copies each frame. The scroll flag carries that decision to OnEnable, which
 * restarts a stopped routine without measuring again.
 */
#include "menu/NewsTicker.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "menu/MainMenuLink.hpp"

namespace Lirrow::UI::View {

namespace {
engine::RectTransform& RectOf(engine::Text& text) {
    return static_cast<engine::RectTransform&>(text.GetTransform());
}
}  // namespace

void NewsTicker::VisitRefs(engine::RefVisitor& visit) {
    visit("newsText", newsText);
    visit("container", container);
}

void NewsTicker::Setup() {
    if (!newsText || !container) return;
    newsText->SetText(content);
    const float width = newsText->PreferredWidth();
    engine::RectTransform& label = RectOf(*newsText);
    label.SetSizeDelta({width, label.SizeDelta().y});
    // A text exactly as wide as the container still counts as fitting.
    if (width > container->Rect().width) {
        scroll = true;
        if (routine.IsRunning()) GetEngine().Routines().Stop(routine);
        if (newsText2) GetEngine().Destroy(newsText2->GetGameObject());
        routine = StartRoutine(Scroll());
    } else {
        label.SetAnchoredPosition({0, 0});
        scroll = false;
    }
}

void NewsTicker::OnEnable() {
    // Before Setup has run, scroll is false, so a first enable starts nothing here.
    if (scroll && newsText && !routine.IsRunning()) routine = StartRoutine(Scroll());
}

engine::Routine NewsTicker::Scroll() {
    const float width = newsText->PreferredWidth();
    if (!newsText2) {
        engine::GameObject& copy =
            GetEngine().Instantiate(newsText->GetGameObject(), newsText->GetTransform().Parent());
        newsText2 = copy.GetComponent<engine::Text>();
        RectOf(*newsText2).SetAnchoredPosition({width + kGap, RectOf(*newsText).AnchoredPosition().y});
    }
    // The loop works on its own refs and ends once either is null.
    engine::Ref<engine::Text> one = newsText, two = newsText2;
    co_await engine::NextFrame{};
    while (one && two) {
        engine::RectTransform& first = RectOf(*one);
        engine::RectTransform& second = RectOf(*two);
        const float x1 = first.AnchoredPosition().x;
        const float x2 = second.AnchoredPosition().x;
        float next1 = x1 - kStep;
        // x2 has not moved yet, so its step is subtracted here too: at width 400, x1 -400 and x2
        // 50 give 48 + 450 = 498.
        if (next1 + width < 0) next1 = x2 - kStep + width + kGap;
        float next2 = x2 - kStep;
        // next1 already includes this frame's step, so none is subtracted.
        if (next2 + width < 0) next2 = next1 + width + kGap;
        first.SetAnchoredPosition({next1, first.AnchoredPosition().y});
        second.SetAnchoredPosition({next2, second.AnchoredPosition().y});
        co_await engine::NextFrame{};
    }
}

void NewsTicker::OnPointerClick(engine::PointerEventData&) {
    MainMenuLink::StartRace();
}

}  // namespace Lirrow::UI::View
