#pragma once
// The root of a world's scenery scene, around the start of the track or around the finish pool.
// On its first frame it registers with the world being loaded, which places it on the current
// track. The start scenery is hidden 3 s after a race starts (the racers have left it behind)
// and shown again when the menu opens; opening the menu within those 3 s cancels the pending
// hide. Hiding switches its children off, so the root keeps receiving the events. A finish
// scenery ignores race starts.
//
// An environment may bring its own fog (useFogRuntime): it takes over the scene's fog when it
// starts and puts back, when it is destroyed, exactly the fog it found then, whatever another
// environment did in between.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"

class TubeSceneController;

class EnvironmentController : public engine::Component {
public:
    EnvironmentController() = default;
    EnvironmentController(const EnvironmentController& other)
        : Component(other),
          isStartEnvironment(other.isStartEnvironment),
          useFogRuntime(other.useFogRuntime),
          fogStart(other.fogStart),
          fogEnd(other.fogEnd),
          fogColor(other.fogColor),
          fogEnabled(other.fogEnabled) {}

    static constexpr float kHideAfterStartSeconds = 3.0f;

    bool isStartEnvironment = false;
    bool useFogRuntime = false;
    float fogStart = 40, fogEnd = 300;  // metres, linear fog
    engine::Color fogColor{0.7f, 0.85f, 1, 1};
    bool fogEnabled = true;
    // The scene's fog found when the environment started.
    bool prevFogEnabled = false;
    engine::Color prevFogColor{0, 0, 0, 1};
    float prevFogStart = 0, prevFogEnd = 0;

    // Copies the tube's world position and rotation; a null tube changes nothing.
    void SetPosition(const TubeSceneController* tube);
    void SetPosition(engine::Vec3 position, engine::Quat rotation);
    void SetSceneryVisible(bool visible);
    void HideEnvironment();
    void RestoreEnvironment();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine HideAfterStart();
    void ApplyOwnFog();
    bool m_Listening = false;
    bool m_FogTaken = false;
    engine::RoutineHandle m_Hide;
};
