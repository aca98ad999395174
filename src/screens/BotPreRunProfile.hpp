#pragma once
// One lobby card of the pre-run screen: empty (a vacant placeholder and an empty flag) until a
// racer's profile fills it with a name and a flag, with a pop of the card. The player's card
// also shows the "you" tag. The card holds copies of what it shows, not the profiles.
#include <string>
#include <string_view>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"

class BotPreRunProfile : public engine::Component {
public:
    // A flag sprite for profiles without a country.
    static constexpr std::string_view kDefaultFlag = "flag_default";

    engine::Ref<engine::GameObject> _vacant;
    engine::Ref<engine::GameObject> _youTag;
    // The flag placeholder; its parent is the card's flag holder.
    engine::Ref<engine::GameObject> _flagVacant;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> flagImage;

    void Reset();
    void SetProfile(std::string_view name, std::string_view flag, bool isPlayer);
    bool IsFilled() const { return m_Filled; }

private:
    bool m_Filled = false;
};
