/*
 * Compares a JSON document with a reference document by kind alone and reports the first place
 * where they differ. ShapeMismatch walks both together and asks SameKind at each node; neither
 * changes its input.
 */
#include "foundation/JsonOverride.hpp"

#include <cmath>

namespace foundation {

namespace {

// An integer reference refuses 3.5, while a fractional reference takes any number. A null
// reference accepts everything, but a null value fails against any typed one.
bool SameKind(const nlohmann::json& value, const nlohmann::ordered_json& reference) {
    if (reference.is_boolean()) return value.is_boolean();
    if (reference.is_number_integer()) {
        if (value.is_number_integer()) return true;
        // 3.0 for 3 is accepted, as the engine's reader does.
        return value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>();
    }
    if (reference.is_number()) return value.is_number();
    if (reference.is_string()) return value.is_string();
    if (reference.is_array()) return value.is_array();
    if (reference.is_object()) return value.is_object();
    return true;
}

}  // namespace

// Returns an empty string on a fit, else the path of the first misfit, such as "Cups[2].Price".
// Only the document's own members are walked, so members it leaves out are no mismatch.
std::string ShapeMismatch(const nlohmann::json& document, const nlohmann::ordered_json& reference,
                          const std::string& path) {
    if (!SameKind(document, reference)) return path.empty() ? "the document" : path;
    if (reference.is_object()) {
        for (auto it = document.begin(); it != document.end(); ++it) {
            auto ref = reference.find(it.key());
            if (ref == reference.end()) continue;  // unknown members are ignored
            std::string child = path.empty() ? it.key() : path + "." + it.key();
            std::string bad = ShapeMismatch(*it, *ref, child);
            if (!bad.empty()) return bad;
        }
    } else if (reference.is_array() && !reference.empty()) {
        // Every new element must fit the shape of the record's elements.
        for (std::size_t i = 0; i < document.size(); ++i) {
            // The reference's first element stands for all of them; with an empty reference list
            // the elements go unchecked.
            std::string bad =
                ShapeMismatch(document[i], reference.front(), path + "[" + std::to_string(i) + "]");
            if (!bad.empty()) return bad;
        }
    }
    return {};
}

}  // namespace foundation
