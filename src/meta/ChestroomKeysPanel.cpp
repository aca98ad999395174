/*
 * Slides a strip of key images in and out between two sockets and plays the arrival of a newly won
 * key. Show lights the images from the saved key count, Hide moves the strip back and switches it
 * off, and AddKey runs both around its own animation. The movement is left to tweens and delayed
 * calls, whose callbacks hold Refs, so an object destroyed in the meantime is skipped.
 */
#include "meta/ChestroomKeysPanel.hpp"

#include <typeindex>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "meta/ChestroomController.hpp"

namespace {

// The panel's slot lives in the running engine, so a panel of an earlier engine is never found.
SingletonSlots::Slot* SlotOf(engine::Engine* e) {
    return e ? &e->GetSystem<SingletonSlots>().For(typeid(ChestroomKeysPanel)) : nullptr;
}

}  // namespace

ChestroomKeysPanel* ChestroomKeysPanel::Instance() {
    SingletonSlots::Slot* slot = SlotOf(engine::Engine::Current());
    if (!slot) return nullptr;
    std::lock_guard guard(slot->lock);
    return static_cast<ChestroomKeysPanel*>(slot->instance.Get());
}

void ChestroomKeysPanel::Awake() {
    SingletonSlots::Slot* slot = SlotOf(&GetEngine());
    std::lock_guard guard(slot->lock);
    slot->instance = engine::Ref<engine::Component>(this);
}

void ChestroomKeysPanel::Show() {
    engine::GameObject* content = _content.Get();
    if (!content) return;
    content->SetActive(true);
    const int keys = ChestroomController::KeysCount();
    for (std::size_t i = 0; i < keyImages.size(); ++i)
        if (engine::Image* key = keyImages[i].Get()) key->SetEnabled(static_cast<int>(i) < keys);
    engine::Transform& t = content->GetTransform();
    // A slide still running or waiting on this transform, such as a Hide within its delay, is
    // dropped first; otherwise it would pull the strip out again after this Show.
    engine::Tweens::Kill(t);
    if (_outSocket) t.SetPosition(_outSocket->Position());
    if (_inSocket) engine::Tweens::Move(t, _inSocket->Position(), _contentMoveDuration).SetEase(engine::Ease::OutBack);
}

void ChestroomKeysPanel::Hide(float delay) {
    engine::GameObject* content = _content.Get();
    if (!content || !content->ActiveSelf()) return;
    engine::Transform& t = content->GetTransform();
    engine::Ref<engine::GameObject> ref(content);
    auto away = [ref] {
        if (engine::GameObject* c = ref.Get()) c->SetActive(false);
    };
    // Without a hidden position to slide to, the strip stays put for the delay and is then
    // switched off.
    if (!_outSocket) {
        engine::Tweens::DelayedCall(GetEngine(), delay, away);
        return;
    }
    engine::Tweens::Move(t, _outSocket->Position(), _contentMoveDuration).SetDelay(delay).OnComplete(away);
}

// `keys` counts from 1, so 2 animates keyImages[1]; with three images, 0 and 4 are refused.
void ChestroomKeysPanel::AddKey(int keys) {
    if (keys < 1 || keys > static_cast<int>(keyImages.size())) {
        engine::Log::Error("IndexOutOfRangeException: Cannot add key");
        return;
    }
    Show();
    engine::Image* key = keyImages[static_cast<std::size_t>(keys - 1)].Get();
    if (key) {
        engine::Transform& k = key->GetTransform();
        // Show may just have enabled this image, so it is made transparent until the strip has
        // arrived; both tweens wait for _contentMoveDuration.
        key->SetColor({1, 1, 1, 0});
        k.SetLocalScale({4, 4, 4});
        key->SetEnabled(true);
        engine::Ref<engine::Image> image(key);
        engine::Tweens::To(
            *key, [image] { return image ? image->Alpha() : 1.0f; },
            [image](float a) {
                if (engine::Image* i = image.Get()) i->SetAlpha(a);
            },
            1.0f, 0.35f)
            .SetDelay(_contentMoveDuration);
        engine::Tweens::Scale(k, 1.0f, 0.35f).SetEase(engine::Ease::OutElastic).SetDelay(_contentMoveDuration);
    }
    engine::Ref<ChestroomKeysPanel> self(this);
    engine::Ref<engine::Image> at(key);
    // With the default 0.2 s slide the sparks play at 0.4 s, while the key is still settling (0.2
    // to 0.55 s).
    engine::Tweens::DelayedCall(
        GetEngine(), _contentMoveDuration + 0.2f,
        [self, at] {
            ChestroomKeysPanel* panel = self.Get();
            engine::GameObject* sparks = panel ? panel->_particles.Get() : nullptr;
            if (!sparks) return;
            if (const engine::Image* k = at.Get()) sparks->GetTransform().SetPosition(k->GetTransform().Position());
            if (auto* particles = sparks->GetComponent<engine::ParticleSystem>()) particles->Play();
        },
        true);
    Hide(2.85f);
}
