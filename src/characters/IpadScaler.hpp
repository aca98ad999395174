#pragma once
// The tablet layout factors: gathers the rectangles marked RectToScale a frame after it starts
// and records the tablet scale and shift. Nothing applies them in this game: the tablet factor
// IpadScreenK, which divides the player's steering sensitivity, stays 1.
#include <vector>

#include "characters/RectToScale.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

class IpadScaler : public engine::Component {
public:
    static inline float IpadScreenK = 1;

    std::vector<engine::Ref<RectToScale>> m_RectsToScale;
    engine::Vec3 scaleForIpad{1, 1, 1};
    engine::Vec2 transformForIpad{0, 0};

    void ScaleForIpad(const std::vector<engine::Ref<RectToScale>>& rects) { (void)rects; }

protected:
    void Start() override;

private:
    engine::Routine GatherNextFrame();
};
