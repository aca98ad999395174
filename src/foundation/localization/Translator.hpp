#pragma once
// Translator: sits on a text label and shows the label's key in the current language. It
// translates on its first frame when `_atStart` is set (the default), again after every
// language change, and each time it is enabled when `_onEnable` is set. With
// `_updateRightToLeft` set it also lays the label out for the language's reading direction
// (only labels laid out from one side want that; centred ones leave it off).
#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace Nimbari::Distribution {

class Translator : public engine::Component {
public:
    Translator() = default;
    Translator(const Translator& o)
        : Component(o),
          _defaultValue(o._defaultValue),
          _atStart(o._atStart),
          _onEnable(o._onEnable),
          _updateRightToLeft(o._updateRightToLeft),
          key(o.key) {}

    std::string _defaultValue;  // the text the label was built with; never read
    bool _atStart = true;
    bool _onEnable = false;
    bool _updateRightToLeft = false;
    std::string key;

    // Sets the label to the key's text in `language` (the current language when empty); does
    // nothing while the key is empty.
    virtual void Translate(std::string_view language = {});
    // Right alignment and the right-to-left flag for a right-to-left language, left alignment and
    // the flag off otherwise; the vertical alignment is kept.
    void UpdateRightToLeft();
    engine::Text* TextMesh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _textMesh;
    std::optional<engine::EventToken> m_Listener;
};

}  // namespace Nimbari::Distribution
