/*
 * Fills three callback slots that other systems call, each turning a plain game object into a call
 * on its pickup component. OnEnable sets them and OnDisable empties them.
 */
#include "pickups/TrackPickups.hpp"

#include "characters/PlayerLink.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/SpawnPool.hpp"
#include "pickups/BoosterController.hpp"
#include "pickups/MidAirCollectableController.hpp"

void TrackPickups::OnEnable() {
    engine::Engine& e = GetEngine();
    // None of these callbacks captures this component; each works only on the objects passed in.
    e.GetSystem<RaceTrackLink>().InitBooster = [](engine::GameObject& pad) {
        if (BoosterController* booster = pad.GetComponent<BoosterController>()) {
            booster->Init();
            return;
        }
        engine::Log::Error("Booster template {} has no BoosterController", pad.Name());
        // A pad that cannot ride is put away instead of being left standing on the track.
        Despawn(pad);
    };
    e.GetSystem<RacerLink>().BoosterPadBoost = [](engine::GameObject& pad) {
        if (BoosterController* booster = pad.GetComponent<BoosterController>()) booster->Boost();
    };
    PlayerLink::Of(e).CollectMidAir = [](engine::GameObject& collectable, engine::Transform& body) {
        // The search goes up the parents, so the object passed in may sit below the one with the
        // controller.
        if (auto* pickup = collectable.GetComponentInParent<MidAirCollectableController>())
            pickup->Collect(body);
    };
}

void TrackPickups::OnDisable() {
    engine::Engine& e = GetEngine();
    e.GetSystem<RaceTrackLink>().InitBooster = nullptr;
    e.GetSystem<RacerLink>().BoosterPadBoost = nullptr;
    PlayerLink::Of(e).CollectMidAir = nullptr;
}
