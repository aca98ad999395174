/*
 * Instantiates the assigned object on waking and keeps that copy across scene loads; an empty
 * reference does nothing.
 */
#include "ui/MainInstaller.hpp"

#include "engine/core/Engine.hpp"

namespace Game {

void MainInstaller::Awake() {
    if (engine::GameObject* gate = NewPlaneModeControllerView.Get()) {
        engine::GameObject& made = GetEngine().Instantiate(*gate);
        GetEngine().DontDestroyOnLoad(made);
    }
}

}  // namespace Game
