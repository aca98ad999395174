/*
 * Decides which generator serves the race. Three weak slots (track, booster settings, follower
 * registry) point at one component, either the normal scene manager or the custom generator, and
 * callers fetch the interface they need on each request. Switching modes tears the old level down
 * through optional hooks in LevelModeLink, then repoints the slots. An empty slot makes the
 * getters fall back to the normal setup.
 */
#include "race/track/LevelManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "race/track/LevelGenerator.hpp"
#include "race/track/LevelModeLink.hpp"
#include "race/track/LirrowSceneManager.hpp"

void LevelManager::Awake() {
    SingletonMB<LevelManager>::Awake();
    SetNormal();
}

Lirrow::SceneManager* LevelManager::Default() {
    // Looked up on first use and again whenever the handle has gone empty, so a scene manager that
    // appears later is still found.
    if (!DefaultController) DefaultController = Lirrow::SceneManager::Instance();
    return DefaultController.Get();
}

void LevelManager::SetNormal() {
    Mode = LevelMode::Normal;
    ModeSetting = GameModeSetting::GetNormalMode();
    Lirrow::SceneManager* d = Default();
    // All three slots change together, so track, boosters and followers come from the same
    // generator. With no scene manager they stay empty and the next request tries again.
    m_LevelGenerator = engine::Ref<engine::Component>(d);
    m_LevelSettingProvider = engine::Ref<engine::Component>(d);
    m_PathFallowListener = engine::Ref<engine::Component>(d);
}

void LevelManager::BindManagers() {
    // The slots are read on every request, so everything that asks from now on gets the active
    // generator; nothing is cached elsewhere yet.
    if (m_LevelGenerator.IsEmpty()) SetNormal();
}

std::vector<engine::Ref<TubeSceneController>>& LevelManager::Tubes() {
    // Reads the normal scene manager's pieces in every mode; the active generator's are reached
    // through LevelGenerator().
    Lirrow::SceneManager* d = Default();
    return d ? d->Tubes() : m_NoTubes;
}

ILevelGenerator* LevelManager::LevelGenerator() const {
    // The fallback also resets Mode and ModeSetting, so a custom generator that has been destroyed
    // ends the custom mode here, on a const call.
    if (m_LevelGenerator.IsEmpty()) const_cast<LevelManager*>(this)->SetNormal();
    // The slot holds a plain component, so the interface is found by a run-time cast. Callers must
    // expect null, both from an empty slot and from a component without that interface.
    return dynamic_cast<ILevelGenerator*>(m_LevelGenerator.Get());
}

const TrackQuery* LevelManager::Track() const {
    const ILevelGenerator* generator = LevelGenerator();
    return generator ? &generator->Track() : nullptr;
}

ILevelSettingProvider* LevelManager::LevelSettingProvider() const {
    if (m_LevelSettingProvider.IsEmpty()) const_cast<LevelManager*>(this)->SetNormal();
    return dynamic_cast<ILevelSettingProvider*>(m_LevelSettingProvider.Get());
}

IPathFallowListener* LevelManager::PathFallowListener() const {
    if (m_PathFallowListener.IsEmpty()) const_cast<LevelManager*>(this)->SetNormal();
    return dynamic_cast<IPathFallowListener*>(m_PathFallowListener.Get());
}

bool LevelManager::SwitchToCustom(const LevelDesign& levelDesign) {
    ::LevelGenerator* custom = CustomLevelGenerator.Get();
    // Tested before anything is touched, so a failed switch leaves the current mode and level as
    // they were.
    if (!custom) {
        engine::Log::Error("LevelManager: no custom generator; the custom mode cannot start");
        return false;
    }
    LevelModeLink& link = GetEngine().GetSystem<LevelModeLink>();
    if (link.DeleteBots) link.DeleteBots();
    if (link.InitScore) link.InitScore(true);
    custom->SetLevel(levelDesign);
    Lirrow::SceneManager* d = Default();
    // Stops the normal generator's routines before its level is removed, so none of them goes on
    // working on it.
    if (d) d->StopAllRoutines();
    startingTube = d ? d->StartingTube() : nullptr;
    // Runs while the slots still name the outgoing generator, so whatever the hook asks of this
    // manager concerns the level being removed.
    if (link.RemoveExistingLevel) link.RemoveExistingLevel();
    custom->SetStartingTube(startingTube.Get());
    // Every custom design is raced as the wall-dodging mode, whatever mode it names.
    Mode = LevelMode::DodgeWall;
    ModeSetting = levelDesign.Setting;
    m_LevelGenerator = engine::Ref<engine::Component>(custom);
    m_LevelSettingProvider = engine::Ref<engine::Component>(custom);
    m_PathFallowListener = engine::Ref<engine::Component>(custom);
    BindManagers();
    EnvironmentIndex = levelDesign.EnvironmentIndex;
    engine::Log::Info("Custom mode \"{}\": {} pieces", levelDesign.Setting.Title, levelDesign.Tubes.size());
    // Comes last because the design, starting piece, rules, slots and environment must all be in
    // place before the track is built.
    if (link.GenerateAndPlay) link.GenerateAndPlay();
    return true;
}

void LevelManager::SwitchToNormal() {
    LevelModeLink& link = GetEngine().GetSystem<LevelModeLink>();
    if (link.InitScore) link.InitScore(true);
    // As in SwitchToCustom, the old level goes before SetNormal repoints the slots. No new track
    // is generated here; the switch ends by opening the menu.
    if (link.RemoveExistingLevel) link.RemoveExistingLevel();
    SetNormal();
    BindManagers();
    if (link.OpenMenu) link.OpenMenu();
}
