/*
 * Fills one results row from the values given to Initialize, which sets the texts, sprites and
 * player marks and then lets SetMedalActive choose between a medal and the written place. Parts
 * that are not set are skipped, so rows with different layouts can share the class. A row may be
 * filled again and again, since the marks are switched both on and off.
 */
#include "screens/LevelEndPlayerRankWidget.hpp"

#include "engine/canvas/RectTransform.hpp"
#include "ui/UiStyle.hpp"

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

std::string LevelEndPlayerRankWidget::GetPositionText(int position) {
    switch (position) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            // Takes whatever the cases leave, so 4 gives "4th" and 0 would give "0th".
            return std::to_string(position) + "th";
    }
}

void LevelEndPlayerRankWidget::Initialize(int position, const std::string& name, const std::string& avatar,
                                          const std::string& flag, bool isPlayer,
                                          const std::string& characterIcon) {
    if (engine::Text* text = playerPosition.Get()) text->SetText(GetPositionText(position));
    if (engine::Text* text = playerName.Get()) {
        text->SetText(name);
        // The size is worked out from nameFontSize on each fill and not from the current size, so
        // a short name following a long one is not left small.
        if (auto* rect = engine::RectTransform::Of(&text->GetTransform()))
            text->SetFontSize(Pelmar::UISystem::Style::FittingSize(name, nameFontSize, rect->SizeDelta().x));
    }
    if (engine::Image* image = playerAvatar.Get()) image->SetSprite(avatar);
    if (engine::Image* image = playerFlag.Get()) image->SetSprite(flag);
    Show(playerBorderImage, isPlayer);
    Show(playerBorderGlowImage, isPlayer);
    Show(playerYouObject, isPlayer);
    // The player's row stands out flat; the shadow comes back on a bot's row.
    if (engine::Component* shadow = backgroundShadow.Get()) shadow->SetEnabled(!isPlayer);
    if (!characterIcon.empty())
        if (engine::Image* image = playerCharacterIcon.Get()) image->SetSprite(characterIcon);
    SetMedalActive(position);
}

void LevelEndPlayerRankWidget::SetMedalActive(int position) {
    // One missing medal stops the whole switch, so the text is not hidden in favour of a medal
    // that is not there.
    if (!goldMedalObject || !silverMedalObject || !bronzeMedalObject) return;
    goldMedalObject->SetActive(position == 1);
    silverMedalObject->SetActive(position == 2);
    bronzeMedalObject->SetActive(position == 3);
    // Place 2 fails both tests and hides the text behind the silver medal; 4 shows it, as does 0.
    if (engine::Text* text = playerPosition.Get())
        text->GetGameObject().SetActive(position < 1 || position > 3);
}

// The visitor learns of a reference only through its line here, so a new Ref field needs one as
// well.
void LevelEndPlayerRankWidget::VisitRefs(engine::RefVisitor& visit) {
    visit("playerPosition", playerPosition);
    visit("playerName", playerName);
    visit("playerAvatar", playerAvatar);
    visit("playerFlag", playerFlag);
    visit("backgroundImage", backgroundImage);
    visit("backgroundShadow", backgroundShadow);
    visit("playerBorderImage", playerBorderImage);
    visit("playerBorderGlowImage", playerBorderGlowImage);
    visit("playerYouObject", playerYouObject);
    visit("goldMedalObject", goldMedalObject);
    visit("silverMedalObject", silverMedalObject);
    visit("bronzeMedalObject", bronzeMedalObject);
    visit("playerCharacterIcon", playerCharacterIcon);
}

std::string LevelEndPlayerRankWidget::DumpState() const {
    std::string s = "place=";
    // Read from the label itself, so the place is reported even while a medal hides the text.
    s += playerPosition ? playerPosition->GetText() : std::string("?");
    s += " name=" + (playerName ? playerName->GetText() : std::string());
    if (playerYouObject && playerYouObject->ActiveSelf()) s += " you";
    return s;
}
