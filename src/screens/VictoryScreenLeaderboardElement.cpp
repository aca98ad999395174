/*
 * Fills one result row and switches it between the looks it can take. SetElement branches on
 * whether the row is the player's: TakePlayerIcon or TakeBotIcon then walks the humanoid
 * characters in the scene to find the one whose picture to copy. Random flags and icons need an
 * overlay registered with VictoryScreenReworkManager; without one the sprite stays as it was.
 * References are checked before use, so a row may leave parts unset.
 */
#include "screens/VictoryScreenLeaderboardElement.hpp"

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "screens/LeaderboardPlayerCountryController.hpp"
#include "screens/VictoryScreenCharacterIcon.hpp"
#include "screens/VictoryScreenReworkCanvasSetup.hpp"
#include "screens/VictoryScreenReworkManager.hpp"

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

template <class T>
void ShowObjectOf(const engine::Ref<T>& ref, bool on) {
    if (T* c = ref.Get()) c->GetGameObject().SetActive(on);
}

VictoryScreenReworkCanvasSetup* Overlay() {
    const VictoryScreenReworkManager* manager = VictoryScreenReworkManager::Instance();
    return manager ? manager->VSRCanvas() : nullptr;
}

const VictoryScreenCharacterIcon* IconOf(const CharController& racer) {
    return racer.GetGameObject().GetComponentInChildren<VictoryScreenCharacterIcon>(true);
}

}  // namespace

// PositionString must be set before this call, since the place label is copied from it and not
// worked out here. The player's branch returns early, so the random flag and the search by
// nickname are left to the other rows.
void VictoryScreenLeaderboardElement::SetElement(const std::string& nick, bool isPlayer, int killCount) {
    if (engine::Text* text = Position.Get()) text->SetText(PositionString);
    if (engine::Text* text = NickName.Get()) text->SetText(nick);
    if (engine::Text* text = KillCount.Get()) text->SetText("x" + std::to_string(killCount));
    ShowObjectOf(playerEntry, isPlayer);
    if (isPlayer) {
        TakePlayerIcon();
        return;
    }
    if (engine::Image* flag = Flag.Get(); flag && Overlay()) flag->SetSprite(Overlay()->GetRandomFlag());
    TakeBotIcon(nick);
}

void VictoryScreenLeaderboardElement::SetPlayerOutsideLeaderboard(int order, const std::string& nick,
                                                                  int killCount) {
    // The order counts from zero, so 5 reads "6th".
    if (engine::Text* text = Position.Get()) text->SetText(std::to_string(order + 1) + "th");
    if (engine::Text* text = NickName.Get()) text->SetText(nick);
    if (engine::Text* text = KillCount.Get()) text->SetText("x" + std::to_string(killCount));
    ShowObjectOf(playerEntry, true);
    if (engine::Image* flag = Flag.Get(); flag && Overlay()) flag->SetSprite(Overlay()->GetRandomFlag());
    TakeBotIcon(nick);
}

// Goes from skin to visual to racer, then asks BotManager for the bot driving that racer; a gap in
// this chain, or no BotManager, skips the character. The loop does not stop at a match, so when
// two bots share a nickname the last one found with an icon gives the picture.
void VictoryScreenLeaderboardElement::TakeBotIcon(const std::string& nick) {
    const BotManager* bots = BotManager::Instance();
    for (const HumanoidController* skin : GetEngine().FindObjectsOfType<HumanoidController>()) {
        const CharVisualController* visual = skin->charVisualController.Get();
        const CharController* racer = visual ? visual->charController.Get() : nullptr;
        const BotController* bot = racer && bots ? bots->BotOf(*racer) : nullptr;
        if (!bot || bot->nickname != nick) continue;
        if (const VictoryScreenCharacterIcon* icon = IconOf(*racer))
            if (engine::Image* image = RacerIcon.Get()) image->SetSprite(icon->icon);
        if (engine::Image* image = _racerIconImage.Get()) image->SetColor({1, 1, 1, 1});
    }
}

void VictoryScreenLeaderboardElement::TakePlayerIcon() {
    for (const HumanoidController* skin : GetEngine().FindObjectsOfType<HumanoidController>()) {
        // The first character marked as the player's decides the row, as both paths below return.
        if (!skin->isPlayer) continue;
        if (engine::Image* image = _racerIconImage.Get()) image->SetColor({1, 1, 1, 1});
        // The flag is set before the icon is looked up, so a character without an icon still gets
        // its flag.
        if (VictoryScreenReworkManager::IsAvailable())
            if (const auto* country = LeaderboardPlayerCountryController::Instance())
                country->SetFlag(Flag.Get());
        const CharVisualController* visual = skin->charVisualController.Get();
        const CharController* racer = visual ? visual->charController.Get() : nullptr;
        const VictoryScreenCharacterIcon* icon = racer ? IconOf(*racer) : nullptr;
        if (!icon) {
            engine::Log::Error(
                "The player's character has no icon\n<color=#FF3BB1>Developer Message: This skin does not "
                "have the "
                "VictoryScreenCharacterIcon component. Check the other characters and add the same component "
                "to "
                "the new character.</color>");
            return;
        }
        if (engine::Image* image = RacerIcon.Get()) image->SetSprite(icon->icon);
        return;
    }
}

// The dots and the normal content are exact opposites, so passing false also brings the background
// back.
void VictoryScreenLeaderboardElement::SetThreeDots(bool isActive) {
    ShowObjectOf(BG_Image, !isActive);
    for (const auto& obj : ToHideOnThreeDots) Show(obj, !isActive);
    Show(ThreeDot, isActive);
}

void VictoryScreenLeaderboardElement::SetTransparent(bool isTransparent) {
    for (const auto& obj : ToHideOnTransparent) Show(obj, !isTransparent);
    if (engine::CanvasGroup* group = cv.Get()) group->SetEnabled(isTransparent);
    // Turning transparency off shows the hidden parts again but does not restore the nickname or
    // the player mark; SetElement has to fill those in.
    if (!isTransparent) return;
    if (engine::Text* text = NickName.Get()) text->SetText("?");
    ShowObjectOf(playerEntry, false);
}

void VictoryScreenLeaderboardElement::DisableForPodium() {
    ShowObjectOf(BG_Image, false);
    engine::Transform& t = GetTransform();
    // The row's own object stays active; switching off its direct children hides whatever lies
    // beneath them too.
    for (std::size_t i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->GetGameObject().SetActive(false);
}

void VictoryScreenLeaderboardElement::SetRacerIcon() {
    if (engine::Image* image = RacerIcon.Get(); image && Overlay())
        image->SetSprite(Overlay()->GetRandomRacerIcon());
}

void VictoryScreenLeaderboardElement::SetColor(const std::string&) {
    if (engine::Image* image = _racerIconImage.Get()) image->SetColor({1, 1, 1, 1});
}
