#pragma once
// The two labels of an older button that offered coins for a price.
#include <string>

#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"

class GetCoinsButton : public engine::Component {
public:
    GetCoinsButton() = default;
    GetCoinsButton(const GetCoinsButton&) = default;

    engine::Ref<engine::Text> m_CoinsText, m_PriceText;

    void SetButton(int value, const std::string& obj) {
        if (m_CoinsText) m_CoinsText->SetText(std::to_string(value));
        if (m_PriceText) m_PriceText->SetText(obj);
    }
};
