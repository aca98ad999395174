#pragma once
// Lowers the rendering load on old phones: on an API level below 24 the main camera sees only
// 500 m and the graphics quality drops to the lowest level. Runs once, when it wakes. The
// tablet layout values are scene data that nothing applies; the tablet factor stays 1.
#include <vector>

#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

class DeviceScreenHandler : public engine::Component {
public:
    static constexpr int LowestFullApiLevel = 24;
    static constexpr float OldDeviceFarClip = 500;
    static inline float s_IpadScreenK = 1;

    std::vector<engine::Ref<engine::RectTransform>> CanvasTransforms;
    engine::Vec3 scaleForIpad{1, 1, 1};
    engine::Vec2 transformForIpad{0, 0};
    engine::Ref<engine::RectTransform> GameOverRect;

    // One side of a rectangle's offsets, the other coordinate unchanged.
    static void SetLeft(engine::RectTransform& rect, float amount);
    static void SetRight(engine::RectTransform& rect, float amount);
    static void SetTop(engine::RectTransform& rect, float amount);
    static void SetBottom(engine::RectTransform& rect, float amount);

protected:
    void Awake() override;
};
