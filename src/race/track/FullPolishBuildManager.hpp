#pragma once
// Swaps the colour manager's tube materials for their polished versions when the scene starts,
// so every tube colour chosen afterwards is a polished one.
#include <memory>
#include <vector>

#include "engine/render/Material.hpp"
#include "foundation/base/SingletonMB.hpp"

class FullPolishBuildManager : public SingletonMB<FullPolishBuildManager> {
public:
    // Polished tube materials, one per colour of the colour manager, and the polished water.
    std::vector<std::shared_ptr<engine::Material>> _tubeMaterials;
    std::shared_ptr<engine::Material> _waterMaterial;

    static bool IsEnabled();
    std::shared_ptr<engine::Material> GetNewWaterMaterial() const { return _waterMaterial; }
    // Element i of `materials` becomes the polished material i, in place.
    void ReplacePolishedMaterials(std::vector<std::shared_ptr<engine::Material>>& materials) const;

protected:
    void Awake() override;
};
