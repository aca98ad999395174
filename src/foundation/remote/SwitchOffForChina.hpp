#pragma once
// SwitchOffForChina: hides its scene object, on its first frame, in builds made for China (as the
// game services report it).
#include "engine/core/Component.hpp"

namespace Nimbari::Distribution {

class SwitchOffForChina : public engine::Component {
public:
    SwitchOffForChina() = default;
    SwitchOffForChina(const SwitchOffForChina&) = default;

protected:
    void Start() override;
};

}  // namespace Nimbari::Distribution
