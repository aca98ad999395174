#pragma once
// The root of a world's scenery scene, around the start of the track or around the finish pool.
// On its first frame it registers with the world being loaded, which places it on the current
// track. The start scenery is hidden 3 s after a race starts (the racers have left it behind)
// and shown again when the menu opens; hiding switches its children off, so the root keeps
// receiving the events.
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

class TubeSceneController;

class EnvironmentController : public engine::Component {
public:
    EnvironmentController() = default;
    EnvironmentController(const EnvironmentController& other)
        : Component(other), isStartEnvironment(other.isStartEnvironment) {}

    bool isStartEnvironment = false;
    static constexpr float kHideAfterStartSeconds = 3.0f;

    // Copies the tube's world position and rotation; a null tube changes nothing.
    void SetPosition(const TubeSceneController* tube);
    void SetSceneryVisible(bool visible);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnRaceStart();
    void OnMainMenu();
    bool m_Listening = false;
};
