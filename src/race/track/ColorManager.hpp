#pragma once
// Picks the tube colour of each race: a new colour for a newly drawn layout, the saved one for a
// replayed race, colour 4 for the first two races. The chosen material is what every placed tube
// piece takes (unless the piece keeps its own).
#include <memory>
#include <vector>

#include "engine/render/Material.hpp"
#include "foundation/base/SingletonMB.hpp"

class ColorManager : public SingletonMB<ColorManager> {
public:
    static constexpr int kColorCount = 5;

    // The material given to every placed piece that is not fixedMaterial (per engine).
    static std::shared_ptr<engine::Material> TubeMaterial();
    static void SetTubeMaterial(std::shared_ptr<engine::Material> material);

    std::vector<std::shared_ptr<engine::Material>> TubeMaterials;
    int CurrentColorIndex = 0;

    // Before each generation.
    void Init();
};

struct ColorManagerState {
    explicit ColorManagerState(engine::Engine&) {}
    std::shared_ptr<engine::Material> tubeMaterial;
};
