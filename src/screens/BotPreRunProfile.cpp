/*
 * Switches a lobby card between its vacant look and a racer's profile. Reset and SetProfile put
 * the same objects into opposite states, so a card can be emptied and filled again. Both reach the
 * name and picture through View, which looks the ProfileView up on first need.
 */
#include "screens/BotPreRunProfile.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/tween/Tweens.hpp"
#include "ui/UiStyle.hpp"

namespace {

// Gives null when the placeholder is unset or has no parent, and both callers then leave the
// holder alone.
engine::GameObject* FlagHolder(const engine::Ref<engine::GameObject>& flagVacant) {
    engine::GameObject* vacant = flagVacant.Get();
    engine::Transform* parent = vacant ? vacant->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

// Ending the running tween and restoring scale 1 first keeps a quick second fill from punching out
// of a half-swung scale.
void Pop(engine::Transform& t, float amount) {
    engine::Tweens::Kill(t);
    t.SetLocalScale({1, 1, 1});
    engine::Tweens::PunchScale(t, {amount, amount, 0}, 0.35f, 10, 1).SetEase(engine::Ease::OutElastic);
}

}  // namespace

void BotPreRunProfile::Reset() {
    m_Filled = false;
    if (_youTag) _youTag->SetActive(false);
    if (_vacant) _vacant->SetActive(true);
    if (_flagVacant) _flagVacant->SetActive(true);
    if (engine::GameObject* holder = FlagHolder(_flagVacant)) holder->SetActive(false);
    if (ProfileView* view = View(); view && view->nameText) view->nameText->SetText("");
}

ProfileView* BotPreRunProfile::View() {
    if (!profileView) profileView = GetComponent<ProfileView>();
    return profileView.Get();
}

void BotPreRunProfile::SetProfile(const Assets::PlayerProfiles::Source::PlayerProfile& profile,
                                  bool isPlayer) {
    m_Filled = true;
    if (ProfileView* view = View()) {
        view->SetProfile(&profile);
        // The fit comes after the view has written the name, and starts from nameFontSize, so the
        // shrinking done for an earlier long name does not carry over.
        if (engine::Text* name = view->nameText.Get())
            if (auto* rect = engine::RectTransform::Of(&name->GetTransform()))
                name->SetFontSize(Pelmar::UISystem::Style::FittingSize(name->GetText(), nameFontSize, rect->SizeDelta().x));
    }
    if (_youTag) _youTag->SetActive(isPlayer);
    if (_vacant) _vacant->SetActive(false);
    if (_flagVacant) _flagVacant->SetActive(false);
    if (engine::GameObject* holder = FlagHolder(_flagVacant)) holder->SetActive(true);
    if (engine::Transform* parent = GetTransform().Parent()) Pop(*parent, 0.01f);
    Pop(GetTransform(), 0.05f);
}
