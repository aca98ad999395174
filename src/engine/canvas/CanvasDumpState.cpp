// What the scene dump shows of canvas elements: a label's text as written.
#include "engine/canvas/Text.hpp"
#include "engine/core/SceneDump.hpp"

namespace engine {

std::string Text::DumpState() const {
    return DumpText(GetText());
}

}  // namespace engine
