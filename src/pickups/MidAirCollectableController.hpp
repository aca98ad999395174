#pragma once
// A pick-up floating beside the track: the mid-air glider (and the chest-room key, which works
// the same way). Its sun sprite turns to the race camera at the end of every frame. When the
// player's body takes it, it raises OnDefaultGliderTaken, sits on the body, swaps its visual for
// its collect effects and removes itself 3 s later; a second touch changes nothing. Its root
// carries the trigger and the tag ("midAirCollectable" or "keyCollectable") the race flow clears
// at each build.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

class MidAirCollectableController : public engine::Component {
public:
    static constexpr float kRemoveAfterSeconds = 3;

    MidAirCollectableController() = default;
    MidAirCollectableController(const MidAirCollectableController& other);

    engine::Ref<engine::GameObject> visualContainer;
    engine::Ref<engine::Transform> BackgroundSun;
    engine::Ref<engine::GameObject> CollectEffects;

    void Collect(engine::Transform& body);
    bool IsCollected() const { return m_Collected; }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;

private:
    engine::Routine FaceCamera();
    bool m_Collected = false;
};
