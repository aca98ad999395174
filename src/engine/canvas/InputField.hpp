#pragma once
// A one-line text entry. The text is shown in its label (a Text) and, while empty, the
// placeholder graphic shows instead. A character limit (0: none) counts UTF-8 characters and
// cuts longer text. Listeners hear the text on every change, and on end edit when the field
// loses focus (deselected: a tap elsewhere) or is submitted. Tapping the field focuses it;
// typing comes in through AppendText / Backspace (the window's keyboard, or a script).
#include <string>
#include <string_view>

#include "engine/canvas/Selectable.hpp"
#include "engine/core/Event.hpp"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    InputField() = default;
    InputField(const InputField& other)
        : Selectable(other),
          m_Text(other.m_Text),
          m_CharacterLimit(other.m_CharacterLimit),
          m_TextComponent(other.m_TextComponent),
          m_Placeholder(other.m_Placeholder) {}

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    int CharacterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int limit);

    Text* TextComponent() const;
    void SetTextComponent(Text* t);
    Graphic* Placeholder() const;
    void SetPlaceholder(Graphic* g);

    bool IsFocused() const { return m_Focused; }
    void ActivateInputField();
    // Ends the edit (end-edit listeners hear the text) when focused.
    void DeactivateInputField();

    // Typing while focused; ignored otherwise.
    void AppendText(std::string_view typed);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void VisitRefs(RefVisitor& visit) override;
    // Number of UTF-8 characters.
    static int CharacterCount(std::string_view text);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void Show();

    std::string m_Text;
    int m_CharacterLimit = 0;
    Ref<Text> m_TextComponent;
    Ref<Graphic> m_Placeholder;
    bool m_Focused = false;
};

}  // namespace engine
