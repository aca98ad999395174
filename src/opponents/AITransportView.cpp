/*
 * Picks a bot's two transport models and mounts them, with a random fallback from the manager
 * where a model is missing; nothing is mounted while the hybrid meta is off or its cards are
 * unbound.
 */
#include "opponents/AITransportView.hpp"

#include "engine/core/Engine.hpp"
#include "opponents/AITrasnportManager.hpp"
#include "opponents/HybridMeta.hpp"

void AITransportView::SetTransports() {
    // Only the hybrid meta's branch is live: the transport shop that had its own is off.
    engine::Engine& e = GetEngine();
    if (!opponents::HybridMetaOn() || !transport_view::CardsBound(e)) return;
    SetBuoy(transport_view::CardModel(e, false, false));
    SetGlider(transport_view::CardModel(e, false, true));
}

void AITransportView::SetBuoy(engine::GameObject* model) {
    // With no manager, or an empty fallback list, the model stays null and is still handed on to
    // the mount call.
    if (!model)
        if (AITrasnportManager* m = AITrasnportManager::Instance()) model = m->RandomFallback(false);
    MountBuoy(model, true);
}

void AITransportView::SetGlider(engine::GameObject* model) {
    if (!model)
        if (AITrasnportManager* m = AITrasnportManager::Instance()) model = m->RandomFallback(true);
    MountGlider(model, true);
}
