/*
 * Puts the power-up objects together in code, from primitive meshes and sprite names.
 * BuildPowerupHub makes the templates for the box and the effects, creates the upgrade manager,
 * and hands the templates to a hub that is switched on only when complete. BuildRouletteDisplay
 * makes the canvas part on its own; PowerUpView looks the hub up at run time, so neither builder
 * needs the other's result. Objects from CreateTemplate are patterns to copy, while those from
 * CreateObject live in the scene.
 */
#include "powerups/PowerupBuilders.hpp"

#include <memory>

#include "characters/RacerLayers.hpp"
#include "economy/PowerUpKinds.hpp"
#include "engine/core/ChildObject.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/AudioSource.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "powerups/ElectricPowerupController.hpp"
#include "powerups/ElectricSpark.hpp"
#include "powerups/FreezeController.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/PowerupController.hpp"
#include "powerups/RocketController.hpp"
#include "powerups/ShieldController.hpp"
#include "powerups/Sprint1Container.hpp"
#include "powerups/WhirlpoolPowerupController.hpp"
#include "screens/LeaderboardBuilders.hpp"
#include "screens/LeaderboardColorPicker.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/TrackSpace.hpp"

namespace powerups {

namespace {

// Box, duck and spark each get their follower as a child object, and the PathFollower is returned
// because the owners keep a reference to it.
PathFollower& AddFollower(engine::Engine& e, engine::GameObject& parent) {
    engine::GameObject& go = Child(e, "Follower", parent);
    // Still until the owner starts it on the track (a duck waits for its launch).
    go.AddComponent<engine::SplineFollower>().SetFollow(false);
    return go.AddComponent<PathFollower>();
}

// The mesh comes in by value and is moved into shared ownership, so a freshly built one is not
// copied. The string names the material.
void AddMesh(engine::GameObject& go, engine::Mesh mesh, engine::Color color, const char* material) {
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
    auto m = engine::Material::Create(material);
    m->SetColor(engine::Material::MainColor, color);
    renderer.SetSharedMaterial(m);
}

// The tag and the trigger sit together on Visual, so whatever touches the collider finds the tag
// on the same object. The model hangs below it and can be changed without touching the pickup.
engine::GameObject& BuildBox(engine::Engine& e) {
    engine::GameObject& root = e.CreateTemplate("PowerupBox");
    auto& box = root.AddComponent<PowerupController>();
    box.pathFollower = &AddFollower(e, root);
    box.SplineFollowerGO = &box.pathFollower->GetGameObject();
    box.ControlGO = &Child(e, "Control", root);
    engine::GameObject& visual = Child(e, "Visual", root);
    visual.SetTag("powerup");
    auto& trigger = visual.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(0.9f);
    // Raised to the model's height: with radius 0.9 the sphere reaches from -0.3 to 1.5 above
    // Visual's origin.
    trigger.SetCenter({0, 0.6f, 0});
    trigger.SetIsTrigger(true);
    engine::GameObject& model = Child(e, "Model", visual);
    model.GetTransform().SetLocalPosition({0, 0.6f, 0});
    AddMesh(model, engine::MeshBuilder::Box({0.9f, 0.9f, 0.9f}), {1.0f, 0.8f, 0.1f, 1}, "ItemBox");
    box.PowerupVisual = &visual;
    // Comes after the follower is set, because it dereferences box.pathFollower.
    AddTrackSpaceMover(root, *box.pathFollower, racer_layers::Pickup, racer_layers::Default);
    return root;
}

// The name serves both the template and its material. The freeze and the whirlpool use the same
// sphere, told apart by colour; both pass an alpha of 0.6, so the racer inside can show through.
engine::GameObject& Skin(engine::Engine& e, const char* name, engine::Color color) {
    engine::GameObject& skin = e.CreateTemplate(name);
    AddMesh(skin, engine::MeshBuilder::Sphere(0.9f, 12, 8), color, name);
    return skin;
}

// Unlike the box, the duck gets no collider and no track-space mover here; the template holds its
// model, follower and hit effect.
engine::GameObject& BuildDuck(engine::Engine& e) {
    engine::GameObject& root = e.CreateTemplate("RubberDuck");
    auto& duck = root.AddComponent<RocketController>();
    duck.GO = &Child(e, "Model", root);
    AddMesh(*duck.GO, engine::MeshBuilder::Sphere(0.35f, 12, 8), {1.0f, 0.9f, 0.0f, 1}, "RubberDuck");
    duck.pathFollower = &AddFollower(e, root);
    duck.HitVFX = &Child(e, "HitVFX", root, false);
    return root;
}

engine::GameObject& BuildSpark(engine::Engine& e) {
    engine::GameObject& root = e.CreateTemplate("ElectricSpark");
    auto& spark = root.AddComponent<ElectricSpark>();
    auto& line = root.AddComponent<engine::LineRenderer>();
    // The line's points are read as world positions, so moving the spark's own object does not
    // shift them a second time.
    line.SetUseWorldSpace(true);
    line.SetStartWidth(0.15f);
    line.SetEndWidth(0.15f);
    spark.lineRenderer = &line;
    spark.pathFollower = &AddFollower(e, root);
    return root;
}

}  // namespace

// The skin, spark, box and duck templates are built on the way, as arguments or assigned values,
// so each exists before the object that refers to it is used.
Sprint1Container& BuildPowerupHub(engine::Engine& e) {
    engine::GameObject& freeze = e.CreateTemplate("FreezeController");
    freeze.AddComponent<FreezeController>().freezeObj = &Skin(e, "IceSkin", {0.6f, 0.85f, 1.0f, 0.6f});

    engine::GameObject& giant = e.CreateTemplate("GiantShield");
    giant.AddComponent<ShieldController>();

    engine::GameObject& electric = e.CreateTemplate("ElectricPowerupController");
    electric.AddComponent<ElectricPowerupController>().Settings.ElectricSparkPrefab = &BuildSpark(e);

    engine::GameObject& whirlpool = e.CreateTemplate("WhirlpoolPowerupController");
    whirlpool.AddComponent<WhirlpoolPowerupController>().Settings.WhirlpoolPrefab =
        &Skin(e, "WhirlpoolSkin", {0.1f, 0.4f, 0.9f, 0.6f});

    engine::GameObject& upgradesObject = e.CreateObject("PowerUpV2Manager");
    auto& upgrades = upgradesObject.AddComponent<PowerUpV2Manager>();
    auto& upgradeSound = upgradesObject.AddComponent<engine::AudioSource>();
    // PlayPowerUpClip drops a clip while this source is sounding, so the source must be silent
    // until the first upgrade.
    upgradeSound.SetPlayOnAwake(false);
    upgrades.powerUpAudioSource = &upgradeSound;

    // Hooks are bound when the hub is enabled: its templates are set before it joins the scene.
    engine::GameObject& hubObject = e.CreateObject("Sprint1Container");
    hubObject.SetActive(false);
    auto& hub = hubObject.AddComponent<Sprint1Container>();
    hub.PowerupPrefab = &BuildBox(e);
    hub.freezeController = &freeze;
    // The hub's field names differ from the kinds: shield takes the giant effect, and rocket below
    // takes the rubber duck.
    hub.shield = &giant;
    hub.rocket = &BuildDuck(e);
    hub.ElectricPowerupController = &electric;
    hub.WhirlpoolPowerupController = &whirlpool;
    // One row per kind: the live choice is uniform over the four it keeps (the whirlpool row goes).
    for (PowerUpEnum kind : {PowerUpEnum::Freeze, PowerUpEnum::Shield, PowerUpEnum::RubberDuck,
                             PowerUpEnum::Electric, PowerUpEnum::Whirlpool})
        hub.PowerUpShowConf.push_back({kind, 1, 1, 1});
    auto& colors = hubObject.AddComponent<LeaderboardColorPicker>();
    // The colour bands are filled in while the hub is still inactive, like the templates.
    LeaderboardBuilders::FillColorBands(colors);
    hub.leaderboardColors = &colors;
    // Has to stay the last step before the return; whatever is assigned after it would be missing
    // when the hub's enable code runs.
    hubObject.SetActive(true);
    return hub;
}

// The view sits on the root and only the Roulette child is switched on and off. On the child
// itself, hiding the group would also stop the view's Update.
PowerUpView& BuildRouletteDisplay(engine::Engine& e, engine::Transform* canvas) {
    engine::GameObject& root = engine::CreateUiObject(e, "PowerUpView", canvas);
    auto& view = root.AddComponent<PowerUpView>();
    engine::GameObject& group = engine::CreateUiObject(e, "Roulette", &root.GetTransform());
    engine::RectTransform& rect = *group.GetComponent<engine::RectTransform>();
    // Both anchors are at the top centre, so the group hangs 260 units below the upper edge
    // whatever the screen height.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetAnchoredPosition({0, -260});
    rect.SetSizeDelta({220, 260});
    // In the game's style (sprite names of ui/UiStyle): the chosen power-up on a dark rounded
    // tile, a lock badge on its corner while the roulette turns, the time left as a bar under it.
    engine::GameObject& bg = engine::CreateUiObject(e, "Backdrop", &group.GetTransform());
    bg.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    auto& tile = bg.AddComponent<engine::Image>();
    tile.SetSprite("ui_panel_dark");
    // Switched off on all five images, so the display does not take touches meant for the controls
    // behind it.
    tile.SetRaycastTarget(false);
    engine::GameObject& icon = engine::CreateUiObject(e, "Icon", &group.GetTransform());
    icon.GetComponent<engine::RectTransform>()->SetSizeDelta({150, 150});
    view._powerUpIcon = &icon.AddComponent<engine::Image>();
    view._powerUpIcon->SetRaycastTarget(false);
    engine::GameObject& lock = engine::CreateUiObject(e, "Lock", &group.GetTransform());
    lock.GetComponent<engine::RectTransform>()->SetSizeDelta({64, 64});
    // With centred anchors the 64-unit badge covers 44 to 108 on both axes and sticks out 8 units
    // past the tile's edge at 100.
    lock.GetComponent<engine::RectTransform>()->SetAnchoredPosition({76, 76});
    auto& badge = lock.AddComponent<engine::Image>();
    badge.SetSprite("icon_lock");
    badge.SetRaycastTarget(false);
    engine::GameObject& track = engine::CreateUiObject(e, "BarTrack", &group.GetTransform());
    track.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -122});
    track.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 28});
    auto& trackImage = track.AddComponent<engine::Image>();
    trackImage.SetSprite("ui_bar");
    trackImage.SetRaycastTarget(false);
    engine::GameObject& bar = engine::CreateUiObject(e, "Bar", &group.GetTransform());
    engine::RectTransform& barRect = *bar.GetComponent<engine::RectTransform>();
    // Same place and size as the track, so the track shows through wherever the fill has drained.
    // With centred anchors its top edge is at -108, 8 units below the tile.
    barRect.SetAnchoredPosition({0, -122});
    barRect.SetSizeDelta({200, 28});
    auto& fill = bar.AddComponent<engine::Image>();
    fill.SetSprite("ui_bar_fill");
    fill.SetRaycastTarget(false);
    // PowerUpView drives the bar through SetFillAmount, which shows only on an image of the Filled
    // type.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    view._progressBar = &fill;
    view._viewGroup = &group;
    view._powerUpBg = &bg;
    view._lockObject = &lock;
    // The order is the meaning: SelectIndex passes a position in this list, so index 3 shows the
    // giant. Reordering it without the roulette indices would reveal the wrong icon. The turning
    // icons go through all five names, whatever the hub can choose.
    view._powerUpIcons = {"PowerUpFreeze", "PowerUpRubberDuck", "PowerUpElectric", "PowerUpGiant",
                          "PowerUpWhirlpool"};
    // Hidden until the first SelectIndex. Left active, the cycle would start counting by itself
    // and after _durationRoulette reveal icon 0 with a duration of 0.
    group.SetActive(false);
    return view;
}

}  // namespace powerups
