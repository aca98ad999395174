#pragma once
// The base of every bot: a racer (CharController) driven by code instead of touch. It binds the
// racer's owner callbacks to its own virtual operations, carries what the rest of the game reads
// about a bot (index in the bot manager's list, standing, finish, name, profile) and presents
// the bot to the race manager as an IRaceRacer.
//
// Rules kept here:
// - InitBot replaces every owner callback of the racer (never adds to them) and re-arms the
//   finish, so a bot reused for a new race reports afresh.
// - LandAheadPlayer acts once per landing: while the bot is dropping ahead of the player a
//   second call and RepositionBehindPlayer do nothing; the next landing clears it.
// - A position report equal to the held one does nothing.
#include <memory>
#include <string>
#include <vector>

#include "characters/CharController.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "race/rules/IRaceRacer.hpp"

class BotManager;
namespace Assets::PlayerProfiles::Source {
class PlayerProfile;
}

class BotController : public engine::Component, public IRaceRacer {
public:
    static constexpr float LandAheadDistance = 50;

    engine::Ref<CharController> characterController;
    std::string nickname;
    std::string flag;  // the sprite name of the bot's country flag
    int botIndex = 0;
    int currentRacePos = 0;
    bool FinishedRace = false;
    float RaceFinishTime = 0;
    float spawnOffset = 0;
    engine::RoutineHandle AirControlroutineC;
    bool ControlEnabled = false;
    bool isLandingAheadPlayer = false;
    std::string profileName;  // the display name of the bot's profile, empty without one
    std::shared_ptr<Assets::PlayerProfiles::Source::PlayerProfile> _profile;
    engine::Ref<engine::GameObject> freezeSkinCashe;

    // ---- operations the bot kinds refine ----
    virtual void InitBot(int bi, float SpawnOffset);
    virtual void DisableControl() { ControlEnabled = false; }
    virtual void EnableControl() { ControlEnabled = true; }
    virtual void StartBot() {}
    virtual void CharacterJumped(bool isSuicide, CharController* killerChar, bool playerBumpedBot,
                                 bool isTrampJump);
    virtual void KilledSomeone(CharController* deadChar);
    virtual void ImpactCallback() {}
    virtual void LandedCallback();
    virtual void ControlFeedback(float newRot);
    virtual void CharacterGorImpact() {}
    virtual void UpdatePassedDistance(float dist) { (void)dist; }
    virtual void SetDifficultySpeed(float s);

    // ---- calls of the racer and the power-ups ----
    void ReachedLastTubeEnd();
    void SetName(const std::string& nick, const std::string& flagSprite);
    void SetProfile(const std::string& displayName);
    void SetProfile(std::shared_ptr<Assets::PlayerProfiles::Source::PlayerProfile> profile);
    const std::string& GetProfile() const { return profileName; }
    // Makes this racer's copy of a skin the power-ups may show on it (the ice, the whirlpool), kept
    // hidden under `holder` until shown on the racer's visual: a freeze mid-race shows it instead
    // of making one, and puts it back under the holder when it ends.
    void KeepSkin(const engine::GameObject* skinTemplate, engine::Transform& holder);
    void StarFreezing(engine::GameObject* freezeSkinObj);
    void StartWhirlpool(engine::GameObject* whirlpoolSkinObj, float time);
    void Unfreeze();

    // ---- IRaceRacer ----
    float DistancePassed() const override;
    bool IsPlayer() const override { return false; }
    int CurrentRacePos() const override { return currentRacePos; }
    void SetRacePosition(int NewPos) override;
    float RaceSpeed() const override;
    void SetRaceSpeed(float s) override;
    float CurrentTotalSpeed() const override;
    void CopySpeed(const IRaceRacer& source) override;
    CharacterStatus Status() const override;
    void ReviveCharacter(float distance) override;
    bool IsControlEnabled() const override { return ControlEnabled; }
    bool HasFinishedRace() const override { return FinishedRace; }
    float FinishTime() const override { return RaceFinishTime; }
    void LandAheadPlayer() override;
    void RepositionBehindPlayer(float pos) override;
    void CheckNameVisibility() override;

protected:
    // The kept skins go with the bot (they wait outside its hierarchy while hidden).
    void OnDestroy() override;
    // The player's racer, or null when the race has no player.
    CharController* PlayerRacer() const;

private:
    void ShowSkin(engine::GameObject* skinTemplate);
    // Hides the shown skin: a kept one is switched off, any other destroyed.
    void HideSkin();
    struct KeptSkin {
        const engine::GameObject* from = nullptr;
        engine::Ref<engine::GameObject> skin;
        engine::Ref<engine::Transform> holder;
    };
    std::vector<KeptSkin> m_KeptSkins;
};
