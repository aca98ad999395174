#pragma once
// Loads the current cup's world scenery for every race. The race flow asks for it once the track
// is built; when the scenery is ready the manager raises EnvironmentsReady (the race flow sets up
// the racers on it), then IsInitialized turns true for good (the start-up loader waits for it)
// and OnWorldLoaded is raised. A world that stays the same between races keeps its scenes and is
// only moved onto the new track.
//
// One load runs at a time: a request made while one is in flight waits for it, and each request
// ends in exactly one EnvironmentsReady. A world id that is not configured is logged, the old world
// is unloaded and the environment cleared, and the race goes on without scenery (EnvironmentsReady
// is still raised), so a bad cup list can never leave the game waiting under the loading curtain.
// At its first frame the manager checks that every cup's world is configured and logs any that is
// not. Loads run under the high background-loading priority and put it back to normal after.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "meta/WorldEnvironment.hpp"

struct WorldManagerState {
    explicit WorldManagerState(engine::Engine&) {}
    bool initialized = false;
    engine::Event<> onWorldLoaded;
};

class WorldManager : public SingletonMB<WorldManager> {
public:
    WorldManager() = default;
    WorldManager(const WorldManager& other)
        : SingletonMB<WorldManager>(other), _worldConfiguration(other._worldConfiguration) {}

    std::shared_ptr<WorldConfiguration> _worldConfiguration;  // set by the scene
    // Raised once per request, when its scenery is ready (or known to be missing).
    engine::Event<> EnvironmentsReady;

    static bool IsInitialized();
    static engine::Event<>& OnWorldLoaded();

    WorldEnvironment* Environment() const { return _environment.get(); }
    WorldConfiguration* Configuration() const { return _worldConfiguration.get(); }
    bool IsLoading() const { return m_Loading; }

    void LoadWorldEnvironment(std::string_view worldId);
    // Null, after logging "World with id <id> not found.", for an id no world has.
    const WorldSettings* GetWorldSettings(std::string_view worldId) const;
    const std::string* GetWorldImage(std::string_view worldId) const;
    void ApplyWorldSettings(const WorldSettings& worldSettings);
    // Every cup's world is configured; logs each one that is not.
    bool CheckCupWorlds() const;

protected:
    void Start() override;

private:
    engine::Routine ProcessRequests();
    engine::Routine LoadOne(std::string worldId);
    void FinishRequest();

    std::unique_ptr<WorldEnvironment> _environment;
    std::deque<std::string> m_Requests;
    bool m_Loading = false;
};
