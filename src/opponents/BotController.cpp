// The bot base: initialisation, the bound callbacks, the race manager's view and the skins.
#include "opponents/BotController.hpp"

#include "foundation/profiles/PlayerProfile.hpp"

#include "characters/CharPositionIndicatorController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/TextMesh.hpp"
#include "foundation/base/EventBus.hpp"
#include "opponents/BotManager.hpp"

void BotController::InitBot(int bi, float SpawnOffset) {
    spawnOffset = SpawnOffset;
    botIndex = bi;
    CharController* cc = characterController.Get();
    // Without a racer only the offset and the index are stored; the callbacks stay unbound and the
    // finish is not re-armed.
    if (!cc) {
        engine::Log::Error("Bot {} has no racer to drive", bi);
        return;
    }
    cc->InitCharacter(CharController::CharType::Bot);
    engine::Vec2 speeds{0, 0};
    // With no bot manager both bounds stay 0, so the default speed is drawn from 0 to 0.
    if (BotManager* manager = BotManager::Instance()) speeds = manager->MinMaxSpeed;
    cc->SetDefaultSpeed(GetEngine().GetRandom().Range(speeds.x, speeds.y));
    // The callbacks capture this bot and call its virtual methods, so a derived bot's overrides
    // run without binding anything themselves. They hold a plain pointer, so the bot has to
    // outlive their use by the racer.
    cc->SetDisableControlCallback([this] { DisableControl(); });
    cc->SetEnableControlCallback([this] { EnableControl(); });
    cc->SetJumpedCallback([this](bool suicide, CharController* killer, bool bumped, bool tramp) {
        CharacterJumped(suicide, killer, bumped, tramp);
    });
    cc->SetKilledCallback([this](CharController* dead) { KilledSomeone(dead); });
    // Every impact of a bot also ends a self jump: both ride on the one impact callback.
    cc->SetImpactCallback([this] {
        // The order matters to overrides: the impact reaction runs while the self jump is still
        // on, and only then is the jump ended.
        ImpactCallback();
        CharacterGorImpact();
    });
    cc->SetLandedCallback([this] { LandedCallback(); });
    cc->SetControlFeedback([this](float rot) { ControlFeedback(rot); });
    FinishedRace = false;
    isLandingAheadPlayer = false;
    // Zero stands for no position reported yet, so the first non-zero standing of a new race gets
    // past the equality check in SetRacePosition.
    currentRacePos = 0;
}

void BotController::CharacterJumped(bool, CharController*, bool, bool) {}

// Only announces the kill, with the count read from the racer's contacts; nothing is counted here.
void BotController::KilledSomeone(CharController* deadChar) {
    if (CharController* cc = characterController.Get())
        EventBus::OnCharacterKill().Invoke(cc->Contacts().Kills(), cc, deadChar);
}

void BotController::LandedCallback() {
    // An override that needs to know whether this was a drop ahead of the player must read the
    // flag before calling the base.
    isLandingAheadPlayer = false;
    if (AirControlroutineC) StopRoutine(AirControlroutineC);
    AirControlroutineC = {};
}

void BotController::ControlFeedback(float newRot) {
    if (CharController* cc = characterController.Get()) cc->ControlCharacter(newRot, 0, false, 0);
}

void BotController::SetDifficultySpeed(float s) {
    if (CharController* cc = characterController.Get()) cc->SetDifficultySpeed(s);
}

void BotController::ReachedLastTubeEnd() {
    FinishedRace = true;
    RaceFinishTime = GetEngine().GetTime().GameTime();
}

void BotController::SetName(const std::string& nick, const std::string& flagSprite) {
    // The name and flag are kept even when the racer has no label to show them on.
    nickname = nick;
    flag = flagSprite;
    CharController* cc = characterController.Get();
    if (CharPositionIndicatorController* label = cc ? cc->charPositionIndicatorController.Get() : nullptr)
        if (engine::TextMesh* text = label->nickname.Get()) text->SetText(nick);
}

void BotController::SetProfile(const std::string& displayName) {
    profileName = displayName;
    CharController* cc = characterController.Get();
    if (CharPositionIndicatorController* label = cc ? cc->charPositionIndicatorController.Get() : nullptr)
        label->UpdateProfile(displayName);
}

void BotController::SetProfile(std::shared_ptr<Assets::PlayerProfiles::Source::PlayerProfile> profile) {
    _profile = std::move(profile);
    // The parameter has been moved from, so the name is read from the member. A null profile
    // clears both the stored name and the label's text source by passing an empty string.
    SetProfile(_profile ? _profile->Name : std::string());
}

void BotController::KeepSkin(const engine::GameObject* skinTemplate, engine::Transform& holder) {
    if (!skinTemplate) return;
    // One live copy is kept per template: a repeated call returns here, even with another holder,
    // and the first holder stays in use.
    for (const KeptSkin& k : m_KeptSkins)
        if (k.from == skinTemplate && k.skin) return;
    // Entries whose copy has been destroyed are dropped, so the template can be given a fresh one
    // below.
    std::erase_if(m_KeptSkins, [](const KeptSkin& k) { return k.skin.IsEmpty(); });
    engine::Engine& e = GetEngine();
    // Made and switched off in one batch: nothing of it wakes until it is first shown.
    e.BeginBatch();
    engine::GameObject& skin = e.Instantiate(*skinTemplate, &holder);
    skin.SetActive(false);
    // Its room among the racer's visual's children is made now, as the race is made ready: the
    // first freeze or whirlpool then moves it in without growing the visual's list.
    if (CharController* cc = characterController.Get())
        if (CharVisualController* visual = cc->charVisualController.Get(); visual && visual->characterVisualContainer) {
            // The trip to the visual and back leaves the copy under its holder, where HideSkin
            // will also return it.
            skin.GetTransform().SetParent(&visual->characterVisualContainer->GetTransform(), false);
            skin.GetTransform().SetParent(&holder, false);
        }
    e.EndBatch();
    m_KeptSkins.push_back({skinTemplate, engine::Ref<engine::GameObject>(&skin), engine::Ref<engine::Transform>(&holder)});
}

void BotController::OnDestroy() {
    // A copy already destroyed elsewhere reads as null and is skipped.
    for (const KeptSkin& k : m_KeptSkins)
        if (engine::GameObject* skin = k.skin.Get()) GetEngine().Destroy(*skin);
    m_KeptSkins.clear();
}

void BotController::HideSkin() {
    engine::GameObject* old = freezeSkinCashe.Get();
    // The reference is cleared before anything else, so a second call finds nothing to hide.
    freezeSkinCashe = {};
    if (!old) return;
    // The search compares the shown object itself and not its template, because a skin made on the
    // spot in ShowSkin is not in this list and has to be destroyed.
    for (const KeptSkin& k : m_KeptSkins)
        if (k.skin.Get() == old) {
            // Off the racer's visual while hidden: the visual's own children are its skins, and
            // a skin change replaces them by their place among the children.
            old->SetActive(false);
            old->GetTransform().SetParent(k.holder.Get(), false);
            return;
        }
    GetEngine().Destroy(*old);
}

void BotController::ShowSkin(engine::GameObject* skinTemplate) {
    // The old skin goes first, before the checks below, so at most one is shown and a null
    // template simply removes the current one.
    HideSkin();
    CharController* cc = characterController.Get();
    CharVisualController* visual = cc ? cc->charVisualController.Get() : nullptr;
    if (!skinTemplate || !visual || !visual->characterVisualContainer) return;
    engine::Transform& container = visual->characterVisualContainer->GetTransform();
    // The skin sits 0.5 above the container: a container at height 2 puts it at 2.5.
    const engine::Vec3 at = container.Position() + engine::Vec3{0, 0.5f, 0};
    const engine::Quat upright{1, 0, 0, 0};
    for (const KeptSkin& k : m_KeptSkins)
        if (engine::GameObject* kept = k.from == skinTemplate ? k.skin.Get() : nullptr) {
            // The parent is set before the position and rotation, since moving the copy under
            // another parent afterwards would disturb the pose. It is switched on last, so it
            // appears already in place.
            kept->GetTransform().SetParent(&container, false);
            kept->GetTransform().SetPosition(at);
            kept->GetTransform().SetRotation(upright);
            kept->SetActive(true);
            freezeSkinCashe = engine::Ref<engine::GameObject>(kept);
            return;
        }
    // No copy was kept for this template, so one is made now; HideSkin will destroy it instead of
    // storing it.
    engine::GameObject& skin = GetEngine().Instantiate(*skinTemplate, at, upright, &container);
    freezeSkinCashe = engine::Ref<engine::GameObject>(&skin);
}

void BotController::StarFreezing(engine::GameObject* freezeSkinObj) {
    // The racer is frozen even when there is no skin to show.
    if (CharController* cc = characterController.Get()) cc->FreezeCharacter();
    ShowSkin(freezeSkinObj);
}

void BotController::StartWhirlpool(engine::GameObject* whirlpoolSkinObj, float time) {
    if (CharController* cc = characterController.Get()) {
        // Same as a plain freeze, with the spin added once the racer is frozen; the time goes to
        // the spin only, and the skin stays until Unfreeze or the next ShowSkin.
        cc->FreezeCharacter();
        cc->RotateCharacter(time);
    }
    ShowSkin(whirlpoolSkinObj);
}

void BotController::Unfreeze() {
    CharController* cc = characterController.Get();
    // A racer that died while frozen is not released, but its skin is still taken away.
    if (cc && cc->CharacterAlive) cc->UnFreezeCharacter();
    HideSkin();
}

// ---- the race manager's view ----

float BotController::DistancePassed() const {
    const CharController* cc = characterController.Get();
    // A bot without a racer or a path counts as having covered no distance, so the race manager
    // can still read it.
    return cc && cc->pathFollower ? cc->pathFollower->FollowerDistancePassed : 0.0f;
}

void BotController::SetRacePosition(int NewPos) {
    if (NewPos == currentRacePos) return;
    currentRacePos = NewPos;
    if (CharController* cc = characterController.Get()) cc->RacePositionUpdated(NewPos);
}

float BotController::RaceSpeed() const {
    const CharController* cc = characterController.Get();
    return cc ? cc->Speed().RaceSpeed() : 0.0f;
}

void BotController::SetRaceSpeed(float s) {
    if (CharController* cc = characterController.Get()) cc->SetRaceSpeed(s);
}

float BotController::CurrentTotalSpeed() const {
    const CharController* cc = characterController.Get();
    return cc ? cc->GetCurrentTotalSpeed() : 0.0f;
}

void BotController::CopySpeed(const IRaceRacer& source) {
    // Takes the other racer's total speed, not its race speed, and hands it to this racer as one
    // number.
    if (CharController* cc = characterController.Get()) cc->CopySpeed(source.CurrentTotalSpeed());
}

CharacterStatus BotController::Status() const {
    const CharController* cc = characterController.Get();
    // With no racer the bot reports OnTube, the same as one that is riding normally.
    return cc ? cc->characterStatus() : CharacterStatus::OnTube;
}

void BotController::ReviveCharacter(float distance) {
    if (CharController* cc = characterController.Get()) cc->ReviveCharacter(distance);
}

CharController* BotController::PlayerRacer() const {
    PlayerController* player = PlayerController::Instance();
    return player ? player->characterController.Get() : nullptr;
}

void BotController::LandAheadPlayer() {
    if (isLandingAheadPlayer) return;
    CharController* cc = characterController.Get();
    CharController* player = PlayerRacer();
    // The checks come before the flag is raised: a call that finds no player or path leaves the
    // bot free to try again, instead of blocking it until a landing.
    if (!cc || !player || !player->pathFollower) return;
    isLandingAheadPlayer = true;
    // The target is measured along the player's path: with the player at 300 the bot is sent to
    // 350.
    cc->SetLandAheadPosition(player->pathFollower->FollowerDistancePassed + LandAheadDistance);
}

void BotController::RepositionBehindPlayer(float pos) {
    if (isLandingAheadPlayer) return;
    if (CharController* cc = characterController.Get()) cc->SetFollowOffset(pos);
}

void BotController::CheckNameVisibility() {
    CharController* cc = characterController.Get();
    if (CharPositionIndicatorController* label = cc ? cc->charPositionIndicatorController.Get() : nullptr)
        label->CheckTextVisibility();
}
