#include "characters/RacerFactory.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "characters/CharPositionIndicatorController.hpp"
#include "characters/ChestKey.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "characters/GliderController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerNicknameBoard.hpp"
#include "characters/RacerLayers.hpp"
#include "characters/TransportBuoy.hpp"
#include "characters/TransportGlider.hpp"
#include "engine/core/ChildObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

#include "engine/canvas/CanvasGroup.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/TrackSpace.hpp"

namespace characters {

namespace {

// The game has no art files: racers are built from primitive meshes. The player rides a white
// floatie, each bot one of the palette's colours, so the player stands out in the crowd.
constexpr engine::Color kPlayerFloatie{0.97f, 0.97f, 0.97f, 1};
constexpr engine::Color kBotFloaties[] = {
    {0.95f, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 0.35f, 1}, {0.65f, 0.35f, 0.9f, 1}, {1.0f, 0.55f, 0.1f, 1},
    {0.2f, 0.8f, 0.85f, 1}, {0.95f, 0.4f, 0.7f, 1}, {0.55f, 0.85f, 0.2f, 1}, {0.25f, 0.35f, 0.85f, 1},
};

std::shared_ptr<engine::Material> Solid(const char* name, engine::Color c) {
    auto m = engine::Material::Create(name);
    m->SetMainColor(c);
    return m;
}

// A ring lying flat, swept round its centre: the floatie.
std::shared_ptr<const engine::Mesh> RingMesh(float ringRadius, float tubeRadius) {
    std::vector<engine::TubeFrame> frames;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = 2 * engine::Mathf::PI * static_cast<float>(i) / kSteps;
        frames.push_back({{ringRadius * std::cos(a), 0, ringRadius * std::sin(a)},
                          {-std::sin(a), 0, std::cos(a)},
                          {0, 1, 0}});
    }
    engine::TubeSettings ring;
    ring.radius = tubeRadius;
    ring.sides = 10;
    return std::make_shared<const engine::Mesh>(engine::MeshBuilder::Tube(frames, ring));
}

// The rider: a body in the skin's colour and a head, sitting in the floatie.
void AddRiderModel(engine::Engine& e, engine::GameObject& skin) {
    engine::GameObject& torso = Child(e, "Torso", skin);
    torso.GetTransform().SetLocalPosition({0, 0.3f, 0});
    auto& body = torso.AddComponent<engine::SkinnedMeshRenderer>();
    body.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Capsule(0.26f, 0.8f, 12, 4)));
    // A dark swimsuit reads against every tube colour.
    body.SetSharedMaterial(Solid("Rider", {0.16f, 0.18f, 0.24f, 1}));
    engine::GameObject& head = Child(e, "Head", skin);
    head.GetTransform().SetLocalPosition({0, 0.88f, 0});
    auto& face = head.AddComponent<engine::MeshRenderer>();
    face.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Sphere(0.2f, 14, 10)));
    face.SetSharedMaterial(Solid("Rider Head", {1.0f, 0.82f, 0.68f, 1}));
}

// The shark the player turns into in shark mode (and for a start boost): it sits in the floatie
// where the rider sat, nose raised so the camera behind it sees its grey-blue back, its pale
// belly, the dorsal fin, the spread side fins and the tail. It starts hidden; the player's
// controller shows it while shark mode lasts.
void AddSharkModel(engine::Engine& e, engine::GameObject& parent) {
    engine::GameObject& shark = Child(e, "SharkVisuals", parent, false);
    shark.GetTransform().SetLocalPosition({0, 0.6f, 0});
    shark.GetTransform().SetLocalEulerAngles({-35, 0, 0});
    auto part = [&](const char* name, engine::Mesh mesh, engine::Vec3 at, engine::Vec3 angles,
                    const std::shared_ptr<engine::Material>& material) {
        engine::GameObject& go = Child(e, name, shark);
        go.GetTransform().SetLocalPosition(at);
        go.GetTransform().SetLocalEulerAngles(angles);
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
        r.SetSharedMaterial(material);
    };
    const auto skin = Solid("Shark", {0.38f, 0.52f, 0.66f, 1});
    const auto belly = Solid("Shark Belly", {0.93f, 0.95f, 0.97f, 1});
    const auto dark = Solid("Shark Eye", {0.05f, 0.05f, 0.08f, 1});
    part("SharkBody", engine::MeshBuilder::Capsule(0.32f, 1.4f, 16, 5), {0, 0, 0}, {90, 0, 0}, skin);
    part("SharkBelly", engine::MeshBuilder::Capsule(0.25f, 1.1f, 14, 4), {0, -0.1f, 0.1f}, {90, 0, 0}, belly);
    // Square plates turned on a corner: the half that stands out of the body reads as a triangle.
    part("SharkFin", engine::MeshBuilder::Box({0.08f, 0.5f, 0.5f}), {0, 0.3f, -0.05f}, {45, 0, 0}, skin);
    part("SharkFinLeft", engine::MeshBuilder::Box({0.5f, 0.05f, 0.3f}), {-0.38f, -0.12f, 0.15f}, {0, 25, -30}, skin);
    part("SharkFinRight", engine::MeshBuilder::Box({0.5f, 0.05f, 0.3f}), {0.38f, -0.12f, 0.15f}, {0, -25, 30}, skin);
    part("SharkTailLeft", engine::MeshBuilder::Box({0.06f, 0.45f, 0.18f}), {-0.1f, 0, -0.8f}, {0, 0, 40}, skin);
    part("SharkTailRight", engine::MeshBuilder::Box({0.06f, 0.45f, 0.18f}), {0.1f, 0, -0.8f}, {0, 0, -40}, skin);
    part("SharkEyeLeft", engine::MeshBuilder::Sphere(0.06f, 8, 6), {-0.22f, 0.1f, 0.5f}, {0, 0, 0}, dark);
    part("SharkEyeRight", engine::MeshBuilder::Sphere(0.06f, 8, 6), {0.22f, 0.1f, 0.5f}, {0, 0, 0}, dark);
}

engine::Color FloatieColour(bool player, std::string_view name) {
    if (player) return kPlayerFloatie;
    // Bots are numbered: the number at the end of the name picks the colour, so neighbours differ.
    std::size_t n = 0;
    const std::size_t last = name.find_last_not_of("0123456789");
    for (std::size_t i = last == std::string_view::npos ? 0 : last + 1; i < name.size(); ++i)
        n = n * 10 + static_cast<std::size_t>(name[i] - '0');
    return kBotFloaties[n % std::size(kBotFloaties)];
}

engine::GameObject& BuildDefaultSkin(engine::Engine& e) {
    engine::GameObject& skin = e.CreateTemplate("DefaultSkin");
    AddRiderModel(e, skin);
    auto& animator = skin.AddComponent<engine::Animator>();
    animator.SetController(HumanoidController::VocabularyController());
    auto& humanoid = skin.AddComponent<HumanoidController>();
    humanoid.animator = &animator;
    humanoid.Crown = &Child(e, "Crown", skin, false);
    humanoid.HeadStarEffects = &Child(e, "HeadStars", skin, false);
    return skin;
}

}  // namespace

RacerTemplates BuildRacerTemplates(engine::Engine& e) {
    RacerTemplates t;
    engine::GameObject& skin = BuildDefaultSkin(e);
    t.defaultSkin = &skin;

    engine::GameObject& root = e.CreateTemplate("Racer");
    auto& controller = root.AddComponent<CharController>();

    engine::GameObject& followerGo = Child(e, "Follower", root);
    followerGo.AddComponent<engine::SplineFollower>();
    auto& follower = followerGo.AddComponent<PathFollower>();

    engine::GameObject& pivot = Child(e, "CharControl", root);

    engine::GameObject& body = Child(e, "Body", root);
    body.SetTag("character");
    auto& rb = body.AddComponent<engine::Rigidbody>();
    rb.SetIsKinematic(true);
    rb.SetUseGravity(false);  // the racer supplies its own gravity in flight
    auto& sphere = body.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(kBodyTriggerRadius);
    // Round the skin, clear of the wall it rides on: touching the wall would make the physics
    // world test the sphere against the wall's triangles in every step, for nothing (the tube
    // volumes, not the wall, say which tube a racer is on).
    sphere.SetCenter({0, kBodyTriggerLift, 0});
    sphere.SetIsTrigger(true);
    auto& rigid = body.AddComponent<CharRigidController>();
    rigid.charController = &controller;
    rigid.rb = &rb;
    rigid.sphereCollider = &sphere;
    // While the tube carries the racer, the tube volumes along its stretch of track, the walls and
    // jets placed on it, the pickups riding on it and the other carried racers are found from its
    // follower's distance (TrackSpace), not by the physics world; in the air the physics world
    // finds them. No racer meets the walls: its sphere is a trigger, and the walls are there for
    // its rays.
    auto& space = body.AddComponent<TrackSpaceRider>();
    space.follower = &follower;
    space.trigger = &sphere;
    space.body = &rb;
    space.ridingLayer = racer_layers::Racer;
    space.airLayer = racer_layers::RacerInAir;
    body.SetLayer(racer_layers::RacerInAir);
    engine::PhysicsWorld& physics = e.GetSystem<engine::PhysicsWorld>();
    physics.IgnoreLayerCollision(racer_layers::Racer, racer_layers::TubeVolume);
    physics.IgnoreLayerCollision(racer_layers::Racer, racer_layers::Obstacle);
    physics.IgnoreLayerCollision(racer_layers::Racer, racer_layers::Pickup);
    physics.IgnoreLayerCollision(racer_layers::Racer, racer_layers::Racer);
    physics.IgnoreLayerCollision(racer_layers::Racer, racer_layers::TubeWall);
    physics.IgnoreLayerCollision(racer_layers::RacerInAir, racer_layers::TubeWall);
    e.GetSystem<TrackSpace>();
    // The effects wait for their moments: the bump trail emits by distance only while a bump
    // runs, the sparks play while the electric power-up holds the racer.
    auto& bumpTrail = Child(e, "BumpTrail", body).AddComponent<engine::ParticleSystem>();
    bumpTrail.Main().startLifetime = 0.5f;
    bumpTrail.Main().startSpeed = 1;
    bumpTrail.Main().startSize = 0.25f;
    bumpTrail.Main().startColor = engine::Color{0.85f, 0.95f, 1, 0.8f};
    bumpTrail.Emission().rateOverTime = 0;
    rigid.bumpParticle = &bumpTrail;
    rigid.BumpSparkContainer = &Child(e, "BumpSparkContainer", body);
    rigid.bumpSpark = &Child(e, "BumpSpark", *rigid.BumpSparkContainer, false);
    auto& sparks = Child(e, "ElectricSparks", body).AddComponent<engine::ParticleSystem>();
    sparks.Main().playOnAwake = false;
    sparks.Main().startLifetime = 0.3f;
    sparks.Main().startSpeed = 2;
    sparks.Main().startSize = 0.15f;
    sparks.Main().startColor = engine::Color{0.6f, 0.9f, 1, 1};
    sparks.Emission().rateOverTime = 40;
    rigid.electricParticle = &sparks;
    rigid.PoolWaterEffects = &Child(e, "PoolWaterEffects", body, false);
    rigid.PoolWaterExitEffects = &Child(e, "PoolWaterExitEffects", body, false);
    rigid.multiplierText = &Child(e, "Multiplier", body).AddComponent<engine::TextMesh>();
    // The chest-room key, over the racer's head while it carries one: a gold bow and shaft.
    engine::GameObject& key = Child(e, "ChestKey", body);
    key.GetTransform().SetLocalPosition({0, 2.6f, 0});
    const auto gold = Solid("Chest Key", {1.0f, 0.79f, 0.2f, 1});
    auto& bow = key.AddComponent<engine::MeshRenderer>();
    bow.SetMesh(RingMesh(0.22f, 0.07f));
    bow.SetSharedMaterial(gold);
    engine::GameObject& shaft = Child(e, "Shaft", key);
    shaft.GetTransform().SetLocalPosition({0.42f, 0, 0});
    auto& shaftRenderer = shaft.AddComponent<engine::MeshRenderer>();
    shaftRenderer.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Box({0.5f, 0.09f, 0.09f})));
    shaftRenderer.SetSharedMaterial(gold);
    engine::GameObject& bit = Child(e, "Bit", key);
    bit.GetTransform().SetLocalPosition({0.58f, -0.1f, 0});
    auto& bitRenderer = bit.AddComponent<engine::MeshRenderer>();
    bitRenderer.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Box({0.09f, 0.16f, 0.09f})));
    bitRenderer.SetSharedMaterial(gold);
    key.AddComponent<ChestKey>();
    rigid.ChestKey = &key;

    engine::GameObject& floatie = Child(e, "Floatie", body);
    floatie.GetTransform().SetLocalPosition({0, 0.28f, 0});
    auto& ring = floatie.AddComponent<engine::MeshRenderer>();
    ring.SetMesh(RingMesh(0.5f, 0.22f));
    ring.SetSharedMaterial(Solid("Floatie", kPlayerFloatie));
    // The racer's own floatie and glider until the card collection mounts others on the skin.
    auto& buoy = floatie.AddComponent<TransportBuoy>();
    buoy.buoyModel = &ring;
    buoy.charController = &controller;

    engine::GameObject& visual = Child(e, "Visual", body);
    visual.GetTransform().SetLocalPosition({0, 0.4f, 0});
    auto& facade = visual.AddComponent<CharVisualController>();
    auto& container = visual.AddComponent<CharacterVisualContainer>();
    facade.characterVisualContainer = &container;
    facade.charController = &controller;
    container.charVisualController = &facade;
    container.defaultSkin = &skin;

    AddSharkModel(e, body);

    engine::GameObject& gliderGo = Child(e, "Glider", body);
    auto& glider = gliderGo.AddComponent<GliderController>();
    auto& gliderAnim = gliderGo.AddComponent<engine::Animator>();
    auto gliderStates = std::make_shared<engine::AnimatorController>("Glider");
    for (const char* s : {"GliderIdle", "GliderOpen", "GliderClose"}) gliderStates->AddState(s, 0.5f);
    gliderAnim.SetController(gliderStates);
    glider.anim = &gliderAnim;
    glider.GliderEffects = &Child(e, "GliderEffects", gliderGo, false);
    engine::GameObject& wing = Child(e, "GliderModel", gliderGo);
    wing.GetTransform().SetLocalPosition({0, 1.6f, -0.1f});
    auto& wingRenderer = wing.AddComponent<engine::MeshRenderer>();
    wingRenderer.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Box({2.2f, 0.05f, 0.8f})));
    wingRenderer.SetSharedMaterial(Solid("Glider", {0.95f, 0.55f, 0.15f, 1}));
    wingRenderer.SetEnabled(false);
    auto& wingModel = wing.AddComponent<TransportGlider>();
    wingModel.gliderModel = &wingRenderer;
    wingModel.charController = &controller;

    engine::GameObject& board = Child(e, "NicknameBoard", body);
    board.GetTransform().SetLocalPosition({0, 1.6f, 0});
    auto& nickname = board.AddComponent<engine::TextMesh>();
    // A line 0.4 m high, centred over the rider.
    nickname.SetCharacterSize(0.3f);
    nickname.SetAnchor(engine::TextAnchor::MiddleCenter);
    nickname.SetAlignment(engine::TextMesh::Alignment::Center);
    // Over the scene: rolled high on the wall, the name over the rider would sink into the wall.
    nickname.SetOverScene(true);
    board.AddComponent<PlayerNicknameBoard>().text = &nickname;

    engine::GameObject& label = Child(e, "PositionLabel", root);
    auto& indicator = label.AddComponent<CharPositionIndicatorController>();
    indicator.charController = &controller;
    indicator.Container = &Child(e, "Position", label);
    indicator.Container->GetTransform().SetLocalPosition({0, 1.7f, 0});
    indicator.positionText = &indicator.Container->AddComponent<engine::TextMesh>();
    engine::GameObject& nicknameGo = Child(e, "Nickname", *indicator.Container);
    nicknameGo.GetTransform().SetLocalPosition({0, 0.45f, 0});
    indicator.nickname = &nicknameGo.AddComponent<engine::TextMesh>();
    // Labels the size of the player's, centred over the bot's head.
    for (engine::TextMesh* text : {indicator.positionText.Get(), indicator.nickname.Get()}) {
        text->SetCharacterSize(0.25f);
        text->SetAnchor(engine::TextAnchor::MiddleCenter);
        text->SetAlignment(engine::TextMesh::Alignment::Center);
    }
    indicator.profileContainer = &Child(e, "Profile", label, false);
    indicator.profileContainer->AddComponent<engine::CanvasGroup>();
    // The profile label: the bot's name over its head, as large as the player's own.
    engine::GameObject& profileName = Child(e, "Name", *indicator.profileContainer);
    profileName.GetTransform().SetLocalPosition({0, 1.7f, 0});
    indicator.profileName = &profileName.AddComponent<engine::TextMesh>();
    indicator.profileName->SetCharacterSize(0.25f);
    indicator.profileName->SetAnchor(engine::TextAnchor::MiddleCenter);
    indicator.profileName->SetAlignment(engine::TextMesh::Alignment::Center);
    indicator.profileName->SetOverScene(true);

    controller.pathFollower = &follower;
    controller.SplineFollowerGO = &followerGo;
    controller.CharControlGO = &pivot;
    controller.charRigidContainer = &body;
    controller.charRigidController = &rigid;
    controller.gliderController = &glider;
    controller.CharVisualContainer = &visual;
    controller.charVisualController = &facade;
    controller.charPositionIndicatorController = &indicator;
    controller.boosterTrails = &Child(e, "BoosterTrails", body, false);
    controller.CollectGliderEffects = &Child(e, "CollectGliderEffects", body, false);
    controller.rb = &rb;
    t.racer = &root;
    return t;
}

CharController& SpawnRacer(engine::Engine& e, const RacerTemplates& t, CharController::CharType type,
                           const std::string& name) {
    engine::GameObject& go = e.Instantiate(*t.racer);
    go.SetName(name);
    CharController& c = *go.GetComponent<CharController>();
    c.charType = type;
    const bool player = type == CharController::CharType::Player;
    if (engine::GameObject* body = c.charRigidContainer.Get()) {
        for (engine::Transform* child : body->GetTransform().Children()) {
            if (child->GetGameObject().Name() == "NicknameBoard") {
                child->GetGameObject().SetActive(player);
            } else if (child->GetGameObject().Name() == "Floatie") {
                if (auto* ring = child->GetGameObject().GetComponent<engine::MeshRenderer>()) {
                    engine::MaterialPropertyBlock block;
                    block.SetColor(engine::Material::MainColor, FloatieColour(player, name));
                    ring->SetPropertyBlock(block);
                }
            }
        }
    }
    if (CharPositionIndicatorController* label = c.charPositionIndicatorController.Get())
        label->GetGameObject().SetActive(!player);
    return c;
}

}  // namespace characters
