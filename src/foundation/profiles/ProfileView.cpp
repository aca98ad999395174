#include "foundation/profiles/ProfileView.hpp"

#include "foundation/profiles/CountriesDataStorage.hpp"
#include "foundation/profiles/PlayerProfile.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"

namespace {
template <class T>
void Remap(engine::Ref<T>& ref, const std::function<engine::Object*(engine::Object*)>& map) {
    if (T* t = ref.Get()) ref = static_cast<T*>(map(t));
}
}  // namespace

std::string ProfileView::DefaultFlag() {
    using Assets::PlayerProfiles::Source::PlayerProfileGenerator;
    if (PlayerProfileGenerator* g = PlayerProfileGenerator::Instance()) return g->DataStorage().DefaultFlag;
    return Assets::PlayerProfiles::Data::CountriesDataStorage{}.DefaultFlag;
}

void ProfileView::SetProfile(const Assets::PlayerProfiles::Source::PlayerProfile* profile) {
    if (!profile) return;
    if (engine::Text* t = nameText.Get()) t->SetText(profile->Name);
    if (engine::Image* i = profileImage.Get()) i->SetSprite(profile->Picture);
    if (engine::Image* f = flagImage.Get())
        f->SetSprite(profile->Country ? profile->Country->Flag : DefaultFlag());
}

void ProfileView::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    Remap(profileImage, map);
    Remap(flagImage, map);
    Remap(nameText, map);
}
