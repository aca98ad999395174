#pragma once
// PlaneModeController: the offline gate the race flow starts races through. This game never
// holds a race back for connectivity: TryStartGame runs its callback at once, inside the call,
// and in-game disconnection registrations are accepted but never called back.
//
// The first controller to wake keeps the slot (per engine) and survives scene loads; a second one
// logs "Two Plane Mode Controllers present in scene." and removes its scene object.
#include <functional>

#include "engine/core/Component.hpp"

namespace Nimbari::Distribution {

class PlaneModeController : public engine::Component {
public:
    PlaneModeController() = default;
    PlaneModeController(const PlaneModeController&) = default;

    // The controller holding the slot, or null.
    static PlaneModeController* Instance();
    static void TryStartGame(const std::function<void()>& onStart);
    static void RegisterToInGameDisconnection(std::function<void()> onDisconnected,
                                              std::function<void()> onReconnected);
    static void UnregisterFromInGameDisconnection();

protected:
    void Awake() override;
};

}  // namespace Nimbari::Distribution
