// Contact resolution between racers: classification of a touching pair and the reactions.
#include "opponents/CharsIteractionManager.hpp"

#include <cmath>
#include <limits>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/base/EventBus.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "opponents/HybridMeta.hpp"
#include "race/rules/RaceManager.hpp"

using Dir = CharsIteractionManager::CollisionDirectionStatus;

namespace {

// Null when the racer has no rigid controller; the helpers and callers below each handle that
// case.
engine::Transform* BodyOf(const CharController& c) {
    const CharRigidController* rigid = c.charRigidController.Get();
    return rigid ? &rigid->GetTransform() : nullptr;
}

engine::Vec3 PositionOf(const CharController& c) {
    const engine::Transform* t = BodyOf(c);
    return t ? t->Position() : engine::Vec3{0, 0, 0};
}

bool Boosting(const CharController& c) {
    return c.characterIteractionStatus() == CharIteractionStatus::Boosting;
}

// The world x component of v projected onto the racer's right axis.
float SideProjectionX(const CharController& c, engine::Vec3 v) {
    // With a unit right axis of (0.6, 0.8, 0) and v = (5, 0, 0), the dot product is 3 and the
    // result 0.6 * 3 = 1.8. The sign therefore refers to world x, not to the racer's own right.
    const engine::Transform* t = BodyOf(c);
    if (!t) return 0;
    const engine::Vec3 right = t->Right();
    const float sq = engine::Vector3f::SqrMagnitude(right);
    // A right axis of almost no length would make the division below blow up.
    if (sq < std::numeric_limits<float>::min()) return 0;
    return right.x * engine::Vector3f::Dot(v, right) / sq;
}

// Gives the zero vector for lengths up to 1e-5, so racers at the same spot never cause a division
// by zero. AccelerateChar tests for that zero.
engine::Vec3 Direction(engine::Vec3 v) {
    const float m = engine::Vector3f::Magnitude(v);
    return m > 1e-5f ? v / m : engine::Vec3{0, 0, 0};
}

// Gives -1 for a racer that the bot manager does not know, or when there is no manager.
int BotIndexOf(const CharController& c) {
    const BotManager* bots = BotManager::Instance();
    const BotController* bot = bots ? bots->BotOf(c) : nullptr;
    return bot ? bot->botIndex : -1;
}

}  // namespace

// The two cached pointers may be null if those managers do not exist yet, so later readers fall
// back to Instance().
void CharsIteractionManager::Awake() {
    SingletonMB<CharsIteractionManager>::Awake();
    m_RaceManager = RaceManager::Instance();
    m_PlayerController = PlayerController::Instance();
    // The callback captures this, so it must not outlive the manager; OnDestroy clears it.
    GetEngine().GetSystem<RacerLink>().CharsCollided =
        [this](CharRigidController& a, CharRigidController& b) { CharsCollided(a, b); };
}

void CharsIteractionManager::OnDestroy() {
    GetEngine().GetSystem<RacerLink>().CharsCollided = nullptr;
}

// Reads the served factor on each call and replaces it only when it is infinite or NaN; zero and
// negative values pass through. The flag keeps the warning to one per manager, although this runs
// on many contacts.
float CharsIteractionManager::KillHelper() const {
    const ABTestLoader* loader = ABTestLoader::Instance();
    const float k = loader ? loader->generalConfig.KillHelper : kDefaultKillHelper;
    if (std::isfinite(k)) return k;
    if (!m_KillHelperLogged)
        engine::Log::Warning("CharsIteractionManager: served KillHelper {} is not finite; using {}", k,
                             kDefaultKillHelper);
    m_KillHelperLogged = true;
    return kDefaultKillHelper;
}

CharController* CharsIteractionManager::PlayerRacer() const {
    const PlayerController* p = m_PlayerController ? m_PlayerController : PlayerController::Instance();
    return p ? p->characterController.Get() : nullptr;
}

bool CharsIteractionManager::PlayerInSharkMode() const {
    const CharController* p = PlayerRacer();
    return p && p->SharkModeEnabled();
}

// Does not test shark mode itself: it forwards to the player's visual controller whenever there is
// one.
void CharsIteractionManager::SharkKill() const {
    if (CharController* p = PlayerRacer())
        if (CharVisualController* v = p->charVisualController.Get()) v->SharkKill();
}

// ---- entry ----

void CharsIteractionManager::CharsCollided(CharRigidController& char1, CharRigidController& char2) {
    // Routes a touching pair to one handler. The player is handled only as char1; a pair with the
    // player second is dropped, so the handlers can rely on the argument order.
    if (!CheckingEnabled) return;
    CharController* c1 = char1.charController.Get();
    CharController* c2 = char2.charController.Get();
    if (!c1 || !c2 || c1 == c2) return;
    if (c1->IsPlayer()) {
        // The shield is asked first and so wins over frozen bots. A hook that is not set counts as
        // off.
        if (ShieldOn && ShieldOn()) {
            ShieldContact(*c1, *c2);
        } else if (BotsFrozen && BotsFrozen()) {
            // Releases the body first; FrozenContact then releases the bot's controller and
            // applies the bumps.
            char2.UnFreeze();
            FrozenContact(*c1, *c2);
        } else {
            PlayerContact(*c1, *c2);
        }
    } else if (!c2->IsPlayer()) {
        BotPair(*c1, *c2);
    }
}

// ---- classification ----

Dir CharsIteractionManager::GetCollisionDirecitonStatus(const CharController& char1,
                                                        const CharController& char2,
                                                        bool sharkCollision) const {
    // Points from char2 to char1, so a small angle to char1's forward means char1 is ahead and was
    // hit from behind. With char2 straight ahead of char1 the angle is 180, which gives
    // CollidedFromFront.
    const engine::Vec3 d = Direction(PositionOf(char1) - PositionOf(char2));
    const engine::Transform* body = BodyOf(char1);
    if (!sharkCollision && body) {
        const float a = engine::Vector3f::Angle(d, body->Forward());
        if (a <= 30) return Dir::CollidedFromBack;
        const bool boosting = Boosting(char1);
        // A boosting racer that is riding gets a front hit at every angle above 30 degrees, so
        // side results are left to racers that are not boosting, not riding, or in a shark
        // collision.
        if ((a > 150 && !boosting) || (boosting && char1.Riding().Status() == CharRidingStatus::Riding))
            return Dir::CollidedFromFront;
    }
    // Below 90 degrees char1 lies on the right of char2, so the blow came from its left. Without a
    // body the angle is taken as 0, which also gives left.
    const float s = body ? engine::Vector3f::Angle(d, body->Right()) : 0;
    return s < 90 ? Dir::CollidedFromLeft : Dir::CollidedFromRight;
}

// Compares the sideways speeds of both racers and returns a signed force: positive when char1
// wins, negative when char2 does. Equal speeds go to char1. It reads the members colDirStatus and
// rand as earlier code left them, so a caller that wants a new rand must draw it before the call.
float CharsIteractionManager::ForcePriority(const CharController& char1, const CharController& char2,
                                            bool boost, float boostScale) {
    engine::Vec3 vel1 = char1.Riding().Velocity();
    const engine::Vec3 vel2 = char2.Riding().Velocity();
    // Adds a push along world x to char1's velocity, which raises its sideways share and so its
    // claim to win. rand picks only the direction of the push: 0 to 5 gives +x, 6 and above -x.
    if (boost && colDirStatus == Dir::CollidedFromFront)
        vel1 = vel1 + engine::Vec3{rand < 6 ? 1.0f : -1.0f, 0, 0} * boostScale;
    const float p1 = SideProjectionX(char1, vel1);
    const float p2 = SideProjectionX(char2, vel2);
    const bool firstWins = std::abs(p1) >= std::abs(p2);
    const CharController& winner = firstWins ? char1 : char2;
    const float p = firstWins ? p1 : p2;
    // A winning bot gets this flat force whatever its speed; only a winning player's force grows
    // with speed.
    float magnitude = MinMaxBumpForce.x / 3;
    if (winner.IsPlayer()) {
        // With bounds of 5 and 10, a sideways speed of 2 gives 6, while a speed of 4 gives 12 and
        // is cut to 10.
        magnitude = 3 * std::abs(p);
        // A clamp that cannot hold (editor bounds reversed) keeps the larger bound.
        magnitude = std::fmin(std::fmax(magnitude, MinMaxBumpForce.x), MinMaxBumpForce.y);
        if (!std::isfinite(magnitude)) magnitude = MinMaxBumpForce.y;
    }
    return firstWins ? magnitude : -magnitude;
}

float CharsIteractionManager::GetCollisionForcePriority(const CharController& char1,
                                                        const CharController& char2) {
    // The shot hook below is asked even when frozen bots have already set boost, so a pending shot
    // is spent in that case too.
    bool boost = BotsFrozen && BotsFrozen();
    // The pending shot is spent by whichever contact computes a force first.
    if (TakeRocketShot && TakeRocketShot()) boost = true;
    return ForcePriority(char1, char2, boost, std::numeric_limits<float>::max());
}

float CharsIteractionManager::GetCollisionForcePriorityOnShield(const CharController& char1,
                                                                const CharController& char2) {
    // Always boosts, and does not ask TakeRocketShot, so a shield contact leaves a pending shot
    // for a later one.
    return ForcePriority(char1, char2, true, 5000);
}

// ---- contacts ----

void CharsIteractionManager::PlayerContact(CharController& player, CharController& bot) {
    // Uses the rand and colDirStatus kept from earlier contacts; this handler sets neither of
    // them.
    float f = GetCollisionForcePriority(player, bot);
    const bool shark = player.SharkModeEnabled();
    // With the hybrid meta on, a force of 30 becomes 6.5, or 6493.5 when the player is boosting or
    // in shark mode. The sign is kept, so the winner stays the same.
    if (opponents::HybridMetaOn()) f = f * (shark || Boosting(player) ? 6493.5f : 6.5f) / 30;
    const Dir dir = GetCollisionDirecitonStatus(player, bot, shark);
    const float F = std::abs(f);
    // A boosting player counts as the winner even when the bot was faster sideways; the test below
    // treats shark mode the same way.
    const bool won = f > 0 || Boosting(player);
    switch (dir) {
        case Dir::CollidedFromFront:
            // Hits from the front or back ignore who won: the racer behind brakes and the one
            // ahead speeds up.
            BrakeChar(player);
            AccelerateChar(bot, player);
            racer_feedback::Effect([](SoundEffect& s) { s.Play_AIHitBehind(); });
            return;
        case Dir::CollidedFromBack:
            AccelerateChar(player, bot);
            BrakeChar(bot);
            racer_feedback::Effect([](SoundEffect& s) { s.Play_TouchPlayerFromBehind(); });
            return;
        case Dir::CollidedFromLeft:
        case Dir::CollidedFromRight: {
            const bool left = dir == Dir::CollidedFromLeft;
            if (!won && !shark) {
                const RaceManager* race = m_RaceManager ? m_RaceManager : RaceManager::Instance();
                // Softens the bump on a losing player, more so while the race number is 0: a force
                // of 6 becomes 2 there and 3 later. Without a race manager the divisor is 2.
                const float m = race && race->m_RaceNum() == 0 ? 3.0f : 2.0f;
                // A blow from the left throws the player right, away from the bot.
                if (left)
                    BumpToRightChar(player, F / m, bot);
                else
                    BumpToLeftChar(player, F / m, bot);
                // The bumping racer gets the undivided force here; only the player's own bump is
                // softened.
                StopControl(bot, F);
            } else {
                // KillHelper scales only the contacts that the player wins, both the bump on the
                // bot and the player's own StopControl.
                const float k = KillHelper();
                SharkKill();
                if (left)
                    BumpToLeftChar(bot, F * k, player);
                else
                    BumpToRightChar(bot, F * k, player);
                StopControl(player, F * k);
            }
            return;
        }
    }
}

void CharsIteractionManager::ShieldContact(CharController& player, CharController& bot) {
    // Drawn before the force because ForcePriority reads rand, and used again below to choose the
    // side.
    rand = GetEngine().GetRandom().Range(0, 10);
    const float f = GetCollisionForcePriorityOnShield(player, bot);
    const Dir dir = GetCollisionDirecitonStatus(player, bot, player.SharkModeEnabled());
    colDirStatus = dir;
    // The sign is dropped: under the shield the bot is thrown whoever was faster.
    const float F = std::abs(f) * KillHelper();
    SharkKill();
    // A side hit throws the bot away from the player. Front and back hits have no side, so rand
    // decides: 6 and above goes right, below 6 left.
    const bool right = dir == Dir::CollidedFromRight ||
                       ((dir == Dir::CollidedFromBack || dir == Dir::CollidedFromFront) && rand >= 6);
    if (right)
        BumpToRightChar(bot, F, player);
    else
        BumpToLeftChar(bot, F, player);
    StopControl(player, F);
}

// Hits a bot that was frozen until this contact. Unlike the shield contact, it does not call
// StopControl on the player.
void CharsIteractionManager::FrozenContact(CharController& player, CharController& bot) {
    rand = GetEngine().GetRandom().Range(0, 10);
    const float f = GetCollisionForcePriority(player, bot);
    colDirStatus = GetCollisionDirecitonStatus(player, bot, player.SharkModeEnabled());
    // The bot's controller is released before the bumps below reach the racer.
    if (BotManager* bots = BotManager::Instance())
        if (BotController* b = bots->BotOf(bot)) b->Unfreeze();
    SharkKill();
    const float F = std::abs(f) * 9000 * KillHelper();
    // The bot gets both bumps, left first, so with the player as bumper OnBump fires once for each
    // side.
    BumpToLeftChar(bot, F, player);
    BumpToRightChar(bot, F, player);
}

void CharsIteractionManager::BotPair(CharController& bot1, CharController& bot2) {
    // Handles a pair only in the order with the higher index first, so a contact reported both
    // ways round acts once. Two racers without an index are both -1 and are skipped.
    if (BotIndexOf(bot1) <= BotIndexOf(bot2)) return;
    // With no player in the pair the size is always a third of MinMaxBumpForce.x; the sideways
    // speeds decide only the sign, that is, who gets bumped.
    const float f = GetCollisionForcePriority(bot1, bot2);
    const Dir dir = GetCollisionDirecitonStatus(bot1, bot2, false);
    const float F = std::abs(f);
    switch (dir) {
        case Dir::CollidedFromBack:
            AccelerateChar(bot1, bot2);
            BrakeChar(bot2);
            return;
        case Dir::CollidedFromFront:
            BrakeChar(bot1);
            AccelerateChar(bot2, bot1);
            return;
        case Dir::CollidedFromRight:
            // bot2 is on the right here. If bot1 wins, bot2 is thrown right; otherwise bot1 is
            // thrown left. Either way the pair separates, and the racer that did the bumping gets
            // StopControl.
            if (f > 0) {
                BumpToRightChar(bot2, F, bot1);
                StopControl(bot1, F);
            } else {
                BumpToLeftChar(bot1, F, bot2);
                StopControl(bot2, F);
            }
            return;
        case Dir::CollidedFromLeft:
            if (f > 0) {
                BumpToLeftChar(bot2, F, bot1);
                StopControl(bot1, F);
            } else {
                BumpToRightChar(bot1, F, bot2);
                StopControl(bot2, F);
            }
            return;
    }
}

// ---- power-up hits ----

void CharsIteractionManager::RocketBotCollided(CharRigidController& botRigid) {
    CharController* player = PlayerRacer();
    CharController* bot = botRigid.charController.Get();
    if (!player || !bot) return;
    rand = GetEngine().GetRandom().Range(0, 10);
    const float f = GetCollisionForcePriority(*player, *bot);
    colDirStatus = GetCollisionDirecitonStatus(*player, *bot, false);
    SharkKill();
    const float k = KillHelper();
    const float G = std::abs(f) * 5000 * k;
    BumpToLeftChar(*bot, G, *player);
    BumpToRightChar(*bot, G, *player);
    // Leaves out the factor of 5000: with a force of 2 and a KillHelper of 1, the bot is bumped
    // with 10000 and the player gets 2.
    StopControl(*player, std::abs(f) * k);
}

// Works like the rocket hit, but bumps the bot to one side only, chosen by an even draw, and
// leaves rand as it was.
void CharsIteractionManager::ElectricBotCollided(CharRigidController& botRigid) {
    CharController* player = PlayerRacer();
    CharController* bot = botRigid.charController.Get();
    if (!player || !bot) return;
    const float f = GetCollisionForcePriority(*player, *bot);
    colDirStatus = GetCollisionDirecitonStatus(*player, *bot, false);
    SharkKill();
    const float k = KillHelper();
    const float G = std::abs(f) * 5000 * k;
    if (GetEngine().GetRandom().Range(0.0f, 1.0f) < 0.5f)
        BumpToLeftChar(*bot, G, *player);
    else
        BumpToRightChar(*bot, G, *player);
    StopControl(*player, std::abs(f) * k);
}

// ---- primitives ----

void CharsIteractionManager::AccelerateChar(CharController& target, CharController& bumperChar) {
    // This and Impact apply to every target; the sideways push further down is added only when the
    // player is the bumper.
    target.Accelerate(&bumperChar);
    target.Impact();
    if (!bumperChar.IsPlayer()) return;
    bool push = Boosting(bumperChar);
    float force = 2;
    // This hook pushes even without a boost, and its force of 8 replaces the 2 of a boosting
    // player.
    if (KillOnBumpFromBehind && KillOnBumpFromBehind()) push = true, force = 8;
    if (!push) return;
    const engine::Vec3 d = Direction(PositionOf(target) - PositionOf(bumperChar));
    const engine::Transform* body = BodyOf(target);
    // Without a usable direction or body there is no angle to measure, so the push goes right.
    const bool degenerate = engine::Vector3f::SqrMagnitude(d) == 0 || !body;
    // Pushes the target towards the side of the bumper on which it already lies, so the two move
    // apart.
    if (degenerate || engine::Vector3f::Angle(d, body->Right()) < 90)
        BumpToRightChar(target, force, bumperChar);
    else
        BumpToLeftChar(target, force, bumperChar);
}

void CharsIteractionManager::BrakeChar(CharController& target) {
    target.Brake(false, 1, 1);
    target.Impact();
}

void CharsIteractionManager::BumpToRightChar(CharController& target, float BumpForce,
                                             CharController& bumperChar) {
    target.Impact();
    // Listeners hear of the bump before the target receives it, and only when the player is the
    // bumper.
    if (bumperChar.IsPlayer()) EventBus::OnBump().Invoke(CharIteractionStatus::BumpedToRight);
    // BumpForceK is applied here and in BumpToLeftChar, so callers must pass the force without it.
    target.BumpToRight(BumpForceK * BumpForce, &bumperChar);
}

void CharsIteractionManager::BumpToLeftChar(CharController& target, float BumpForce,
                                            CharController& bumperChar) {
    target.Impact();
    if (bumperChar.IsPlayer()) EventBus::OnBump().Invoke(CharIteractionStatus::BumpedToLeft);
    target.BumpToLeft(BumpForceK * BumpForce, &bumperChar);
}

// Takes the force as it is, without BumpForceK, unlike the two bump methods above.
void CharsIteractionManager::StopControl(CharController& target, float BumpForce) {
    target.Impact();
    target.BumpStopControl(BumpForce);
}
