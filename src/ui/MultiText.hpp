#pragma once
// Sets the same text, colour, size, style or weight on several labels at once (a value shown in
// two places of one card), in list order. Labels gone meanwhile are skipped.
#include <string>
#include <vector>

#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"

// Weights of the text renderer, 100 (thin) to 900 (black).
enum class FontWeight { Thin = 100, ExtraLight = 200, Light = 300, Regular = 400, Medium = 500, SemiBold = 600,
                        Bold = 700, Heavy = 800, Black = 900 };

class MultiText : public engine::Component {
public:
    MultiText() = default;
    MultiText(const MultiText& o) : Component(o), texts(o.texts) {}

    std::vector<engine::Ref<engine::Text>> texts;

    void SetText(const std::string& text);
    void SetColor(engine::Color color);
    // Labels take whole font sizes: the size is rounded to the nearest.
    void SetFontSize(float size);
    void SetFontStyle(engine::FontStyle style);
    // Our labels know only regular and bold faces: 600 and above draws bold, below regular; the
    // italic flag is kept either way.
    void SetFontWeight(FontWeight weight);

    void VisitRefs(engine::RefVisitor& visit) override;
};
