#pragma once
// Decides what happens when two racers touch on a tube: the one hit from behind is sped up and
// the one behind braked; in a side contact the stronger sideways mover wins, the loser is
// pushed sideways (usually off the tube) and the winner briefly loses control. It also settles
// the player's special contacts (giant shield on, bots frozen) and the hits of the rubber-duck
// and electric power-ups. Contacts come from the racers' bodies through RacerLink::CharsCollided,
// bound while this manager lives.
//
// Rules kept here:
// - Nothing is resolved from Init() until StartChecking(); then contacts stay on for the rest of
//   the race, finish included.
// - Every contact arrives twice, once from each racer. A bot's report with the player as the
//   other racer does nothing (the player's report handles it); a bot pair is handled only from
//   the report whose first racer has the larger botIndex, so every pair reacts once.
// - In the contact force, equal sideways projections go to the first racer.
// - colDirStatus and rand carry over from one special contact to the next, never reset.
// - KillHelper comes from the general configuration; a served value that is not finite is
//   logged once and the default (1) is used instead.
// - Resolution allocates nothing: every primitive acts on the two racers in place.
//
// The speed-up, braking and bump-decay tuning the racers read lives in RacerLink::tuning; the
// sideways force tuning (BumpForceK, MinMaxBumpForce) lives here.
#include <functional>

#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"

class CharController;
class CharRigidController;
class RaceManager;
class PlayerController;

class CharsIteractionManager : public SingletonMB<CharsIteractionManager> {
public:
    // Which side of racer 1 racer 2 touched.
    enum class CollisionDirectionStatus {
        CollidedFromBack = 0,
        CollidedFromFront = 1,
        CollidedFromRight = 2,
        CollidedFromLeft = 3
    };

    static constexpr float kDefaultKillHelper = 1;

    RaceManager* m_RaceManager = nullptr;
    PlayerController* m_PlayerController = nullptr;
    // Optional rule for pushes from behind; nothing assigns it in this game.
    std::function<bool()> KillOnBumpFromBehind;
    bool CheckingEnabled = false;
    CollisionDirectionStatus colDirStatus = CollisionDirectionStatus::CollidedFromBack;
    int rand = 0;
    // Editor values. Every sideways push is BumpForceK times its force: with 2.5 a bot that loses
    // a side contact to another on the upper half of the wall goes over the rim, and a hard
    // sideways hit by the player throws a bot out from lower down, while the player's own losses
    // (reduced in the hybrid meta) leave it on the tube unless it rides near the rim.
    float BumpForceK = 2.5f;
    engine::Vec2 MinMaxBumpForce{20, 60};

    // The power-up hub's states (giant shield, frozen bots, a pending duck shot); empty: off.
    // TakeRocketShot answers whether a shot was pending and clears it.
    std::function<bool()> ShieldOn;
    std::function<bool()> BotsFrozen;
    std::function<bool()> TakeRocketShot;

    void Init() { CheckingEnabled = false; }
    void StartChecking() { CheckingEnabled = true; }

    void CharsCollided(CharRigidController& char1, CharRigidController& char2);
    void RocketBotCollided(CharRigidController& botRigid);
    void ElectricBotCollided(CharRigidController& botRigid);

    CollisionDirectionStatus GetCollisionDirecitonStatus(const CharController& char1,
                                                         const CharController& char2,
                                                         bool sharkCollision) const;
    float GetCollisionForcePriority(const CharController& char1, const CharController& char2);
    float GetCollisionForcePriorityOnShield(const CharController& char1, const CharController& char2);

    // ---- primitives: the racer acted on first ----
    void AccelerateChar(CharController& target, CharController& bumperChar);
    void BrakeChar(CharController& target);
    void BumpToRightChar(CharController& target, float BumpForce, CharController& bumperChar);
    void BumpToLeftChar(CharController& target, float BumpForce, CharController& bumperChar);
    void StopControl(CharController& target, float BumpForce);

    // The general configuration's KillHelper, or its default when that is not finite.
    float KillHelper() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float ForcePriority(const CharController& char1, const CharController& char2, bool boost,
                        float boostScale);
    void PlayerContact(CharController& player, CharController& bot);
    void ShieldContact(CharController& player, CharController& bot);
    void FrozenContact(CharController& player, CharController& bot);
    void BotPair(CharController& bot1, CharController& bot2);
    CharController* PlayerRacer() const;
    bool PlayerInSharkMode() const;
    void SharkKill() const;

    mutable bool m_KillHelperLogged = false;
};
