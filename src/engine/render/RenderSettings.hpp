#pragma once
// Scene-wide drawing settings of one engine: fog, skybox material and ambient light. Reached
// with engine.GetSystem<RenderSettings>(); the environment scenes swap fog in and out at run
// time and put it back when they go, so every value reads back exactly as written.
#include <memory>

#include "engine/math/Math.hpp"
#include "engine/render/Material.hpp"

namespace engine {

class Engine;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    explicit RenderSettings(Engine& engine) { (void)engine; }

    bool Fog() const { return m_Fog; }
    void SetFog(bool on) { m_Fog = on; }
    Color FogColor() const { return m_FogColor; }
    void SetFogColor(Color c) { m_FogColor = c; }
    FogMode GetFogMode() const { return m_FogMode; }
    void SetFogMode(FogMode mode) { m_FogMode = mode; }
    // Linear fog: none at the start distance, full at the end distance.
    float FogStartDistance() const { return m_FogStart; }
    void SetFogStartDistance(float d) { m_FogStart = d; }
    float FogEndDistance() const { return m_FogEnd; }
    void SetFogEndDistance(float d) { m_FogEnd = d; }
    // Exponential fogs; negative densities are taken as 0.
    float FogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);

    // How much of a point at `distance` from the camera is fog colour, 0..1 (0 with fog off).
    float FogAmount(float distance) const;

    const std::shared_ptr<Material>& Skybox() const { return m_Skybox; }
    void SetSkybox(std::shared_ptr<Material> m) { m_Skybox = std::move(m); }

    Color AmbientLight() const { return m_Ambient; }
    void SetAmbientLight(Color c) { m_Ambient = c; }
    float AmbientIntensity() const { return m_AmbientIntensity; }
    void SetAmbientIntensity(float v) { m_AmbientIntensity = v < 0 ? 0 : v; }

private:
    bool m_Fog = false;
    Color m_FogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode m_FogMode = FogMode::ExponentialSquared;
    float m_FogStart = 0;
    float m_FogEnd = 300;
    float m_FogDensity = 0.01f;
    std::shared_ptr<Material> m_Skybox;
    Color m_Ambient{0.212f, 0.227f, 0.259f, 1};
    float m_AmbientIntensity = 1;
};

}  // namespace engine
