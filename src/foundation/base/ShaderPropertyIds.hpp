#pragma once
// Shader properties the game's code sets by id. The engine's materials address their properties
// by name, so an id here is the property's name, ready for SetFloat / FindFloat.
#include <string_view>

namespace Nimbari::Rendering {

struct ShaderPropertyIds {
    static constexpr std::string_view Alpha = "_Alpha";
};

}  // namespace Nimbari::Rendering
