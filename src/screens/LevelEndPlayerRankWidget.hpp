#pragma once
// One row of the results: the podium's three rows and the ranking's five. It shows a 1-based
// place ("1st", "2nd", "3rd", "4th" ... "21th": every place past the third takes "th"), the
// racer's name, avatar and flag, the player's border, glow and "you" marks on the player's row,
// the racer's character icon when given, and a medal for the first three places in place of the
// position text. A row without its three medals keeps its position text as the last fill left it.
#include <string>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class LevelEndPlayerRankWidget : public engine::Component {
public:
    engine::Ref<engine::Text> playerPosition;  // may be unset
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Image> playerAvatar;
    engine::Ref<engine::Image> playerFlag;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Component> backgroundShadow;  // the shadow effect on the background, if any
    engine::Ref<engine::GameObject> playerBorderImage;
    engine::Ref<engine::GameObject> playerBorderGlowImage;
    engine::Ref<engine::GameObject> playerYouObject;
    engine::Ref<engine::GameObject> goldMedalObject;
    engine::Ref<engine::GameObject> silverMedalObject;
    engine::Ref<engine::GameObject> bronzeMedalObject;
    engine::Ref<engine::Image> playerCharacterIcon;
    // The name's size on the row; a longer name is set smaller so it stays on the row.
    int nameFontSize = 40;

    // `position` is a 1-based place; an empty `characterIcon` keeps the icon's sprite.
    void Initialize(int position, const std::string& name, const std::string& avatar, const std::string& flag,
                    bool isPlayer, const std::string& characterIcon);
    static std::string GetPositionText(int position);
    void SetMedalActive(int position);

    void VisitRefs(engine::RefVisitor& visit) override;
    std::string DumpState() const override;
};
