#pragma once
// A settings asset whose fields a JSON text (carried by a remote configuration item) can
// overwrite: members the text names replace the asset's values, absent ones keep theirs, lists are
// replaced whole. A text that does not parse or does not fit the asset's shape is logged and the
// designer's asset stands untouched. Derived assets declare engine::JsonFields<Derived> and a
// static kAssetName used in log lines.
#include <string>
#include <string_view>

#include "foundation/remote/JsonOverride.hpp"

template <class Derived>
class ExportableScripableObject {
public:
    virtual ~ExportableScripableObject() = default;

    // True when the text was applied. An empty text changes nothing.
    bool ImportFromJson(std::string_view json) {
        if (json.empty()) return false;
        return foundation::OverrideFromJson(json, static_cast<Derived&>(*this), Derived::kAssetName);
    }
    std::string ExportToJson() const { return engine::ToJson(static_cast<const Derived&>(*this)); }
};
