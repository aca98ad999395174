#pragma once
// A gauge of kicks in a row: a fill with the animator's "Frenzy" flag, full in shark mode. Meant
// for scene bindings; the race's code does not drive it.
#include "engine/canvas/Image.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Animator.hpp"

class KillStreakPanel : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Image> _fillImage;

    void UpdateFillAmount(float x);
    void ActivateSharkMode();
    void Reset();

private:
    void Frenzy(bool on);
};
