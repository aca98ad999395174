/*
 * Scrolls a tube piece's water by writing a texture offset each frame. Awake settles whether the
 * effect runs, the piece's direction and the material; Start lifts the surface, and LateUpdate
 * advances the scroll. The later two rely on the flag set in Awake and return at once when it is
 * off.
 */
#include "race/scenery/WaterAnimation.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "race/track/FullPolishBuildManager.hpp"
#include "race/track/TubeSceneController.hpp"

void WaterAnimation::Awake() {
    m_On = FullPolishBuildManager::IsEnabled();
    if (!m_On) return;
    _tube = GetGameObject().GetComponentInParent<TubeSceneController>();
    // A piece with no tube controller above it counts as forward.
    m_Forward = !_tube || _tube->IsForward();
    if (!meshRenderer) meshRenderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!m_Forward)
        if (auto* mesh = GetGameObject().GetComponent<engine::TubeGenerator>()) {
            const engine::Vec2 uv = mesh->UvScale();
            mesh->SetUvScale({uv.x, -uv.y});
        }
    // Without a polished material the renderer keeps the one it has, and that one is scrolled
    // instead.
    if (FullPolishBuildManager* polish = FullPolishBuildManager::Instance())
        if (auto water = polish->GetNewWaterMaterial(); water && meshRenderer)
            meshRenderer->SetSharedMaterial(water);
    _time = 0;
}

void WaterAnimation::Start() {
    if (!m_On) return;
    engine::Vec3 p = GetTransform().LocalPosition();
    p.y += 0.01f;
    GetTransform().SetLocalPosition(p);
}

void WaterAnimation::LateUpdate() {
    engine::MeshRenderer* r = meshRenderer.Get();
    if (!m_On || !r) return;
    const std::shared_ptr<engine::Material> material = r->SharedMaterial();
    if (!material) return;
    float a = (m_Forward ? 1.0f : -1.0f) * _time * speed;
    // At speed 0.5 and scale 1 a forward scroll restarts after about 2 s; on a backward piece the
    // offset is zero or negative and never passes a positive scale.
    if (a > material->GetMainTextureScale().y) {
        a = 0;
        _time = 0;
    } else {
        _time += GetEngine().GetTime().DeltaTime();
    }
    material->SetMainTextureOffset({0, a});
}
