#pragma once
// The image that draws the loading curtain's circular wipe. It owns a material of the wipe
// shader and writes its Value (how much of the screen is covered, 0..1), Smoothness and the
// image's colour into it every frame; SetValue and SetSmoothness clamp to 0..1 and write at once.
#include <memory>
#include <string_view>

#include "engine/canvas/Image.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"

class CircularTransition : public engine::Component {
public:
    static constexpr std::string_view ShaderName = "Custom/CircularTransition";

    CircularTransition() = default;
    CircularTransition(const CircularTransition& other)
        : Component(other), Value(other.Value), Smoothness(other.Smoothness) {}

    float Value = 0.5f;
    float Smoothness = 0.1f;

    void SetValue(float value);
    void SetSmoothness(float value);
    void UpdateProperties();
    const std::shared_ptr<engine::Material>& GetMaterial() const { return _material; }

protected:
    void Awake() override;
    void Update() override { UpdateProperties(); }
    void OnDestroy() override;

private:
    engine::Ref<engine::Image> _image;
    std::shared_ptr<engine::Material> _material;
};
