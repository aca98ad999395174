#pragma once
// The first scene's canvas: the start-up progress bar and the version label "v{0} ({1})"
// (application version, version code). It hands its progress call to the start-up loader.
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"

namespace Game {

class LoadingCanvas : public engine::Component {
public:
    LoadingCanvas() = default;
    LoadingCanvas(const LoadingCanvas& o) : Component(o), slider(o.slider), versionText(o.versionText) {}

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> versionText;

    // Stops a running fill first; animated: over 0.25 s with the default ease.
    void SetProgress(float progress, bool animate);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Game
