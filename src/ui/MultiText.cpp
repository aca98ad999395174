/*
 * Applies one text setting to each label in a list. The setters share ForEach, which resolves each
 * reference and passes over those that come back null, so an empty list makes a call do nothing.
 */
#include "ui/MultiText.hpp"

#include <cmath>

namespace {
template <class F>
void ForEach(const std::vector<engine::Ref<engine::Text>>& texts, F&& f) {
    for (const auto& ref : texts)
        if (engine::Text* t = ref.Get()) f(*t);
}
}  // namespace

void MultiText::SetText(const std::string& text) {
    ForEach(texts, [&](engine::Text& t) { t.SetText(text); });
}

void MultiText::SetColor(engine::Color color) {
    ForEach(texts, [&](engine::Text& t) { t.SetColor(color); });
}

void MultiText::SetFontSize(float size) {
    // In the default rounding mode halves go to the even number: 12.5 gives 12, 13.5 gives 14.
    const int whole = static_cast<int>(std::lrint(size));
    ForEach(texts, [&](engine::Text& t) { t.SetFontSize(whole); });
}

void MultiText::SetFontStyle(engine::FontStyle style) {
    ForEach(texts, [&](engine::Text& t) { t.SetFontStyle(style); });
}

void MultiText::SetFontWeight(FontWeight weight) {
    const bool bold = static_cast<int>(weight) >= static_cast<int>(FontWeight::SemiBold);
    ForEach(texts, [&](engine::Text& t) {
        // Read per label, since the labels may differ: at Bold an italic one becomes BoldAndItalic
        // while a plain one becomes Bold.
        const engine::FontStyle s = t.GetFontStyle();
        const bool italic = s == engine::FontStyle::Italic || s == engine::FontStyle::BoldAndItalic;
        t.SetFontStyle(bold ? (italic ? engine::FontStyle::BoldAndItalic : engine::FontStyle::Bold)
                            : (italic ? engine::FontStyle::Italic : engine::FontStyle::Normal));
    });
}

void MultiText::VisitRefs(engine::RefVisitor& visit) { visit("texts", texts); }
