#pragma once
// The plain class name of a type ("MainMenuScreen", without namespaces or templates' noise), for
// the UI's log lines, which name the class the caller asked for.
#include <string>
#include <typeinfo>

namespace Pelmar::UISystem {

std::string ShortTypeName(const std::type_info& type);

}  // namespace Pelmar::UISystem
