/*
 * Chooses a colour index for the race and publishes the matching material in per-engine state,
 * where the static accessors read it without needing a ColorManager instance. Init has to run
 * before the pieces that take the material are placed.
 */
#include "race/track/ColorManager.hpp"

#include "engine/core/Log.hpp"
#include "foundation/save/DataManager.hpp"
#include "race/track/RaceTrackLink.hpp"

std::shared_ptr<engine::Material> ColorManager::TubeMaterial() {
    engine::Engine* e = engine::Engine::Current();
    // Null when no engine is current, or when no material has been set yet.
    return e ? e->GetSystem<ColorManagerState>().tubeMaterial : nullptr;
}

void ColorManager::SetTubeMaterial(std::shared_ptr<engine::Material> material) {
    if (engine::Engine* e = engine::Engine::Current())
        e->GetSystem<ColorManagerState>().tubeMaterial = std::move(material);
}

void ColorManager::Init() {
    RaceTrackLink& race = GetEngine().GetSystem<RaceTrackLink>();
    const int count = static_cast<int>(TubeMaterials.size());
    // The upper bound is exclusive, so the draw gives 0 to 4.
    auto draw = [&] { return GetEngine().GetRandom().Range(0, kColorCount); };
    if (race.raceNum == 0 || race.raceNum == 1) {
        CurrentColorIndex = 4;
    } else if (race.m_GenerateNewScene) {
        CurrentColorIndex = draw();
    } else {
        const int saved = DataManager::GetRaceSettings().LastSavedColor;
        if (saved >= 0 && saved < kColorCount) {
            CurrentColorIndex = saved;
        } else {
            // Nothing usable saved (first replay, or a damaged record): choose afresh.
            engine::Log::Warning("Saved tube colour {} is out of range, choosing a new one", saved);
            CurrentColorIndex = draw();
        }
    }
    // The index is valid as a colour but may still exceed the materials supplied. With 3 materials
    // and colour 4, the first material is used while CurrentColorIndex stays 4; with none, the
    // published material becomes null.
    if (CurrentColorIndex >= 0 && CurrentColorIndex < count) {
        SetTubeMaterial(TubeMaterials[CurrentColorIndex]);
    } else {
        engine::Log::Error("ColorManager has {} tube materials, colour {} cannot be used", count,
                           CurrentColorIndex);
        SetTubeMaterial(count > 0 ? TubeMaterials[0] : nullptr);
    }
}
