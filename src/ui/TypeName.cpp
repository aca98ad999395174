/*
 * Demangles a runtime type name through the C++ ABI and cuts its leading namespaces, keeping the
 * raw name as input when demangling fails.
 */
#include "ui/TypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Pelmar::UISystem {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The ABI call returns a malloc'ed buffer, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    // Drop the namespaces of the outermost name only: "a::b::C<d::E>" reads "C<d::E>".
    int depth = 0;
    // For "a::b::C<d::E>" cut goes 0, 3, 6; the inner "::" sits at depth 1.
    std::size_t cut = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

}  // namespace Pelmar::UISystem
