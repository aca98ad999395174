/*
 * Places a marker along a progress bar and chooses between its crown and its "you" tag.
 * SetProgress opens a hidden marker, moves it and then updates both badges.
 */
#include "screens/Indicator.hpp"

#include "engine/core/GameObject.hpp"

void Indicator::Start() {
    UIView::Start();
    if (!profileView) profileView = GetComponent<ProfileView>();
    Open(true, nullptr);
}

void Indicator::SetProgress(float containerWidth, float percentage, int positionInRace) {
    if (!GetGameObject().ActiveSelf()) Open(true, nullptr);
    engine::Transform& t = GetTransform();
    const engine::Vec3 at = t.LocalPosition();
    // Positions are measured from the bar's centre: a width of 400 at 0.25 gives 100 - 200 = -100.
    t.SetLocalPosition({containerWidth * percentage - containerWidth * 0.5f, at.y, at.z});
    CheckCrownVisibility(positionInRace);
}

void Indicator::CheckCrownVisibility(int positionInRace) {
    const bool crowned = positionInRace == crownPositions;
    if (crown) crown->SetActive(crowned);
    // A bot's marker shows no tag in any place.
    if (youTag) youTag->SetActive(!crowned && !ai);
}

void Indicator::SetProfile(const Assets::PlayerProfiles::Source::PlayerProfile* profile) {
    if (ProfileView* view = profileView.Get()) view->SetProfile(profile);
}

void Indicator::Show() {
    Open(true, nullptr);
}

void Indicator::Hide() {
    if (GetGameObject().ActiveSelf()) Close(true, nullptr);
}
