/*
 * Writes a profile's name, picture and flag into whichever of the three widget parts are set, with
 * a default flag when there is no country.
 */
#include "foundation/profiles/ProfileView.hpp"

#include "foundation/profiles/CountriesDataStorage.hpp"
#include "foundation/profiles/PlayerProfile.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"

std::string ProfileView::DefaultFlag() {
    using Assets::PlayerProfiles::Source::PlayerProfileGenerator;
    if (PlayerProfileGenerator* g = PlayerProfileGenerator::Instance()) return g->DataStorage().DefaultFlag;
    // A newly built storage carries the default flag itself, so this works without a generator in
    // the scene.
    return Assets::PlayerProfiles::Data::CountriesDataStorage{}.DefaultFlag;
}

// Reads the profile once, so callers must call again after a change.
void ProfileView::SetProfile(const Assets::PlayerProfiles::Source::PlayerProfile* profile) {
    if (!profile) return;
    if (engine::Text* t = nameText.Get()) t->SetText(profile->Name);
    if (engine::Image* i = profileImage.Get()) i->SetSprite(profile->Picture);
    if (engine::Image* f = flagImage.Get())
        f->SetSprite(profile->Country ? profile->Country->Flag : DefaultFlag());
}

void ProfileView::VisitRefs(engine::RefVisitor& visit) {
    visit("profileImage", profileImage);
    visit("flagImage", flagImage);
    visit("nameText", nameText);
}
