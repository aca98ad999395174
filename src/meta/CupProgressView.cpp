/*
 * Builds and restyles the row of dots that shows a cup's progress. Initialize makes the dots from
 * the template, and UpdateProgress restyles those already made; both take each look from Rule,
 * whereas SetDot imposes a look on a single dot, with an optional pop-in. A look is shown by
 * switching on one of the dot's child objects, and LookOf reads it back from those children, so no
 * separate state is stored.
 */
#include "meta/CupProgressView.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"

// With progress 3 in a four-race cup, dots 0 and 1 are completed, dot 2 is active and dot 3 is
// inactive.
CupProgressView::DotLook CupProgressView::Rule(bool isUnlocked, int progress, int index) {
    if (index < progress - 1) return DotLook::Completed;
    if (index + 1 == progress && isUnlocked) return DotLook::Active;
    return DotLook::Inactive;
}

// The enum values double as child indices, so the order of the template's first four children must
// match DotLook. Further children are left alone.
void CupProgressView::SetLook(engine::GameObject& dot, DotLook look) {
    engine::Transform& t = dot.GetTransform();
    for (std::size_t i = 0; i < 4 && i < t.ChildCount(); ++i)
        t.GetChild(i)->GetGameObject().SetActive(static_cast<int>(i) == static_cast<int>(look));
}

void CupProgressView::Initialize(bool isUnlocked, int total, int progress) {
    ClearDots();
    engine::GameObject* dotTemplateObj = dotTemplate.Get();
    if (!dotTemplateObj) return;
    for (int i = 0; i < total; ++i) {
        engine::GameObject& dot = GetEngine().Instantiate(*dotTemplateObj, &GetTransform());
        if (dotSpacing > 0) {
            // Centres the row on its own origin: four dots spaced 50 apart land at -75, -25, 25
            // and 75.
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(total - 1)) * dotSpacing;
            dot.GetTransform().SetLocalPosition({x, 0, 0});
        }
        dot.SetActive(true);
        SetLook(dot, Rule(isUnlocked, progress, i));
        _dots.emplace_back(&dot);
    }
}

// Destroys every child of the row, not just the dots listed in _dots, so nothing that must
// survive, the template included, may be parented here.
void CupProgressView::ClearDots() {
    engine::Transform& t = GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) GetEngine().Destroy(t.GetChild(i)->GetGameObject());
    _dots.clear();
}

// Never adds or removes dots; a different number of races needs Initialize.
void CupProgressView::UpdateProgress(bool isUnlocked, int total, int progress) {
    for (int i = 0; i < total && i < static_cast<int>(_dots.size()); ++i)
        if (engine::GameObject* dot = _dots[i].Get()) SetLook(*dot, Rule(isUnlocked, progress, i));
}

void CupProgressView::SetDot(int raceIndex, DotLook look, bool tweenAnimation) {
    if (raceIndex < 0 || raceIndex >= static_cast<int>(_dots.size())) return;
    engine::GameObject* dot = _dots[raceIndex].Get();
    if (!dot) return;
    SetLook(*dot, look);
    if (!tweenAnimation) return;
    engine::Transform& t = dot->GetTransform();
    // An earlier tween would go on writing the scale, so it is ended before the dot is shrunk to
    // zero.
    engine::Tweens::Kill(t);
    t.SetLocalScale({0, 0, 0});
    // As long as the time scale in scaled seconds: one second of real time.
    engine::Tweens::Scale(t, 1.0f, GetEngine().GetTime().TimeScale()).SetEase(engine::Ease::OutElastic);
}

void CupProgressView::SetCompletedDot(int raceIndex, bool tweenAnimation) {
    SetDot(raceIndex, DotLook::Completed, tweenAnimation);
}

void CupProgressView::SetFailedDot(int raceIndex, bool tweenAnimation) {
    SetDot(raceIndex, DotLook::Failed, tweenAnimation);
}

// Searches from the end for a dot that still exists, and falls back to the row's own position when
// there is none.
engine::Vec3 CupProgressView::GetLastDotPosition() const {
    for (auto it = _dots.rbegin(); it != _dots.rend(); ++it)
        if (const engine::GameObject* dot = it->Get()) return dot->GetTransform().Position();
    return GetTransform().Position();
}

int CupProgressView::LookOf(int raceIndex) const {
    if (raceIndex < 0 || raceIndex >= static_cast<int>(_dots.size()) || !_dots[raceIndex]) return -1;
    const engine::Transform& t = _dots[raceIndex]->GetTransform();
    for (std::size_t i = 0; i < 4 && i < t.ChildCount(); ++i)
        if (t.GetChild(i)->GetGameObject().ActiveSelf()) return static_cast<int>(i);
    return -1;
}

void CupProgressView::VisitRefs(engine::RefVisitor& visit) {
    visit("dotTemplate", dotTemplate);
    visit("_dots", _dots);
}

// A four-race cup at progress 3 reads "dots=xxo."; a question mark stands for a dot that shows no
// look.
std::string CupProgressView::DumpState() const {
    static constexpr char Marks[] = {'.', 'o', 'x', '-'};
    std::string s = "dots=";
    for (int i = 0; i < static_cast<int>(_dots.size()); ++i) {
        const int look = LookOf(i);
        s += look < 0 ? '?' : Marks[look];
    }
    return s;
}
