/*
 * Dresses a scenery root with simple coloured meshes for one world. BuildWorldScenery looks up the
 * world's colours and fog by id, then builds either the start or the finish set, depending on the
 * controller's flag. Both sets go through Prop, which creates a child with a mesh and a flat
 * colour, and then attach the motion scripts to the props that move. The layouts are the same for
 * all worlds; what differs is the look taken from the table.
 */
#include "content/WorldSceneryContent.hpp"

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "meta/EnvironmentController.hpp"
#include "race/scenery/SceneryMotion.hpp"
#include "race/scenery/WaterAnimation.hpp"

namespace content {

using engine::Vec3;

namespace {

struct WorldLook {
    std::string_view id;
    // The ground colour is used for the start deck and the accent for the leaves.
    engine::Color fog, ground, accent;
    // Distances at which the fog begins and is complete; they reach the controller for start
    // sceneries only.
    float fogStart, fogEnd;
};
// The first row doubles as the fallback for unknown ids, so its place matters.
constexpr WorldLook kLooks[] = {
    {"beach", {0.75f, 0.88f, 1, 1}, {0.93f, 0.84f, 0.6f, 1}, {0.2f, 0.7f, 0.3f, 1}, 80, 450},
    {"jungle", {0.55f, 0.75f, 0.55f, 1}, {0.3f, 0.5f, 0.2f, 1}, {0.1f, 0.4f, 0.15f, 1}, 50, 300},
    {"lagoon", {0.6f, 0.9f, 0.95f, 1}, {0.85f, 0.8f, 0.65f, 1}, {0.1f, 0.6f, 0.65f, 1}, 70, 400},
};

// Matches the id exactly, including case; "desert", for example, gets the beach look. The
// reference points into the constant table and stays valid.
const WorldLook& LookOf(std::string_view id) {
    for (const WorldLook& look : kLooks)
        if (look.id == id) return look;
    return kLooks[0];
}

// The position is local to the parent. Each prop gets a material of its own, so recolouring one
// leaves the others alone.
engine::GameObject& Prop(engine::Engine& e, engine::Transform& parent, const char* name, engine::Mesh mesh,
                         engine::Color colour, Vec3 at) {
    engine::GameObject& go = e.CreateObject(name, &parent);
    go.GetTransform().SetLocalPosition(at);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
    auto m = engine::Material::Create(name);
    m->SetMainColor(colour);
    r.SetSharedMaterial(m);
    return go;
}

// One tree on each side of the track, 14 from its middle. The leaves are a child of the trunk, so
// their offset counts from it: -2 + 5 puts them at height 3.
void Trees(engine::Engine& e, engine::Transform& parent, const WorldLook& look, float z) {
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& trunk = Prop(e, parent, "Tree", engine::MeshBuilder::Cylinder(0.4f, 8, 8),
                                         {0.5f, 0.35f, 0.2f, 1}, {side * 14, -2, z});
        Prop(e, trunk.GetTransform(), "Leaves", engine::MeshBuilder::Sphere(3, 8, 6), look.accent, {0, 5, 0});
    }
}

// Three fans in a row along z, 1.5 apart: from z = -8 they stand at -8, -6.5 and -5. They share
// one controller but have an animator each, and their green falls from 0.5 to 0.35 to 0.2 to tell
// them apart.
void Spectators(engine::Engine& e, engine::Transform& parent, float x, float z) {
    auto dances = std::make_shared<engine::AnimatorController>("Spectator");
    for (const char* s : {"Idle", "Dance1", "Dance2"}) dances->AddState(s, 1.0f, true);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& fan =
            Prop(e, parent, "Spectator", engine::MeshBuilder::Capsule(0.35f, 1.7f, 8, 2),
                 {0.9f, 0.5f - 0.15f * static_cast<float>(i), 0.3f, 1},
                 {x, -1.5f, z + 1.5f * static_cast<float>(i)});
        auto& animator = fan.AddComponent<engine::Animator>();
        animator.SetController(dances);
        fan.AddComponent<AudienceCharController>().animator = &animator;
    }
}

void Sign(engine::Engine& e, engine::Transform& parent, const char* name, Vec3 at, engine::Color colour) {
    engine::GameObject& sign = Prop(e, parent, name, engine::MeshBuilder::Plane(4, 2), colour, at);
    sign.AddComponent<Billboard>();
}

void StartScenery(engine::Engine& e, engine::Transform& root, const WorldLook& look) {
    Prop(e, root, "StartDeck", engine::MeshBuilder::Box({16, 0.5f, 14}), look.ground, {0, -3.2f, -4});
    // The deck is 0.5 thick around -3.2, so its top is near -2.95; at -2.9 the stream lies just
    // above it instead of being buried.
    engine::GameObject& stream = Prop(e, root, "StartStream", engine::MeshBuilder::Plane(3, 14),
                                      {0.3f, 0.65f, 0.95f, 0.8f}, {-6, -2.9f, -4});
    stream.AddComponent<WaterAnimation>().speed = 0.4f;
    Trees(e, root, look, 6);
    Spectators(e, root, 5, -8);
    Sign(e, root, "StartSign", {0, 5, 8}, {1, 0.9f, 0.3f, 1});
    engine::GameObject& sun =
        Prop(e, root, "Sun", engine::MeshBuilder::Plane(30, 30), {1, 0.9f, 0.5f, 1}, {0, 120, 400});
    sun.AddComponent<sunrotating>().rotSpeed = 6;
    engine::GameObject& beam =
        Prop(e, root, "Spotlight", engine::MeshBuilder::Cylinder(0.6f, 10, 8), {1, 1, 0.8f, 0.3f}, {8, 4, 2});
    beam.AddComponent<ProjectorController>().angle = {30, 0, 20};
}

void FinishScenery(engine::Engine& e, engine::Transform& root, const WorldLook& look) {
    // The pool lies ahead of the finish piece's exit; its surroundings are laid out from there.
    Trees(e, root, look, 40);
    // A group on either side, beyond the trees at 14.
    Spectators(e, root, 18, 34);
    Spectators(e, root, -18, 34);
    engine::GameObject& crown =
        Prop(e, root, "Crown", engine::MeshBuilder::Cylinder(2, 1.2f, 12), {1, 0.8f, 0.1f, 1}, {0, 14, 48});
    crown.AddComponent<crownScript>().RotSpeed = 40;
    engine::GameObject& banner =
        Prop(e, root, "FinishBanner", engine::MeshBuilder::Plane(12, 2), {1, 1, 1, 1}, {0, 8, 30});
    banner.AddComponent<ScrollingTexture>().scrollSpeed = 0.5f;
    Sign(e, root, "FinishSign", {-10, 6, 30}, {0.9f, 0.2f, 0.3f, 1});
}

}  // namespace

// The controller's isStartEnvironment must be set before the call, as it chooses the set to build.
void BuildWorldScenery(engine::Engine& e, EnvironmentController& root, std::string_view worldId) {
    const WorldLook& look = LookOf(worldId);
    engine::Transform& t = root.GetTransform();
    if (root.isStartEnvironment) {
        // The start scenery brings the world's fog; the finish scenery, loaded beside it, leaves
        // the fog alone so unloading the two in either order puts back the fog found before.
        root.useFogRuntime = true;
        root.fogColor = look.fog;
        root.fogStart = look.fogStart;
        root.fogEnd = look.fogEnd;
        StartScenery(e, t, look);
    } else {
        FinishScenery(e, t, look);
    }
}

}  // namespace content
