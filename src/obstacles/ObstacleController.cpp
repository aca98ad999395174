/*
 * Breaking is one-way: nothing here clears the flag. Each reference is fetched through Get() and
 * skipped when empty, so a template may lack parts, and a repeated break changes nothing more.
 */
#include "obstacles/ObstacleController.hpp"


void ObstacleController::BreakObstacle(engine::Transform* body) {
    (void)body;
    m_Broken = true;
    for (auto& c : boxColliders)
        if (engine::Collider* collider = c.Get()) collider->SetEnabled(false);
    if (engine::GameObject* v = VisualContainer.Get()) v->SetActive(false);
    if (engine::GameObject* p = BreakParticles.Get()) p->SetActive(true);
}

void ObstacleController::VisitRefs(engine::RefVisitor& visit) {
    visit("VisualContainer", VisualContainer);
    visit("BreakParticles", BreakParticles);
    visit("boxColliders", boxColliders);
}
