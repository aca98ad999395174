/*
 * Runs the picture button and keeps its badge in step with the result. PickProfilePicture
 * registers a crop listener with the gallery, then hands the picking, cropping and saving to the
 * profile generator. When a crop finishes, the listener sets the badge, stores the used flag and
 * removes itself. m_CropFinished links these steps and is 0 while nothing is registered.
 */
#include "foundation/profiles/PlayerProfilePicker.hpp"

#include "engine/core/Log.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "platform/PlatformSystem.hpp"
#include "foundation/save/SavedNumbers.hpp"

using Assets::PlayerProfiles::Source::PlayerProfileGenerator;

namespace {
platform::IGallery* Gallery(engine::Engine& e) {
    return platform::PlatformSystem::Of(e).gallery.get();
}
}  // namespace

void PlayerProfilePicker::Start() {
    if (engine::GameObject* badge = plus.Get())
        badge->SetActive(EnableImagePicker && !SavedNumbers::ReadFlag(PictureProfileUsed, false));
}

void PlayerProfilePicker::PickProfilePicture() {
    platform::IGallery* gallery = Gallery(GetEngine());
    if (!EnableImagePicker || !gallery || gallery->IsPickerBusy()) return;
    if (!profilePicture) {
        engine::Log::Error("Please assign Image for profile picture result");
        return;
    }
    PlayerProfileGenerator* generator = PlayerProfileGenerator::Instance();
    if (!generator) {
        engine::Log::Warning("PlayerProfilePicker: no profile generator; the picture cannot be changed");
        return;
    }
    // A cancelled gallery pick never reaches the cropper and leaves the listener registered, so
    // the next press must reuse it instead of adding a second.
    if (!m_CropFinished)
        m_CropFinished = gallery->AddCropFinishedListener(
            [self = engine::Ref<PlayerProfilePicker>(this)](const platform::CropResult&) {
                if (self) self->OnCropFinished();
            });
    generator->GetPickedImage(profilePicture, true);
}

void PlayerProfilePicker::OnCropFinished() {
    PlayerProfileGenerator* generator = PlayerProfileGenerator::Instance();
    const engine::Image* target = profilePicture.Get();
    // Judged by the sprite shown at this moment, so the generator's crop callback has to set the
    // target before this listener runs. A missing target counts as anonymous.
    const bool anonymous = !target || (generator && target->SpriteName() == generator->GetAnonymPicture());
    if (engine::GameObject* badge = plus.Get()) badge->SetActive(anonymous);
    foundation::PrefsStore().SetInt(PictureProfileUsed, 1);
    StopListening();
}

void PlayerProfilePicker::StopListening() {
    if (!m_CropFinished) return;
    if (platform::IGallery* gallery = Gallery(GetEngine()))
        gallery->RemoveCropFinishedListener(m_CropFinished);
    m_CropFinished = 0;
}

void PlayerProfilePicker::OnDestroy() {
    StopListening();
}

void PlayerProfilePicker::VisitRefs(engine::RefVisitor& visit) {
    visit("profilePicture", profilePicture);
    visit("plus", plus);
}

void PlayerProfilePicker::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    engine::Component::OnCloned(map);
    // The copied token belongs to the original's listener. Kept, it would stop the copy from
    // registering its own and let the copy's destruction remove the original's.
    m_CropFinished = 0;
}
