#pragma once
// The main menu's view of the player's racer between races: the player's own skin, enlarged and
// turned towards the viewer, with the selected floatie and glider standing beside it and a
// shadow under it, framed by the race camera in its menu pose. Something newly selected pops in
// with an appearance effect. When the countdown starts (or the player is revived) the racer and
// the camera go back to the race pose and the showcased floatie and glider go.
//
// Rules kept here:
// - The showcase and the race share one model: the adopted skin is the player's racer's own
//   skin instance, so only its container (the skin's parent) is posed, and the skin is turned to
//   face the viewer only while in the menu pose.
// - The floatie and glider shown are copies of the player's, owned by the showcase: a new one
//   replaces the one before, and the play pose removes them.
// - Orientation without an adopted skin does nothing.
// - The player's nickname board is hidden in the menu pose and shown again in the play pose: it
//   rides the racer's body, which stays where the race starts while the skin is posed beside the
//   floatie, so it would name an empty spot; the menu's profile bar carries the name there.
// - The menu pose is taken at the end of the race intro (OnReadyToRace); the play pose at the
//   countdown's start and at a revive.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace engine {
class ParticleSystem;
}

class ShowcaseCharacter : public SingletonMB<ShowcaseCharacter> {
public:
    // The race camera's child transform (the one carrying the engine camera).
    engine::Ref<engine::Transform> cam;
    // The player's current skin instance.
    engine::Ref<engine::GameObject> currentCharacter;
    // The showcased copies of the selected floatie and glider (world objects of the showcase).
    engine::Ref<engine::GameObject> currentFloatie, currentGlider;
    engine::Ref<engine::ParticleSystem> appearanceEffect, upgradeEffect;
    engine::Ref<engine::GameObject> showcaseCharacterShadow;

    static constexpr engine::Vec3 ShowcaseContainerPos{7.52f, 2.5f, -8};
    static constexpr engine::Vec3 ShowcaseContainerAngles{0, -30, 0};
    static constexpr float ShowcaseContainerScale = 2;
    // The skin turns round to face the viewer in the menu.
    static constexpr engine::Vec3 ShowcaseSkinAngles{0, 180, 0};
    static constexpr engine::Vec3 MenuCamPos{0, 4, -10};
    static constexpr engine::Vec3 MenuCamAngles{32, 3, 0};
    static constexpr engine::Vec3 PlayCamPos{0, 1.83f, -6.72f};
    static constexpr engine::Vec3 PlayCamAngles{27, 0, 0};
    static constexpr engine::Vec3 PlayContainerPos{0, 0.4f, 0};
    // Where the floatie and the glider stand in the menu, in the world.
    static constexpr engine::Vec3 FloatiePos{4.6f, 0.35f, -5.2f};
    static constexpr engine::Vec3 FloatieAngles{0, 135, 0};
    static constexpr float FloatieScale = 1.25f;
    static constexpr engine::Vec3 GliderPos{3.5f, 2.75f, -2.9f};
    static constexpr engine::Vec3 GliderAngles{0, 190, 0};
    static constexpr float GliderScale = 1.75f;
    static constexpr engine::Vec3 ShadowPos{7.3f, 0.05f, -5.3f};
    static constexpr float PopInFrom = 0.15f;
    static constexpr float PopInTime = 0.3f;

    // Adopts the player's skin instance (the racer's own) and turns it to the viewer; with
    // `showcaseEffect` it pops in with the appearance effect.
    void InitializeCharacter(engine::GameObject* skin, bool showcaseEffect);
    // Takes a copy of the selected floatie (glider) made under the player, and stands it beside
    // the racer; the previous one goes.
    void InitializeFloatie(engine::GameObject* floatie, bool showcaseEffect);
    void InitializeGlider(engine::GameObject* glider, bool showcaseEffect);
    // The menu pose of the racer and the camera.
    void Init();
    void OnCountDownStart();
    void OnRevive();

    void SetShowcaseOrientation();
    void SetShowcaseCamera();
    void SetPlayView();
    void SetToDefault();
    // The pop-in: from 0.15 of its scale back to it, overshooting.
    static void AnimateShowcaseSelection(engine::Transform& target);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transform* Container() const;
    void ShowNickname(bool shown);
    void ShowShadow();
    void Place(engine::GameObject& model, engine::Vec3 position, engine::Vec3 angles, float scale, bool effect);
};
