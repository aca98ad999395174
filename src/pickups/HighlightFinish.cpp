/*
 * Dims or lights a material according to how far the player is from this object. Awake decides
 * whether the object lives at all; after that, Update calls FindPlayer until the racer's body
 * exists, then feeds the distance through GlowAt on every frame.
 */
#include "pickups/HighlightFinish.hpp"

#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Renderer.hpp"
#include "foundation/remote/ABTestLoader.hpp"

float HighlightFinish::GlowAt(float d, engine::Vec2 range) {
    const float span = range.y - range.x;
    // Keeps the division below from meeting a zero or negative span.
    if (!(span > 0)) return d >= range.y ? kMaxGlow : 0.0f;
    // With the range 10 to 60, a distance of 35 gives 25 / 50 = 0.5, so a glow of 0.4.
    return std::clamp((d - range.x) / span, 0.0f, 1.0f) * kMaxGlow;
}

void HighlightFinish::Awake() {
    const ABTestLoader* loader = ABTestLoader::Instance();
    if (!loader || !loader->generalConfig.HighlightFinish) GetEngine().Destroy(GetGameObject());
}

bool HighlightFinish::FindPlayer() {
    if (player) return true;
    PlayerController* controller = PlayerController::Instance();
    CharController* racer = controller ? controller->characterController.Get() : nullptr;
    engine::GameObject* body = racer ? racer->charRigidContainer.Get() : nullptr;
    if (!body) return false;
    player = &body->GetTransform();
    // Fetched only once, together with the player; without a renderer it stays null and Update
    // skips the glow.
    if (engine::Renderer* r = GetGameObject().GetComponent<engine::Renderer>()) material = r->GetMaterial();
    return true;
}

void HighlightFinish::Update() {
    if (!FindPlayer()) return;
    const engine::Vec3 own = GetTransform().Position(), p = player->Position();
    position = {own.x, own.z};
    const float d = std::hypot(p.x - own.x, p.z - own.z);
    if (material) material->SetFloat("_Glow", GlowAt(d, minMaxRange));
}
