#pragma once
// The character icons: a tool on a camera that, on the S key, shows each character model alone
// and writes the centre of the drawn screen, `width` x `height` pixels, as a PNG file per model
// (the data folder's "Img/CharacterIcons/<name>_icon.png"), the pictures the card screens are made
// from. Models stand still while it runs (every animator is off from its first frame). It needs a
// drawn screen: without the window there is nothing to read, and the capture says so once.
//
// MountWhenReady puts it on the race camera once the race is ready (the command line's
// --character-icons); the guide rectangles and canvas are optional and only placed when given.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Camera;
class Engine;
class RectTransform;
}  // namespace engine

class Screenshotter : public engine::Component {
public:
    Screenshotter() = default;
    Screenshotter(const Screenshotter& o)
        : Component(o),
          getComponent(o.getComponent),
          grab(o.grab),
          width(o.width),
          height(o.height),
          left(o.left),
          right(o.right),
          up(o.up),
          down(o.down),
          canvas(o.canvas),
          targets(o.targets),
          grab2(o.grab2),
          currentIndex(o.currentIndex),
          nameOfTarget(o.nameOfTarget) {}

    static constexpr const char* GrabKey = "s";

    engine::Ref<engine::Camera> getComponent;
    bool grab = false;
    int width = 256;
    int height = 256;
    engine::Ref<engine::RectTransform> left, right, up, down;
    engine::Ref<engine::GameObject> canvas;
    std::vector<engine::Ref<engine::GameObject>> targets;
    bool grab2 = false;
    int currentIndex = 0;
    std::string nameOfTarget;

    // Where an icon of that model is written.
    static std::string IconPath(const std::string& name);
    // Adds the tool, of that icon size, to the main camera once `ready` holds (the race is ready:
    // every racer of the race is built).
    static void MountWhenReady(engine::Engine& engine, int width, int height, std::function<bool()> ready);

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Update() override;
    engine::Routine Capture();
    // What the camera drew with grab2 set, cut to the icon and written.
    void OnPostRender();
    void Clear();
};
