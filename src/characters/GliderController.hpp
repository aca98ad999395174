#pragma once
// The glider model on a racer: plays its opening and closing animations, shows its effects, and
// when the remote switch asks for it, stops the clock for a full-screen advert as it opens (the
// clock comes back in the advert's completion, which the game services call on every outcome).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class Animator;
}

class GliderController : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;             // E
    engine::Ref<engine::GameObject> GliderEffects;  // E

    void OpenGlider(bool enableEffects);
    void CloseGlider();
    void Init();

    void VisitRefs(engine::RefVisitor& visit) override;
private:
    void Play(const char* state);
};
