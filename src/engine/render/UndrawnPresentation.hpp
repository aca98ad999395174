#pragma once
// The presentation state of a run that draws nothing (a headless run: the scripted races, the
// program's tests, CI), put in place of PresentationSystem when such a run starts. What only
// feeds the picture is not advanced: animators (nothing is posed without a window, and the game
// only sets their parameters), particle systems and trails. Everything still enrols as usual, so
// the game finds its main camera, renderers and labels are listed, and the dumps show every
// component; shine effects still sweep, as they play on the canvas that the game and its dumps
// read.
#include "engine/render/PresentationSystem.hpp"
#include "engine/render/ShineEffect.hpp"

namespace engine {

class UndrawnPresentation final : public PresentationSystem {
public:
    using PresentationSystem::PresentationSystem;

    void Tick(float dt, float unscaledDt) override {
        Shines().ForEach([&](ShineEffect& s) { s.Advance(dt, unscaledDt); });
    }
    void Present() override {}
};

}  // namespace engine
