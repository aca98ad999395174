#include "obstacles/ObstacleController.hpp"

#include "race/track/TubeSceneController.hpp"  // RemapRef

void ObstacleController::BreakObstacle(engine::Transform* body) {
    (void)body;
    m_Broken = true;
    for (auto& c : boxColliders)
        if (engine::Collider* collider = c.Get()) collider->SetEnabled(false);
    if (engine::GameObject* v = VisualContainer.Get()) v->SetActive(false);
    if (engine::GameObject* p = BreakParticles.Get()) p->SetActive(true);
}

void ObstacleController::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    RemapRef(VisualContainer, map);
    RemapRef(BreakParticles, map);
    for (auto& c : boxColliders) RemapRef(c, map);
}
