#pragma once
// The main menu's view of the player's racer between races: the player's own skin, enlarged and
// turned towards the viewer, framed by the race camera in its menu pose. When the countdown
// starts (or the player is revived) the racer and the camera go back to the race pose.
//
// Rules kept here:
// - The showcase and the race share one model: the adopted skin is the player's racer's own
//   skin instance, so only its container (the skin's parent) is posed, never the skin's copy.
// - Orientation without an adopted skin does nothing.
// - The menu pose is taken at the end of the race intro (OnReadyToRace); the play pose at the
//   countdown's start and at a revive.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "foundation/SingletonMB.hpp"

class ShowcaseCharacter : public SingletonMB<ShowcaseCharacter> {
public:
    // The race camera's child transform (the one carrying the engine camera).
    engine::Ref<engine::Transform> cam;
    // The player's current skin instance.
    engine::Ref<engine::GameObject> currentCharacter;

    static constexpr engine::Vec3 ShowcaseContainerPos{7.52f, 2.5f, -8};
    static constexpr engine::Vec3 ShowcaseContainerAngles{0, -30, 0};
    static constexpr float ShowcaseContainerScale = 2;
    static constexpr engine::Vec3 MenuCamPos{0, 4, -10};
    static constexpr engine::Vec3 MenuCamAngles{32, 3, 0};
    static constexpr engine::Vec3 PlayCamPos{0, 1.83f, -6.72f};
    static constexpr engine::Vec3 PlayCamAngles{27, 0, 0};
    static constexpr engine::Vec3 PlayContainerPos{0, 0.4f, 0};

    // Adopts the player's skin instance (the racer's own) and turns it to the viewer.
    void InitializeCharacter(engine::GameObject* skin, bool showcaseEffect);
    // The menu pose of the racer and the camera.
    void Init();
    void OnCountDownStart();
    void OnRevive();

    void SetShowcaseOrientation();
    void SetShowcaseCamera();
    void SetPlayView();
    void SetToDefault();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transform* Container() const;
    void HandleCharacterInstantiate(engine::GameObject* skin);
};
