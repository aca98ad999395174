#include "content/CameraContent.hpp"

#include "characters/CameraController.hpp"
#include "characters/ShowcaseCharacter.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "race/track/TrackDrawReach.hpp"

namespace content {

CameraController& CreateRaceCamera(engine::Engine& e) {
    // One batch: the controller wakes with its camera already in place.
    e.BeginBatch();
    engine::GameObject& rig = e.CreateObject("CameraRig");
    engine::GameObject& camObj = e.CreateObject("cam", &rig.GetTransform());
    camObj.SetTag(std::string(engine::Camera::MainCameraTag));
    camObj.GetTransform().SetLocalPosition({0, 1.83f, -6.72f});
    camObj.GetTransform().SetLocalEulerAngles({CameraController::RestPitch, 0, 0});
    auto& camera = camObj.AddComponent<engine::Camera>();
    camera.SetFieldOfView(kRaceCameraFieldOfView);
    camera.SetNearClipPlane(kRaceCameraNear);
    camera.SetFarClipPlane(kRaceCameraFar);
    camObj.AddComponent<TrackDrawReach>().camera = &camera;

    // Speed lines streaming past the camera during boosts; the controller turns the rate up.
    engine::GameObject& lines = e.CreateObject("SpeedLines", &camObj.GetTransform());
    lines.GetTransform().SetLocalPosition({0, 0, 8});
    auto& speed = lines.AddComponent<engine::ParticleSystem>();
    speed.Main().startLifetime = 0.4f;
    speed.Main().startSpeed = -25;
    speed.Main().startSize = 0.05f;
    speed.Main().startColor = engine::Color{1, 1, 1, 0.6f};
    speed.Emission().rateOverTime = 0;

    // The underwater tint: a translucent blue pane just past the near plane, wide enough for
    // any field of view the camera takes, unlit so it tints evenly. The race flow shows it while
    // the player floats in the finish pool; the screens' canvases still draw over it.
    engine::GameObject& overlay = e.CreateObject("WaterOverlay", &camObj.GetTransform());
    overlay.GetTransform().SetLocalPosition({0, 0, kWaterOverlayDistance});
    overlay.GetTransform().SetLocalEulerAngles({-90, 0, 0});  // the plane's face turned to the lens
    auto& pane = overlay.AddComponent<engine::MeshRenderer>();
    pane.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Plane(2, 2)));
    auto tint = engine::Material::Create("WaterOverlay", "Unlit/Transparent");
    tint->SetMainColor(kWaterOverlayColor);
    tint->SetRenderQueue(engine::RenderQueue::Transparent);
    pane.SetSharedMaterial(tint);
    overlay.SetActive(false);

    auto& controller = rig.AddComponent<CameraController>();
    controller.cam = &camObj.GetTransform();
    controller.camera = &camera;
    controller.SpeedParticleSystem = &speed;
    controller.m_WaterOverlay = &overlay;
    // The menu's view of the player's racer poses the same camera.
    e.CreateObject("ShowcaseCharacter").AddComponent<ShowcaseCharacter>().cam = &camObj.GetTransform();
    e.EndBatch();
    return controller;
}

}  // namespace content
