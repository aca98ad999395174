/*
 * Overwrites entries of the colour manager's material list during Awake, and does nothing to it
 * when the build switch is off. The swap only affects later choices: a material already published
 * by ColorManager::Init stays as it was.
 */
#include "race/track/FullPolishBuildManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/remote/Features.hpp"
#include "race/track/ColorManager.hpp"

bool FullPolishBuildManager::IsEnabled() {
    // A build switch: the answer does not depend on a loaded registry.
    return Pelmar::Features::FeatureConfiguration{}.FullPolish();
}

void FullPolishBuildManager::ReplacePolishedMaterials(
    std::vector<std::shared_ptr<engine::Material>>& materials) const {
    if (_tubeMaterials.size() < materials.size())
        engine::Log::Warning("FullPolishBuildManager has {} polished tube materials for {} colours",
                             _tubeMaterials.size(), materials.size());
    // The shorter list sets the limit: 3 polished materials for 5 colours replace 0 to 2 and leave
    // 3 and 4 plain. A null entry also leaves its colour unchanged.
    for (std::size_t i = 0; i < materials.size() && i < _tubeMaterials.size(); ++i)
        if (_tubeMaterials[i]) materials[i] = _tubeMaterials[i];
}

void FullPolishBuildManager::Awake() {
    SingletonMB<FullPolishBuildManager>::Awake();
    if (!IsEnabled()) return;
    if (ColorManager* colors = ColorManager::Instance())
        ReplacePolishedMaterials(colors->TubeMaterials);
    else
        engine::Log::Warning("FullPolishBuildManager found no ColorManager");
}
