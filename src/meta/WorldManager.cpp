/*
 * Serves world requests from a queue, one at a time. LoadWorldEnvironment adds an id and starts
 * ProcessRequests if it is not running; that routine hands each id to LoadOne, which reuses,
 * replaces or clears the current environment. Every path of LoadOne ends in FinishRequest, which
 * tells the listeners. The initialized flag and the OnWorldLoaded event live in an engine system,
 * not in the manager.
 */
#include "meta/WorldManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSettings.hpp"
#include "meta/CupManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/TubeSceneController.hpp"
#include "foundation/base/BackgroundLoadingPriorityScope.hpp"

namespace {
// Null when no engine runs; IsInitialized then answers false.
WorldManagerState* State() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetSystem<WorldManagerState>() : nullptr;
}
}  // namespace

bool WorldManager::IsInitialized() {
    WorldManagerState* state = State();
    return state && state->initialized;
}

engine::Event<>& WorldManager::OnWorldLoaded() {
    static engine::Event<> detached;  // no engine runs: nobody can listen anyway
    WorldManagerState* state = State();
    return state ? state->onWorldLoaded : detached;
}

void WorldManager::Start() {
    CheckCupWorlds();
}

// True when there is no CupManager. Without a configuration every cup counts as missing. The loop
// does not stop at the first miss, so each one is logged.
bool WorldManager::CheckCupWorlds() const {
    CupManager* cups = CupManager::Instance();
    if (!cups) return true;
    bool allFound = true;
    for (const auto& cup : cups->Cups()) {
        bool found = false;
        if (_worldConfiguration)
            for (const WorldSettings& world : _worldConfiguration->_worldSettings)
                found = found || world._id == cup->Settings._worldId;
        if (!found) {
            engine::Log::Error("WorldManager: cup {} is set in world {}, which is not configured",
                               cup->Settings._name, cup->Settings._worldId);
            allFound = false;
        }
    }
    return allFound;
}

const WorldSettings* WorldManager::GetWorldSettings(std::string_view worldId) const {
    if (_worldConfiguration)
        for (const WorldSettings& world : _worldConfiguration->_worldSettings)
            if (world._id == worldId) return &world;
    engine::Log::Error("World with id {} not found.", worldId);
    return nullptr;
}

// The pointer leads into the configuration's own list, so it holds only while that list is
// unchanged.
const std::string* WorldManager::GetWorldImage(std::string_view worldId) const {
    const WorldSettings* world = GetWorldSettings(worldId);
    return world ? &world->_image : nullptr;
}

void WorldManager::ApplyWorldSettings(const WorldSettings& worldSettings) {
    // A world without a skybox leaves the previous one showing; the same goes for the tube
    // material below.
    if (worldSettings._skybox)
        GetEngine().GetSystem<engine::RenderSettings>().SetSkybox(worldSettings._skybox);
    if (!worldSettings._tubeMaterial) return;
    if (LevelManager* levels = LevelManager::Instance())
        for (const auto& tube : levels->Tubes())
            if (tube) tube->SetMaterial(worldSettings._tubeMaterial, true);
}

void WorldManager::LoadWorldEnvironment(std::string_view worldId) {
    // Copied into a string because the routine may read it long after the caller's view has ended.
    m_Requests.emplace_back(worldId);
    if (m_Loading) return;
    // Set before the routine starts, so a request made from one of its events is queued rather
    // than starting a second routine.
    m_Loading = true;
    StartRoutine(ProcessRequests());
}

engine::Routine WorldManager::ProcessRequests() {
    while (!m_Requests.empty()) {
        std::string worldId = std::move(m_Requests.front());
        // Removed before the wait, so ids arriving meanwhile line up behind it. If B is requested
        // while A loads, A finishes and raises its events, then B starts.
        m_Requests.pop_front();
        co_await LoadOne(std::move(worldId));
    }
    m_Loading = false;
}

engine::Routine WorldManager::LoadOne(std::string worldId) {
    using Pelmar::Common::Utils::BackgroundLoadingPriorityScope;
    // Same world: its scenes stay, but the roots are moved to the new track and the material is
    // applied again, since the tubes may be new.
    if (_environment && _environment->WorldId() == worldId) {
        _environment->UpdateStartPosition();
        _environment->UpdateFinishPosition();
        ApplyWorldSettings(_environment->WorldSettingsOf());
        FinishRequest();
        co_return;
    }
    if (_environment) {
        // The scope lives in the routine's frame, so the high priority lasts across the wait until
        // this block ends.
        BackgroundLoadingPriorityScope scope(platform::LoadingPriority::High);
        co_await _environment->Unload();
        // The old world's scenes are gone: nothing may take the same-world path onto them.
        _environment.reset();
    }
    // Looked up after the unload, so an unknown id still removes the old scenery.
    const WorldSettings* settings = GetWorldSettings(worldId);
    if (!settings) {
        engine::Log::Error("WorldManager: world {} is not configured; the race goes on without scenery",
                           worldId);
        FinishRequest();
        co_return;
    }
    // Current before its scenes load: their scenery roots register with it on their first frame.
    _environment = std::make_unique<WorldEnvironment>(*settings);
    {
        BackgroundLoadingPriorityScope scope(platform::LoadingPriority::High);
        co_await _environment->Load();
    }
    ApplyWorldSettings(_environment->WorldSettingsOf());
    FinishRequest();
}

void WorldManager::FinishRequest() {
    // The order matters: during the first EnvironmentsReady IsInitialized is still false, while
    // OnWorldLoaded listeners already see it true.
    EnvironmentsReady.Invoke();
    if (WorldManagerState* state = State()) state->initialized = true;
    OnWorldLoaded().Invoke();
}
