#include "characters/RacerFactory.hpp"

#include "characters/CharPositionIndicatorController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "characters/GliderController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerNicknameBoard.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "race/PathFollower.hpp"

namespace characters {

namespace {

engine::GameObject& Child(engine::Engine& e, const char* name, engine::GameObject& parent,
                          bool active = true) {
    engine::GameObject& go = e.CreateObject(name, &parent.GetTransform());
    go.SetActive(active);
    return go;
}

engine::GameObject& BuildDefaultSkin(engine::Engine& e) {
    engine::GameObject& skin = e.CreateTemplate("DefaultSkin");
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
    sphere.SetRadius(0.5f);
    // Round the skin, clear of the wall it rides on: touching the wall would make the physics
    // world test the sphere against the wall's triangles in every step, for nothing (the tube
    // volumes, not the wall, say which tube a racer is on).
    sphere.SetCenter({0, 0.6f, 0});
    sphere.SetIsTrigger(true);
    auto& rigid = body.AddComponent<CharRigidController>();
    rigid.charController = &controller;
    rigid.rb = &rb;
    rigid.sphereCollider = &sphere;
    rigid.bumpParticle = &Child(e, "BumpTrail", body).AddComponent<engine::ParticleSystem>();
    rigid.BumpSparkContainer = &Child(e, "BumpSparkContainer", body);
    rigid.bumpSpark = &Child(e, "BumpSpark", *rigid.BumpSparkContainer, false);
    rigid.electricParticle = &Child(e, "ElectricSparks", body).AddComponent<engine::ParticleSystem>();
    rigid.PoolWaterEffects = &Child(e, "PoolWaterEffects", body, false);
    rigid.PoolWaterExitEffects = &Child(e, "PoolWaterExitEffects", body, false);
    rigid.multiplierText = &Child(e, "Multiplier", body).AddComponent<engine::TextMesh>();

    engine::GameObject& visual = Child(e, "Visual", body);
    visual.GetTransform().SetLocalPosition({0, 0.4f, 0});
    auto& facade = visual.AddComponent<CharVisualController>();
    auto& container = visual.AddComponent<CharacterVisualContainer>();
    facade.characterVisualContainer = &container;
    facade.charController = &controller;
    container.charVisualController = &facade;
    container.defaultSkin = &skin;

    engine::GameObject& gliderGo = Child(e, "Glider", body);
    auto& glider = gliderGo.AddComponent<GliderController>();
    auto& gliderAnim = gliderGo.AddComponent<engine::Animator>();
    auto gliderStates = std::make_shared<engine::AnimatorController>("Glider");
    for (const char* s : {"GliderIdle", "GliderOpen", "GliderClose"}) gliderStates->AddState(s, 0.5f);
    gliderAnim.SetController(gliderStates);
    glider.anim = &gliderAnim;
    glider.GliderEffects = &Child(e, "GliderEffects", gliderGo, false);

    engine::GameObject& board = Child(e, "NicknameBoard", body);
    board.GetTransform().SetLocalPosition({0, 1.6f, 0});
    board.AddComponent<PlayerNicknameBoard>().text = &board.AddComponent<engine::TextMesh>();

    engine::GameObject& label = Child(e, "PositionLabel", root);
    auto& indicator = label.AddComponent<CharPositionIndicatorController>();
    indicator.charController = &controller;
    indicator.Container = &Child(e, "Position", label);
    indicator.positionText = &indicator.Container->AddComponent<engine::TextMesh>();
    indicator.nickname = &Child(e, "Nickname", *indicator.Container).AddComponent<engine::TextMesh>();
    indicator.profileContainer = &Child(e, "Profile", label, false);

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
    if (engine::GameObject* body = c.charRigidContainer.Get())
        for (engine::Transform* child : body->GetTransform().Children())
            if (child->GetGameObject().Name() == "NicknameBoard") child->GetGameObject().SetActive(player);
    if (CharPositionIndicatorController* label = c.charPositionIndicatorController.Get())
        label->GetGameObject().SetActive(!player);
    return c;
}

}  // namespace characters
