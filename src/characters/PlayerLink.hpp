#pragma once
// What the player's controller tells the race's score and the race flow, which live in the race
// subsystem's managers: one per-engine set of hooks, bound by those managers when they exist.
// A hook left empty does nothing, so the player can ride, steer and fall in a bare test scene.
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

struct PlayerLink {
    explicit PlayerLink(engine::Engine&) {}

    // ---- the race's score ----
    std::function<void()> PlayerJumped;
    std::function<void()> PlayerHit;
    std::function<void()> PlayerKilledSomeone;
    std::function<void(float airTime, bool showNotification, bool landedOnTube)> BonusAirCoins;
    std::function<void()> BonusPerfectLandCoin;
    std::function<void()> SpeedBoostUsed;
    std::function<void()> CollectCoin;
    std::function<void()> PoolCollectableHit;
    std::function<void(float seconds)> AddTimeSpentOnTube;
    std::function<void()> UpdatePlayerPos;

    // ---- the race flow ----
    std::function<void(bool withTrigger)> RaceFinished;
    std::function<void()> DisableTouch;
    std::function<void()> PreGameOver;
    std::function<void()> GameOver;

    // ---- track pickups: a mid-air collectable taken by the player's body ----
    std::function<void(engine::GameObject& collectable, engine::Transform& body)> CollectMidAir;

    static PlayerLink& Of(engine::Engine& engine) { return engine.GetSystem<PlayerLink>(); }
};
