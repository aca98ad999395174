#pragma once
// What the race's referee (RaceManager) needs of a racer. The player's controller and every bot
// present their racer through it, so the standings, the rubber-banding, the finish and the
// revive work on whatever drives a racer, and the race subsystem needs nothing of the
// characters or the opponents. Operations only bots have (landing ahead of the player, being
// lined up behind the player, the first-race tuning) do nothing by default.
#include "foundation/base/RacerStates.hpp"

// How a bot treats a racer next to it (the bots' logic; the first races pin some of them).
enum class BotIteractionType : int { Killer = 0, Disabled = 1, Avoider = 2, Preventer = 3, Bumper = 4 };

class IRaceRacer {
public:
    virtual ~IRaceRacer() = default;

    // Metres along the track: the racer's path follower's FollowerDistancePassed.
    virtual float DistancePassed() const = 0;
    virtual bool IsPlayer() const = 0;

    // The owner's 0-based place (-1 before the first report) and the report of a new one.
    virtual int CurrentRacePos() const = 0;
    virtual void SetRacePosition(int position) = 0;

    // The rubber-band speed term, and the racer's whole speed.
    virtual float RaceSpeed() const = 0;
    virtual void SetRaceSpeed(float speed) = 0;
    virtual float CurrentTotalSpeed() const = 0;
    // Ride at `source`'s whole speed without changing any of this racer's own speed terms.
    virtual void CopySpeed(const IRaceRacer& source) = 0;

    virtual CharacterStatus Status() const = 0;
    virtual void ReviveCharacter(float distance) = 0;

    // Finish bookkeeping.
    virtual bool IsControlEnabled() const = 0;
    virtual bool HasFinishedRace() const = 0;
    virtual float FinishTime() const = 0;

    // ---- bots only ----
    virtual void LandAheadPlayer() {}
    virtual void RepositionBehindPlayer(float distance) { (void)distance; }
    virtual void SetDefaultControlAngle(float angle) { (void)angle; }
    virtual void SetDefaultIteractionType(BotIteractionType type) { (void)type; }
    // The bot's position indicator re-checks whether its name label shows.
    virtual void CheckNameVisibility() {}
};
