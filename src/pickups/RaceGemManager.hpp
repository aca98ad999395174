#pragma once
// Keeper of the race's one gem. It hands the generator its gem template and delay range
// (RaceTrackLink), starts the gem the generator's timer spawns, pays the player's pickup into
// the wallet (gems, placement in_game) and plays the gem's collect effect, and removes the gem
// when the race is over: when the race completes, when the generator stops spawning gems, and
// when the race flow leaves or rebuilds a race.
//
// Rules kept here:
// - At most one gem per race: CurrentGem is this race's, and removing it clears the generator's
//   IsGemSpawned so the next race can have one. Removing when there is no gem changes nothing.
// - A collected gem hides its visual but stays (and stays CurrentGem) until it is removed.
// - Removing puts the gem back in the race's pool (Despawn), or destroys one that has none.
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "pickups/RaceGemController.hpp"

class RaceGemManager : public SingletonMB<RaceGemManager> {
public:
    RaceGemManager() = default;
    RaceGemManager(const RaceGemManager& other) = default;

    engine::Ref<engine::GameObject> raceGemPrefab;
    engine::Vec2 spawnTimeMinMax{20, 40};  // seconds after the race start
    engine::Ref<RaceGemController> CurrentGem;

    const engine::Ref<engine::GameObject>& RaceGemPrefab() const { return raceGemPrefab; }
    engine::Vec2 SpawnTimeMinMax() const { return spawnTimeMinMax; }

    // The generator's timer spawned `gem`: it becomes this race's gem and starts riding.
    void InitGem(engine::GameObject& gem);
    void PlayCurrentGemCollectFX();
    void DestroyCurrentGem();
    // The player took `amount` gems.
    void PickupGems(int amount);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool m_Listening = false;
};
