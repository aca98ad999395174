/*
 * Builds the obstacle and pickup templates of the track in code and wires them to the components
 * that use them. Small helpers add a drawn mesh or a trigger box, the builders assemble object
 * trees from them and fill each controller's pointers, and the resulting handles travel together
 * in one TrackObjectTemplates. CreateTrackObjects then shares these out: the pad and glider go to
 * the track generator, while walls, jet and gem go to managers on a new scene object. The
 * templates must therefore be built before that call.
 */
#include "content/TrackObjectsContent.hpp"

#include <memory>
#include <string>

#include "characters/RacerLayers.hpp"
#include "engine/core/ChildObject.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/TrackSpace.hpp"
#include "obstacles/ObstacleController.hpp"
#include "obstacles/CustomObstacleManager.hpp"
#include "obstacles/ObstacleTrampManager.hpp"
#include "pickups/BoosterController.hpp"
#include "pickups/HighlightFinish.hpp"
#include "pickups/MidAirCollectableController.hpp"
#include "pickups/RaceGemController.hpp"
#include "pickups/RaceGemManager.hpp"
#include "pickups/TrackPickups.hpp"

namespace content {

using engine::Vec3;

namespace {

// Takes the mesh by value and moves it into shared const storage, so the renderer keeps it alive
// after the builder returns. Each call also creates its own material, so recolouring one part
// leaves the others alone.
void Draw(engine::GameObject& go, engine::Mesh mesh, const char* material, engine::Color colour) {
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
    auto m = engine::Material::Create(material);
    m->SetMainColor(colour);
    r.SetSharedMaterial(m);
}

// Size and centre are in the object's own space. The returned reference lets walls and jets list
// the box in their obstacle's boxColliders; the other callers ignore it.
engine::BoxCollider& Trigger(engine::GameObject& go, Vec3 size, Vec3 centre = {0, 0, 0}) {
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    box.SetCenter(centre);
    return box;
}

// A lane wall. The root stands 1.3 m from the centre line towards the wall (its down side); the
// wall reaches from 0.5 m to 2.1 m from the centre, across the racers' bodies, and spans about
// 50 degrees of the tube around its roll. Near-miss volumes flank it.
engine::GameObject& BuildWall(engine::Engine& e, const char* name, ObstaclePos lane, engine::Vec2 roll) {
    // The 1.6 m height is what gives the reach stated above: centred 1.3 m out, the box runs from
    // 1.3 - 0.8 = 0.5 m to 1.3 + 0.8 = 2.1 m. Drawn mesh and trigger share this size, so change it
    // here for both.
    constexpr Vec3 kWall{1.8f, 1.6f, 0.6f};
    engine::GameObject& root = e.CreateTemplate(name);
    root.SetTag("obstacleContainer");
    auto& obstacle = root.AddComponent<ObstacleController>();
    obstacle.obstaclePos = lane;
    obstacle.minMaxAngle = roll;
    engine::GameObject& visual = Child(e, "Visual", root);
    Draw(visual, engine::MeshBuilder::Box(kWall), "Obstacle Wall", {0.95f, 0.45f, 0.2f, 1});
    engine::GameObject& part = Child(e, "WallPart", visual);
    part.SetTag("obstacle");
    part.SetLayer(ObstacleController::kLayer);
    // Only the wall's own box is registered with the controller; the near-miss boxes below are
    // told apart by their tag and stay off this list.
    obstacle.boxColliders.emplace_back(&Trigger(part, kWall));
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& avoid = Child(e, "WallAvoid", visual);
        avoid.SetTag("WallAvoid");
        avoid.SetLayer(ObstacleController::kLayer);
        // The offset is half the wall plus half the volume: 0.9 + 0.4 = 1.3 m, so each box covers
        // 0.9 m to 1.7 m sideways and starts exactly where the wall ends. Deriving it from kWall
        // keeps them touching if the width changes.
        Trigger(avoid, {0.8f, kWall.y, kWall.z}, {side * (kWall.x / 2 + 0.4f), 0, 0});
    }
    obstacle.VisualContainer = &visual;
    // Parented to the root and not to Visual, so the particles do not depend on the state of the
    // visual, which also carries the wall's triggers.
    obstacle.BreakParticles = &Child(e, "BreakParticles", root, false);
    return root;
}

// A water jet: a spout on the wall whose water throws the racers that cross it into the air.
engine::GameObject& BuildJet(engine::Engine& e) {
    engine::GameObject& root = e.CreateTemplate("JetStream");
    root.SetTag("obstacleContainer");
    auto& obstacle = root.AddComponent<ObstacleController>();
    obstacle.obstaclePos = ObstaclePos::Center;
    obstacle.minMaxAngle = {-45, 45};
    obstacle.isJetstream = true;
    engine::GameObject& visual = Child(e, "Visual", root);
    Draw(visual, engine::MeshBuilder::Cylinder(0.5f, 0.4f, 12), "Jet Spout", {0.6f, 0.85f, 1, 1});
    visual.GetTransform().SetLocalPosition({0, -0.9f, 0});
    engine::GameObject& water = Child(e, "Water", root);
    water.SetTag("jetstream");
    water.SetLayer(ObstacleController::kLayer);
    // The box hangs on the root's origin and reaches 0.8 m up and down, so the spout, set 0.9 m
    // below, has its centre just under the water. Unlike a wall's, this trigger is not a child of
    // the visual.
    obstacle.boxColliders.emplace_back(&Trigger(water, {1.6f, 1.6f, 1.0f}));
    obstacle.VisualContainer = &visual;
    return root;
}

// What a pad and a gem share: the follower, the control point and the visible part.
template <class T>
T& BuildRider(engine::Engine& e, engine::GameObject& root, const char* surfaceName,
              engine::GameObject*& surface) {
    // T must offer pathFollower, SplineFollowerGO and ControlGO. The caller gets the controller as
    // the result and the visible part through the surface pointer, which is set before returning.
    auto& rider = root.AddComponent<T>();
    engine::GameObject& follower = Child(e, "Follower", root);
    follower.AddComponent<engine::SplineFollower>();
    rider.pathFollower = &follower.AddComponent<PathFollower>();
    rider.SplineFollowerGO = &follower.GetTransform();
    rider.ControlGO = &Child(e, "Control", root).GetTransform();
    surface = &Child(e, surfaceName, root);
    // Has to come after pathFollower is assigned above, since it is dereferenced here.
    AddTrackSpaceMover(root, *rider.pathFollower, racer_layers::Pickup, racer_layers::Default);
    return rider;
}

// The tree is root, BoosterVisual, Pad: the drawn slab and its trigger sit on the lowest level and
// the animator on the middle one. Inserting a level between them would break the grandparent
// lookup described below.
engine::GameObject& BuildBoosterPad(engine::Engine& e) {
    engine::GameObject& root = e.CreateTemplate("BoosterPad");
    root.SetTag("BoosterContainer");
    engine::GameObject* visual = nullptr;
    auto& pad = BuildRider<BoosterController>(e, root, "BoosterVisual", visual);
    pad.BoosterVisual = &visual->GetTransform();
    pad.SpawnDistanceFromPlayer = 60;
    pad.BoosterSpeedLessFromPlayer = 6;
    pad.BoosterMaxAngle = 40;
    // The racer finds the pad on its trigger's grandparent.
    engine::GameObject& model = Child(e, "Pad", *visual);
    Draw(model, engine::MeshBuilder::Box({1.6f, 0.1f, 2.4f}), "Booster Pad", {1, 0.85f, 0.1f, 1});
    model.GetTransform().SetLocalPosition({0, 0.05f, 0});
    model.SetTag("booster");
    // Much taller than the 0.1 m slab: centred at 0.5 m, it spans -0.1 m to 1.1 m around the
    // model, so it reaches up to bodies above the pad.
    Trigger(model, {1.6f, 1.2f, 2.4f}, {0, 0.5f, 0});
    auto& animator = visual->AddComponent<engine::Animator>();
    auto states = std::make_shared<engine::AnimatorController>("BoosterPad");
    states->AddState("Idle", 1.0f);
    states->AddState("Boost", 0.5f);
    animator.SetController(states);
    pad.animator = &animator;
    return root;
}

// Mesh, tag and trigger share GemVisual, 0.8 m above the container. The 1.4 m trigger thus covers
// heights 0.1 m to 1.5 m, a little more than the sphere of 0.5 m radius.
engine::GameObject& BuildRaceGem(engine::Engine& e) {
    engine::GameObject& root = e.CreateTemplate("RaceGem");
    engine::GameObject* container = nullptr;
    auto& gem = BuildRider<RaceGemController>(e, root, "PowerupContainer", container);
    gem.PowerupContainer = &container->GetTransform();
    gem.SpawnDistanceFromPlayer = 80;
    gem.SpawnDistanceFromEachother = 20;
    gem.PowerupSpeedLessFromPlayer = 6;
    gem.PowerupMaxAngle = 30;
    // The trigger goes with the visual, so a taken gem is not taken twice.
    engine::GameObject& visual = Child(e, "GemVisual", *container);
    Draw(visual, engine::MeshBuilder::Sphere(0.5f, 8, 6), "Race Gem", {0.3f, 0.9f, 1, 1});
    visual.GetTransform().SetLocalPosition({0, 0.8f, 0});
    visual.SetTag("gem");
    Trigger(visual, {1.4f, 1.4f, 1.4f});
    gem.visualObject = &visual;
    // A sibling of GemVisual, so hiding the taken gem does not hide its effect.
    gem.collectFX = &Child(e, "CollectFX", *container, false);
    return root;
}

// The trigger and tag are on the root here, not on the visual as with the gem, and there is no
// path follower. CollectEffects also hangs on the root, apart from the visual and the sun beneath
// it.
engine::GameObject& BuildMidAirGlider(engine::Engine& e) {
    engine::GameObject& root = e.CreateTemplate("MidAirGlider");
    root.SetTag("midAirCollectable");
    Trigger(root, {3, 3, 3});
    auto& pickup = root.AddComponent<MidAirCollectableController>();
    engine::GameObject& visual = Child(e, "Visual", root);
    Draw(visual, engine::MeshBuilder::Box({1.6f, 0.2f, 1.0f}), "Glider Pickup", {0.9f, 0.3f, 0.7f, 1});
    engine::GameObject& sun = Child(e, "Sun", visual);
    Draw(sun, engine::MeshBuilder::Plane(2.5f, 2.5f), "Glider Sun", {1, 0.9f, 0.4f, 0.6f});
    pickup.visualContainer = &visual;
    pickup.BackgroundSun = &sun.GetTransform();
    pickup.CollectEffects = &Child(e, "CollectEffects", root, false);
    return root;
}

// Parents the glow to the child named "Pool", or to the finish itself when there is none; with
// several, the last one wins. Each call adds another glow, so run it once per finish template.
void AddFinishHighlight(engine::Engine& e, engine::GameObject& finish) {
    engine::Transform* pool = nullptr;
    for (engine::Transform* child : finish.GetTransform().Children())
        if (child->GetGameObject().Name() == "Pool") pool = child;
    engine::GameObject& glow = e.CreateObject("FinishHighlight", pool ? pool : &finish.GetTransform());
    glow.GetTransform().SetLocalPosition({0, 0.1f, 0});
    Draw(glow, engine::MeshBuilder::Plane(34, 34), "Finish Highlight", {1, 1, 0.6f, 0.5f});
    glow.AddComponent<HighlightFinish>().minMaxRange = {10, 60};
}

}  // namespace

TrackObjectTemplates BuildTrackObjectTemplates(engine::Engine& e) {
    TrackObjectTemplates t;
    // Roll ranges in degrees: the side lanes centre on -45 and 45, and the middle lane on 0.
    // Between neighbours, 23 degrees stay free, from -35 to -12 and from 12 to 35.
    t.leftWall = &BuildWall(e, "Wall_Left", ObstaclePos::Left, {-55, -35});
    t.centreWall = &BuildWall(e, "Wall_Center", ObstaclePos::Center, {-12, 12});
    t.rightWall = &BuildWall(e, "Wall_Right", ObstaclePos::Right, {35, 55});
    t.jetStream = &BuildJet(e);
    t.boosterPad = &BuildBoosterPad(e);
    t.raceGem = &BuildRaceGem(e);
    t.midAirGlider = &BuildMidAirGlider(e);
    return t;
}

// Changes the generator and the finish template as well as creating the object. A null
// finishTemplate is accepted and only skips the highlight.
engine::GameObject& CreateTrackObjects(engine::Engine& e, const TrackObjectTemplates& t,
                                       Lirrow::SceneManager& generator, engine::GameObject* finishTemplate) {
    generator.BoosterPrefab = t.boosterPad;
    generator.midAirCollectable = t.midAirGlider;
    if (finishTemplate) AddFinishHighlight(e, *finishTemplate);

    engine::GameObject& go = e.CreateObject("TrackObjects");
    go.SetActive(false);  // configured before the managers bind their hooks
    auto& obstacles = go.AddComponent<ObstacleTrampManager>();
    obstacles.LeftObstacles = {t.leftWall};
    obstacles.CenterObstacles = {t.centreWall};
    obstacles.RightObstacles = {t.rightWall};
    // A racer a jet throws up stays inside the tube's volumes and lands when its fall meets the
    // wall again (CharController::LandOnWallInsideTube).
    obstacles.JetstreamGO = t.jetStream;
    obstacles.ObstaclesDeltaDistance = {40, 80};
    // Gets the same wall and jet templates as the manager above, so an edit to a template shows in
    // both; the spacing range is set only on the other one.
    auto& custom = go.AddComponent<CustomObstacleManager>();
    custom.LeftObstacles = {t.leftWall};
    custom.CenterObstacles = {t.centreWall};
    custom.RightObstacles = {t.rightWall};
    custom.JetStreamGO = t.jetStream;
    auto& gems = go.AddComponent<RaceGemManager>();
    gems.raceGemPrefab = t.raceGem;
    gems.spawnTimeMinMax = {20, 40};
    go.AddComponent<TrackPickups>();
    // Any further manager or setting belongs above this line, while the object is still inactive.
    go.SetActive(true);
    return go;
}

}  // namespace content
