#pragma once
// One row of the reworked victory overlay's result list: the place label, the racer's nickname,
// kick count, character icon and flag, the mark of the player's row, and the looks of a row left
// out (three dots), a row not yet known (transparent, "?") and a podium place (emptied). A bot's
// icon comes from the character in the scene that the bot of that nickname drives; the player's
// from the player's character, and the player's flag from the device's country; random flags and
// icons come from the overlay registered with VictoryScreenReworkManager.
#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class VictoryScreenLeaderboardElement : public engine::Component {
public:
    VictoryScreenLeaderboardElement() = default;
    VictoryScreenLeaderboardElement(const VictoryScreenLeaderboardElement&) = default;

    std::string PositionString;
    engine::Ref<engine::Image> BG_Image, playerEntry;
    engine::Ref<engine::Text> Position, NickName, KillCount;
    engine::Ref<engine::Image> RacerIcon, Flag;
    engine::Ref<engine::GameObject> ThreeDot;
    std::vector<engine::Ref<engine::GameObject>> ToHideOnTransparent, ToHideOnThreeDots;
    engine::Ref<engine::CanvasGroup> cv;
    engine::Ref<engine::Image> _racerIconImage;

    void SetElement(const std::string& nick, bool isPlayer, int killCount);
    void SetPlayerOutsideLeaderboard(int order, const std::string& nick, int killCount);
    void SetThreeDots(bool isActive);
    void SetTransparent(bool isTransparent);
    void DisableForPodium();
    void SetRacerIcon();
    void SetColor(const std::string& categoryName);

private:
    void TakeBotIcon(const std::string& nick);
    void TakePlayerIcon();
};
