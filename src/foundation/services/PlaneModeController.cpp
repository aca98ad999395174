/*
 * Keeps one controller per engine in a slot held as an engine system, and lets races start without
 * any connectivity check. Awake fills the slot; Instance reads it back, and yields null with no
 * engine running or nothing in the slot.
 */
#include "foundation/services/PlaneModeController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace Nimbari::Distribution {

namespace {
struct PlaneModeSlot {
    explicit PlaneModeSlot(engine::Engine&) {}
    engine::Ref<PlaneModeController> instance;
};
}  // namespace

PlaneModeController* PlaneModeController::Instance() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetSystem<PlaneModeSlot>().instance.Get() : nullptr;
}

void PlaneModeController::TryStartGame(const std::function<void()>& onStart) {
    if (onStart) onStart();
}

void PlaneModeController::RegisterToInGameDisconnection(std::function<void()>, std::function<void()>) {}

void PlaneModeController::UnregisterFromInGameDisconnection() {}

void PlaneModeController::Awake() {
    auto& slot = GetEngine().GetSystem<PlaneModeSlot>();
    // A slot that already points at this same object passes, so only a different holder makes the
    // newcomer remove itself.
    if (PlaneModeController* held = slot.instance.Get(); held && held != this) {
        engine::Log::Warning("Two Plane Mode Controllers present in scene.");
        GetEngine().Destroy(GetGameObject());
        return;
    }
    slot.instance = engine::Ref<PlaneModeController>(this);
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

}  // namespace Nimbari::Distribution
