/*
 * Keeps an editable UTF-8 string and mirrors it into a label and a placeholder. Typing, Backspace,
 * SetText and a new character limit all end in Set, which cuts the text, drops unchanged values,
 * refreshes the visuals through Show and only then notifies. Focus is a separate flag: typed input
 * is ignored without it, and clearing it is what fires onEndEdit.
 */
#include "engine/canvas/InputField.hpp"

#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

namespace {

// The bytes after a UTF-8 character's first have the form 10xxxxxx, so 0xA9 matches and 0x61 ('a')
// does not.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first `limit` UTF-8 characters.
std::string Truncate(std::string text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // The cut falls on the first byte of the character past the limit, so no character is
        // split: with limit 2, the bytes 61 C3 A9 62 are cut at index 3 and keep two characters.
        if (count == limit) {
            text.resize(i);
            break;
        }
        ++count;
    }
    return text;
}

}  // namespace

int InputField::CharacterCount(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

Text* InputField::TextComponent() const {
    return m_TextComponent.Get();
}

void InputField::SetTextComponent(Text* t) {
    m_TextComponent = t;
    Show();
}

Graphic* InputField::Placeholder() const {
    return m_Placeholder.Get();
}

void InputField::SetPlaceholder(Graphic* g) {
    m_Placeholder = g;
    Show();
}

void InputField::SetCharacterLimit(int limit) {
    m_CharacterLimit = limit < 0 ? 0 : limit;
    // Runs the current text through the new limit at once; listeners hear it only if it got
    // shorter.
    Set(m_Text, true);
}

void InputField::Set(std::string text, bool notify) {
    text = Truncate(std::move(text), m_CharacterLimit);
    // Compared after the cut, so typing into a full field notifies no one.
    if (text == m_Text) return;
    m_Text = std::move(text);
    Show();
    if (notify) onValueChanged.Invoke(m_Text);
}

void InputField::Show() {
    if (Text* t = m_TextComponent.Get()) t->SetText(m_Text);
    if (Graphic* p = m_Placeholder.Get()) p->SetEnabled(m_Text.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    m_Focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before the listeners run, so one that deactivates the field again returns at the
    // check above and the end of the edit is not reported twice.
    m_Focused = false;
    onEndEdit.Invoke(m_Text);
}

void InputField::AppendText(std::string_view typed) {
    if (!m_Focused) return;
    SetText(m_Text + std::string(typed));
}

void InputField::Backspace() {
    if (!m_Focused || m_Text.empty()) return;
    std::string t = m_Text;
    std::size_t i = t.size() - 1;
    while (i > 0 && IsContinuation(t[i])) --i;
    t.resize(i);
    SetText(std::move(t));
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    // Disabling the field during an edit ends that edit, so listeners still get the text.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::VisitRefs(RefVisitor& visit) {
    Selectable::VisitRefs(visit);
    visit("m_TextComponent", m_TextComponent);
    visit("m_Placeholder", m_Placeholder);
}

}  // namespace engine
