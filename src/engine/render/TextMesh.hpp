#pragma once
// A text label placed in the 3D world (names over racers, numbers on gates and packs). The text
// is kept exactly as written, rich-text tags included; the window lays it out.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/TextAnchor.hpp"

namespace engine {

class TextMesh : public Component {
public:
    std::string DumpState() const override;  // for the scene dump
    enum class Alignment { Left, Center, Right };

    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    Color GetColor() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    // Points; 0 means the font's own size.
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size < 0 ? 0 : size; }
    std::string Font() const { return m_Font; }
    void SetFont(std::string font) { m_Font = std::move(font); }
    float CharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float s) { m_CharacterSize = s; }
    TextAnchor GetAnchor() const { return m_Anchor; }
    void SetAnchor(TextAnchor a) { m_Anchor = a; }
    Alignment GetAlignment() const { return m_Alignment; }
    void SetAlignment(Alignment a) { m_Alignment = a; }
    bool RichText() const { return m_RichText; }
    void SetRichText(bool on) { m_RichText = on; }
    // Drawn over the scene: nothing in front of the label hides it (a name over a racer riding
    // high on the tube's wall would otherwise sink into the wall).
    bool OverScene() const { return m_OverScene; }
    void SetOverScene(bool on) { m_OverScene = on; }

protected:
    // Enrol with the presentation system while shown, for the window's drawing.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string m_Text;
    Color m_Color{1, 1, 1, 1};
    int m_FontSize = 0;
    std::string m_Font;
    float m_CharacterSize = 1;
    TextAnchor m_Anchor = TextAnchor::UpperLeft;
    Alignment m_Alignment = Alignment::Left;
    bool m_RichText = true;
    bool m_OverScene = false;
};

}  // namespace engine
