#include "content/CameraContent.hpp"

#include "characters/CameraController.hpp"
#include "characters/ShowcaseCharacter.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"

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

    // Speed lines streaming past the camera during boosts; the controller turns the rate up.
    engine::GameObject& lines = e.CreateObject("SpeedLines", &camObj.GetTransform());
    lines.GetTransform().SetLocalPosition({0, 0, 8});
    auto& speed = lines.AddComponent<engine::ParticleSystem>();
    speed.Main().startLifetime = 0.4f;
    speed.Main().startSpeed = -25;
    speed.Main().startSize = 0.05f;
    speed.Main().startColor = engine::Color{1, 1, 1, 0.6f};
    speed.Emission().rateOverTime = 0;

    auto& controller = rig.AddComponent<CameraController>();
    controller.cam = &camObj.GetTransform();
    controller.camera = &camera;
    controller.SpeedParticleSystem = &speed;
    // The menu's view of the player's racer poses the same camera.
    e.CreateObject("ShowcaseCharacter").AddComponent<ShowcaseCharacter>().cam = &camObj.GetTransform();
    e.EndBatch();
    return controller;
}

}  // namespace content
