/*
 * Creates the wipe material in Awake, puts it on the image beside it and releases it in OnDestroy;
 * outside that span the setters only store their values.
 */
#include "ui/CircularTransition.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

namespace {
constexpr std::string_view kValue = "_Value";
constexpr std::string_view kSmoothness = "_Smoothness";
constexpr std::string_view kColor = "_Color";
}  // namespace

void CircularTransition::Awake() {
    _image = GetComponent<engine::Image>();
    _material = engine::Material::Create("CircularTransition", std::string(ShaderName));
    if (_image) _image->SetMaterial(_material);
    UpdateProperties();
}

void CircularTransition::OnDestroy() {
    // The image is cleared only if it still holds this material, so one assigned by other code
    // since then stays.
    if (_image && _image->GetMaterial() == _material) _image->SetMaterial(nullptr);
    _material.reset();
}

void CircularTransition::SetValue(float value) {
    // Stored even without a material, so a value set before Awake reaches the shader through
    // UpdateProperties.
    Value = engine::Mathf::Clamp01(value);
    if (_material) _material->SetFloat(kValue, Value);
}

void CircularTransition::SetSmoothness(float value) {
    Smoothness = engine::Mathf::Clamp01(value);
    if (_material) _material->SetFloat(kSmoothness, Smoothness);
}

void CircularTransition::UpdateProperties() {
    if (!_material) return;
    _material->SetFloat(kValue, Value);
    _material->SetFloat(kSmoothness, Smoothness);
    _material->SetColor(kColor, _image ? _image->GetColor() : engine::Color{1, 1, 1, 1});
}
