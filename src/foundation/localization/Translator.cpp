/*
 * Puts the text of a key on the label of the same object. Start, OnEnable and the languageChanged
 * event all lead to Translate, which finds the label through TextMesh. The listener holds `this`,
 * so OnDestroy has to remove what Start added.
 */
#include "foundation/localization/Translator.hpp"

#include "engine/core/GameObject.hpp"
#include "foundation/localization/Localization.hpp"

namespace Nimbari::Distribution {

engine::Text* Translator::TextMesh() {
    if (_textMesh.IsEmpty())
        _textMesh = engine::Ref<engine::Text>(GetGameObject().GetComponent<engine::Text>());
    return _textMesh.Get();
}

void Translator::Translate(std::string_view language) {
    if (key.empty()) return;
    engine::Text* text = TextMesh();
    if (!text) return;
    text->SetText(Localization::GetTranslation(key, language, false));
    if (_updateRightToLeft) UpdateRightToLeft();
}

void Translator::UpdateRightToLeft() {
    engine::Text* text = TextMesh();
    if (!text) return;
    using A = engine::TextAnchor;
    bool rtl = Localization::IsRightToLeftLanguage();
    // Relies on the anchors being numbered three to a row: 5 / 3 = 1 selects the middle row. The
    // direction comes from Localization's current language, even if Translate was given another
    // one.
    int row = static_cast<int>(text->Alignment()) / 3;  // upper, middle or lower
    static constexpr A left[] = {A::UpperLeft, A::MiddleLeft, A::LowerLeft};
    static constexpr A right[] = {A::UpperRight, A::MiddleRight, A::LowerRight};
    text->SetAlignment(rtl ? right[row] : left[row]);
    text->SetRightToLeft(rtl);
}

void Translator::Start() {
    if (_atStart) Translate();
    // The test of m_Listener keeps a repeated Start from adding a second listener, whose token
    // would replace the first.
    if (engine::Event<>* changed = Localization::languageChanged(); changed && !m_Listener)
        m_Listener = changed->Add(this, [this] { Translate(); });
}

void Translator::OnEnable() {
    if (_onEnable) Translate();
}

void Translator::OnDestroy() {
    if (m_Listener)
        if (engine::Event<>* changed = Localization::languageChanged()) changed->Remove(*m_Listener);
    m_Listener.reset();
}

}  // namespace Nimbari::Distribution
