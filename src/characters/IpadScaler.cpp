/*
 * Records two fixed layout factors and lists the RectToScale objects, one frame after start,
 * clearing the list first so no earlier entries remain.
 */
#include "characters/IpadScaler.hpp"

#include "engine/core/Engine.hpp"

void IpadScaler::Start() {
    StartRoutine(GatherNextFrame());
}

engine::Routine IpadScaler::GatherNextFrame() {
    co_await engine::NextFrame{};
    scaleForIpad = engine::Vec3{0.74173f, 0.74173f, 0.74173f};
    transformForIpad = engine::Vec2{-138.7f, -185.05f};
    m_RectsToScale.clear();
    for (RectToScale* rect : GetEngine().FindObjectsOfType<RectToScale>()) m_RectsToScale.emplace_back(rect);
}
