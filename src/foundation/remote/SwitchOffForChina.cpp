/*
 * Deactivates the owning game object at start when the current game services report a China build;
 * without services it stays active.
 */
#include "foundation/remote/SwitchOffForChina.hpp"

#include "engine/core/GameObject.hpp"
#include "foundation/services/PlatformServices.hpp"

namespace Nimbari::Distribution {

void SwitchOffForChina::Start() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (services && services->IsChinaBuild()) GetGameObject().SetActive(false);
}

}  // namespace Nimbari::Distribution
