#pragma once
// The first scene's installer: puts the offline gate (the plane-mode controller view) in place
// once, to survive every scene change.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Game {

class MainInstaller : public engine::Component {
public:
    MainInstaller() = default;
    MainInstaller(const MainInstaller&) = default;
    engine::Ref<engine::GameObject> NewPlaneModeControllerView;

protected:
    void Awake() override;
};

}  // namespace Game
