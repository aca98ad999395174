/*
 * Lights one picture per held key and slides the popup in when it is shown or a key arrives. Show
 * fills the pictures from the controller's count and subscribes AddKey, which then lights each new
 * key's picture. The subscription lasts until OnDestroy, not until the popup closes.
 */
#include "screens/ChestRoomKeysPopUp.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "meta/ChestroomController.hpp"
#include "ui/UITransitionParams.hpp"

void ChestRoomKeysPopUp::Show() {
    FillKeys();
    OpenSide();
    // A non-zero token means already subscribed; a second handler would run AddKey twice for each
    // key.
    if (ChestroomController* bank = ChestroomController::Instance(); bank && !m_KeyToken)
        m_KeyToken = bank->OnKeyCollected.Add(this, [this](int keys) { AddKey(keys); });
}

void ChestRoomKeysPopUp::OpenSide() {
    Open(true, std::make_shared<Pelmar::UISystem::UISidePopUpTransitionParams>(inPosition.Get(),
                                                                              outPosition.Get()));
}

void ChestRoomKeysPopUp::FillKeys() {
    ClearKeys();
    const int keys = ChestroomController::KeysCount();
    // With 2 keys and 3 pictures, entries 0 and 1 light up; a count above the pictures lights them
    // all.
    for (std::size_t i = 0; i < keyImages.size(); ++i)
        if (static_cast<int>(i) < keys && keyImages[i]) keyImages[i]->SetActive(true);
}

void ChestRoomKeysPopUp::ClearKeys() {
    for (const auto& image : keyImages)
        if (image) image->SetActive(false);
}

void ChestRoomKeysPopUp::AddKey(int keys) {
    // The value is the new total, counted from 1: 3 lights entry 2, while 0 would give index -1
    // and is refused.
    if (keys < 1 || keys > static_cast<int>(keyImages.size())) {
        engine::Log::Error("IndexOutOfRangeException: Cannot add key");
        return;
    }
    engine::GameObject* image = keyImages[static_cast<std::size_t>(keys - 1)].Get();
    if (image) image->SetActive(true);
    OpenSide();
    // The popup or picture may be gone 0.2 s later, so the call holds references and looks them up
    // again.
    engine::Ref<ChestRoomKeysPopUp> self(this);
    engine::Ref<engine::GameObject> at(image);
    engine::Tweens::DelayedCall(
        GetEngine(), 0.2f,
        [self, at] {
            ChestRoomKeysPopUp* popup = self.Get();
            if (!popup) return;
            if (engine::GameObject* sparks = popup->_particles.Get()) {
                if (const engine::GameObject* key = at.Get())
                    sparks->GetTransform().SetPosition(key->GetTransform().Position());
                if (auto* particles = sparks->GetComponent<engine::ParticleSystem>()) particles->Play();
            }
            if (SoundEffect* sounds = SoundEffect::Instance()) sounds->PlayKeySpawn();
        },
        true);
}

void ChestRoomKeysPopUp::OnDestroy() {
    if (ChestroomController* bank = ChestroomController::Instance(); bank && m_KeyToken)
        bank->OnKeyCollected.Remove(m_KeyToken);
    m_KeyToken = 0;
}
