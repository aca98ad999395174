/*
 * Drives a card pack through its states with chained tweens: Show brings it in, PlacePack settles
 * it, RevealCard runs once per card, PackEmpty sends it off and AddCard brings it back. The chains
 * advance packState in their completion steps, so callers read the state to learn what the pack
 * can do next. Deferred steps look up their targets again through weak handles. Where the 3D model
 * is absent, a delay or a direct call replaces its animation, so the state still moves on. Awake
 * must run first, since later steps use the handles and scales it stores.
 */
#include "meta/CardPackView.hpp"

#include <string>

#include "characters/Camera3dToUIManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "ui/Transitions.hpp"
#include "ui/UIFeedbackHooks.hpp"

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tweens::LocalRotate;
using engine::Tweens::Scale;

namespace {

void Sfx(SFXAudioType type) {
    if (AudioLibrary* audio = AudioLibrary::Instance()) audio->PlaySFX(type);
}

// An effect that is unset or already destroyed is skipped, so the animation steps need not test
// each handle.
void Play(const engine::Ref<engine::ParticleSystem>& fx) {
    if (engine::ParticleSystem* p = fx.Get()) p->Play();
}

}  // namespace

// ---- CardPack3dVisuel ----

int CardPack3dVisuel::ProductToSkinID(std::string_view id) {
    // The comparison is exact, so an unknown id falls through to skin 0. The result indexes
    // materials, whose order must match these numbers.
    if (id == "smallcardpacks") return 0;
    if (id == "mediumcardpacks") return 1;
    if (id == "largecardpacks") return 2;
    if (id == "endlevelcardpacks") return 3;
    return 0;
}

// Prints the quantity before picking the skin, so the number is right even if the skin is missing:
// largecardpacks gives index 2, and with only two materials the renderers keep what they had.
void CardPack3dVisuel::SetPackVisuel(const CardPack& cardPack) {
    // PlacePack hides this group, so setting up a pack shows it again.
    CounterVisibility(true);
    if (engine::TextMesh* capacity = capacityText.Get()) capacity->SetText(std::to_string(cardPack.Quantity));
    const auto skin = static_cast<std::size_t>(ProductToSkinID(cardPack.Id));
    if (skin >= materials.size()) return;
    for (auto* list : {&skinnedMeshRenderers, &meshRenderers})
        for (const auto& renderer : *list)
            if (engine::Renderer* r = renderer.Get()) r->SetSharedMaterial(materials[skin]);
}

void CardPack3dVisuel::CounterVisibility(bool state) {
    if (engine::GameObject* group = countGroup.Get()) group->SetActive(state);
}

void CardPack3dVisuel::VisitRefs(engine::RefVisitor& visit) {
    visit("skinnedMeshRenderers", skinnedMeshRenderers);
    visit("meshRenderers", meshRenderers);
    visit("capacityText", capacityText);
    visit("countGroup", countGroup);
}

// ---- CardPackView ----

void CardPackView::Awake() {
    m_rectTransform = engine::RectTransform::Of(&GetTransform());
    uIFloatingAnimation = GetComponent<Pelmar::Common::Animation::UIFloatingAnimation>();
    if (engine::RectTransform* visual = packVisuel.Get())
        uIShakingAnimation = visual->GetGameObject().GetComponent<Pelmar::Common::Animation::UIShakingAnimation>();
    // The text's parent is kept, not the text itself, so later punches and scales move the whole
    // counter.
    if (engine::Text* count = countText.Get()) m_CountTextRectTransform = engine::RectTransform::Of(count->GetTransform().Parent());
    // Must follow the lookups above, because it works through the handles they fill. Both loops
    // then stay off until the entry in Show has finished.
    SetLoops(false);
    originalPosition = GetTransform().LocalPosition();
    originalScale = GetTransform().LocalScale();
    originalRotation = GetTransform().LocalEulerAngles();
    // Taken from the template, so it is not affected by tweens that shrink an instance to zero.
    if (engine::GameObject* model = pack3dModel.Get()) originalScale3dPack = model->GetTransform().LocalScale();
}

void CardPackView::SetLoops(bool on) {
    if (auto* floating = uIFloatingAnimation.Get()) floating->SetEnabled(on);
    if (auto* shaking = uIShakingAnimation.Get()) shaking->SetEnabled(on);
}

// Null when Show found no projection or template, or when the instance has since been destroyed.
// Callers must test it.
engine::Transform* CardPackView::Model() const {
    engine::GameObject* model = pack3dModelInstance.Get();
    return model ? &model->GetTransform() : nullptr;
}

void CardPackView::Swoosh() {
    Sfx(SFXAudioType::movementSwoosh);
}

void CardPackView::Haptic() {
    Pelmar::Common::View::UIFeedbackHooks::PlayHaptic(Haptic::HapticEvent::ButtonUI);
}

// Restores the widget's pose and shows the picture that PackEmpty hid. Running tweens, packState
// and cardsCount are left as they are.
void CardPackView::Reset() {
    GetTransform().SetLocalPosition(originalPosition);
    GetTransform().SetLocalScale(originalScale);
    GetTransform().SetLocalEulerAngles(originalRotation);
    if (engine::RectTransform* visual = packVisuel.Get()) visual->GetGameObject().SetActive(true);
}

void CardPackView::Show(const CardPack& cardPack, std::function<void()> callback) {
    Swoosh();
    Camera3dToUIManager* projection = Camera3dToUIManager::Instance();
    engine::GameObject* model = pack3dModel.Get();
    // Needs both the projection and the template. Otherwise the instance is null, and so are the
    // two components looked up on it below, which leads to the delayed branch.
    pack3dModelInstance = projection && model ? projection->Setup(*model, 10) : nullptr;
    engine::Transform* m = Model();
    if (m) m->SetLocalScale(originalScale3dPack);
    cardPack3DVisuel = m ? m->GetGameObject().GetComponent<CardPack3dVisuel>() : nullptr;
    packAnimator = m ? m->GetGameObject().GetComponent<engine::Animator>() : nullptr;
    // Tweens drive the model's rotation and scale during the entry, so the animator stays off
    // until PlacePack has settled the pack.
    if (engine::Animator* animator = packAnimator.Get()) animator->SetEnabled(false);
    packState = PackState::notReady;
    if (CardPack3dVisuel* visuel = cardPack3DVisuel.Get()) visuel->SetPackVisuel(cardPack);
    cardsCount = cardPack.Quantity;
    if (engine::Text* count = countText.Get()) count->SetText(std::to_string(cardsCount));
    ShowRays();
    Play(sparklesFX);

    // Starts at the place's position and then tweens only y to 0, so x stays that of the place.
    if (engine::RectTransform* place = packPlacePosition.Get()) GetTransform().SetLocalPosition(place->LocalPosition());
    engine::Tweens::LocalMoveY(GetTransform(), 0, 1).SetEase(Ease::OutSine);
    engine::Ref<CardPackView> self(this);
    if (!m) {
        // No projection to draw the pack: the entry still settles and hands over.
        engine::Tweens::DelayedCall(GetEngine(), 1.5f, [self, callback] {
            if (!self) return;
            self->packState = PackState::readyToPlace;
            if (callback) callback();
        });
        return;
    }
    // A relative turn of 700 degrees, 20 short of two full turns. With its delay it ends at 1.25
    // seconds, while the growth below ends at 1 second.
    LocalRotate(*m, {0, -700, 0}, 1, RotateMode::LocalAxisAdd).SetDelay(0.25f).SetEase(Ease::InOutSine);
    m->SetLocalScale({0, 0, 0});
    engine::Ref<engine::Transform> modelRef(m);
    Scale(*m, 1, 1).SetEase(Ease::InOutSine).OnComplete([self, modelRef, callback] {
        CardPackView* view = self.Get();
        engine::Transform* mt = modelRef.Get();
        // Both the widget and this very model must still exist. If the model has been replaced,
        // the old chain ends here without touching the state.
        if (!view || !mt) return;
        view->SetLoops(true);
        // This swing and the squash below repeat without end, so neither completes by itself;
        // PlacePack has to kill them.
        LocalRotate(*mt, {0, -40, 0}, 2, RotateMode::LocalAxisAdd)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
        Scale(*mt, engine::Vec3{1.1f, 0.9f, 1}, 1).SetEase(Ease::OutBounce).SetLoops(-1, LoopType::Yoyo).SetDelay(1);
        Play(view->bigConfettiFX);
        view->Haptic();
        Sfx(SFXAudioType::packReveal);
        view->packState = PackState::readyToPlace;
        // The state is already readyToPlace during this pause, so a caller that checks packState
        // can act before the callback arrives.
        engine::Tweens::DelayedCall(
            view->GetEngine(), 0.5f,
            [self, callback] {
                if (self && callback) callback();
            },
            true);
    });
}

// Stops the idle motion, moves the widget to packPlacePosition, then squashes the model and makes
// the pack ready to open. The callback comes last, and is lost if the widget, the model or the
// sequence goes away first.
void CardPackView::PlacePack(std::function<void()> callBack) {
    Swoosh();
    packState = PackState::notReady;
    if (engine::RectTransform* visual = packVisuel.Get()) engine::Tweens::Kill(*visual);
    engine::Transform* m = Model();
    // The endless swing and squash from Show would otherwise keep pulling at the model during the
    // turn below.
    if (m) engine::Tweens::Kill(*m);
    HideRays();
    SetLoops(false);
    if (m) LocalRotate(*m, {0, 360, 0}, 0.5f, RotateMode::LocalAxisAdd).SetEase(Ease::InOutSine);
    if (CardPack3dVisuel* visuel = cardPack3DVisuel.Get()) visuel->CounterVisibility(false);

    engine::RectTransform* rect = m_rectTransform.Get();
    engine::RectTransform* place = packPlacePosition.Get();
    const Pelmar::UISystem::UICardTransitionParams params(rect, rect, place,
                                                          place ? place->LocalScale() : engine::Vec3{1, 1, 1});
    // A placement still under way is cut off first, so that two sequences do not drive the same
    // transform.
    if (sequence.IsActive()) {
        sequence.Kill();
        engine::Tweens::Kill(GetTransform());
    }
    engine::Ref<CardPackView> self(this);
    engine::Ref<engine::Transform> modelRef(m);
    // Shared by the three exits below: no suitable transition, a sequence that is not active, and
    // the normal end of the sequence.
    auto placed = [self, modelRef, callBack] {
        CardPackView* view = self.Get();
        if (!view) return;
        engine::Transform* mt = modelRef.Get();
        auto settle = [self, modelRef, callBack] {
            CardPackView* v = self.Get();
            if (!v) return;
            if (engine::Transform* t = modelRef.Get()) {
                Scale(*t, 1, 0.5f).SetEase(Ease::OutElastic);
                t->SetLocalScale(v->originalScale3dPack);
            }
            if (engine::RectTransform* counter = v->m_CountTextRectTransform.Get())
                Scale(*counter, 0.75f, 0.25f).SetEase(Ease::OutElastic);
            if (engine::Animator* animator = v->packAnimator.Get()) {
                animator->Rebind();
                animator->SetEnabled(true);
            }
            if (engine::ParticleSystem* sparkles = v->sparklesFX.Get()) sparkles->Stop();
            // Set before the callback, so a callback that checks CanRevealCard already gets true.
            v->packState = PackState::readyToReveal;
            if (callBack) callBack();
        };
        if (!mt) {
            settle();
            return;
        }
        // The turn added above is relative and carries along whatever yaw the killed swing had
        // reached, so an absolute angle is set here.
        mt->SetLocalEulerAngles({0, 180, 0});
        // Four yoyo legs of 0.15 seconds last 0.6 seconds, and an even number of legs ends at the
        // starting scale.
        Scale(*mt, engine::Vec3{1.5f, 0.75f, 1}, 0.15f)
            .SetEase(Ease::InOutSine)
            .SetLoops(4, LoopType::Yoyo)
            .OnComplete(settle);
    };
    // The cast gives null both for an unset transition and for one of another kind; the pack then
    // settles without travelling.
    auto* transition = dynamic_cast<Pelmar::UISystem::Transitions::UICardRevealTransition*>(placeTransition.get());
    if (!transition) {
        placed();
        return;
    }
    sequence = transition->CardRevealSequence(rect, &params);
    if (!sequence.IsActive()) {
        placed();
        return;
    }
    sequence.OnComplete(placed);
}

// Checks neither the state nor the count, so callers must ask CanRevealCard and HasCards first.
// CanRevealCard is false from here on, and the bounce does not set it back.
void CardPackView::RevealCard() {
    packState = PackState::notReady;
    // Lowered before the animation because the bounce reads it at its end: going from 1 to 0 makes
    // PackEmpty follow.
    --cardsCount;
    UpdateCount(cardsCount);
    PackAnimation();
}

// Changes only the display, not cardsCount. The punch is a quarter of the counter's present scale,
// so at 0.75 it swings by 0.1875, and afterwards the scale is set to 1.
void CardPackView::UpdateCount(int value) {
    if (engine::RectTransform* counter = m_CountTextRectTransform.Get())
        PunchEffect(*counter, engine::Vec3{1, 1, 1}, 0.25f, 0.25f);
    if (engine::Text* count = countText.Get()) count->SetText(std::to_string(value));
}

void CardPackView::PunchEffect(engine::RectTransform& rect, engine::Vec3 restore, float force, float duration) {
    engine::Ref<engine::RectTransform> target(&rect);
    engine::Tweens::PunchScale(rect, rect.LocalScale() * force, duration, 10, 1).OnComplete([target, restore] {
        if (engine::RectTransform* r = target.Get()) r->SetLocalScale(restore);
    });
}

// Squashes the model, then releases it in the completion step, which also fires the effects.
// Without a model, a delay of the same 0.25 seconds leads to that step.
void CardPackView::PackAnimation() {
    Haptic();
    engine::Ref<CardPackView> self(this);
    auto bounced = [self] {
        CardPackView* view = self.Get();
        if (!view) return;
        Sfx(SFXAudioType::pop);
        Play(view->smallConfettiFX);
        if (engine::Transform* m = view->Model()) Scale(*m, 1, 0.25f).SetEase(Ease::OutElastic);
        if (engine::RectTransform* visual = view->packVisuel.Get())
            view->PunchEffect(*visual, visual->LocalScale(), 0.05f, 0.25f);
        if (engine::Animator* animator = view->packAnimator.Get()) {
            animator->SetTrigger("Reset");
            animator->SetTrigger("Open");
        }
        if (view->cardsCount <= 0) view->PackEmpty();
    };
    engine::Transform* m = Model();
    if (!m) {
        engine::Tweens::DelayedCall(GetEngine(), 0.25f, bounced);
        return;
    }
    Scale(*m, engine::Vec3{1.25f, 0.75f, 1}, 0.25f).SetEase(Ease::OutElastic).OnComplete(bounced);
}

// Spin and shrink take half a second each, matching the one-second delay used without a model. The
// state turns to empty only in the last step.
void CardPackView::PackEmpty() {
    if (engine::Animator* animator = packAnimator.Get()) animator->SetEnabled(false);
    Play(smallSmokeFX);
    Swoosh();
    if (engine::RectTransform* counter = m_CountTextRectTransform.Get()) Scale(*counter, 0, 0.25f).SetEase(Ease::Linear);
    engine::Ref<CardPackView> self(this);
    auto gone = [self] {
        CardPackView* view = self.Get();
        if (!view) return;
        view->packState = PackState::empty;
        if (engine::RectTransform* visual = view->packVisuel.Get()) visual->GetGameObject().SetActive(false);
        // Stopped only after the model has shrunk away; AddCard starts the projection again.
        if (Camera3dToUIManager* projection = Camera3dToUIManager::Instance()) projection->StopProjection();
        if (CardPackOpeningScreen* screen = view->cardPackOpeningScreen.Get()) screen->ShowRvButton();
    };
    engine::Transform* m = Model();
    if (!m) {
        engine::Tweens::DelayedCall(GetEngine(), 1.0f, gone);
        return;
    }
    engine::Ref<engine::Transform> modelRef(m);
    LocalRotate(*m, {0, -360, 0}, 0.5f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::InOutSine)
        .OnComplete([modelRef, gone] {
            // If the model is gone by the end of the spin, the last step still runs, so the screen
            // is told that the pack is empty.
            if (engine::Transform* t = modelRef.Get())
                Scale(*t, 0, 0.5f).SetEase(Ease::InOutSine).OnComplete(gone);
            else
                gone();
        });
}

// The count replaces cardsCount and is not added to it: passing 3 means three cards in the pack.
// State and count change only after the model has grown and turned, one second in all.
void CardPackView::AddCard(int count, std::function<void()> callback) {
    if (Camera3dToUIManager* projection = Camera3dToUIManager::Instance()) projection->StartProjection();
    ShowRays();
    if (engine::RectTransform* visual = packVisuel.Get()) visual->GetGameObject().SetActive(true);
    Swoosh();
    engine::Ref<CardPackView> self(this);
    auto back = [self, count, callback] {
        CardPackView* view = self.Get();
        if (!view) return;
        view->cardsCount = count;
        view->HideRays();
        Play(view->smallSmokeFX);
        if (engine::Transform* t = view->Model()) t->SetLocalScale(view->originalScale3dPack);
        if (engine::Animator* animator = view->packAnimator.Get()) {
            animator->Rebind();
            animator->SetEnabled(true);
        }
        if (engine::RectTransform* counter = view->m_CountTextRectTransform.Get())
            Scale(*counter, 0.75f, 0.25f).SetEase(Ease::OutElastic).OnComplete([self] {
                // Reads the count once the counter has grown, so a card revealed in that quarter
                // second is already subtracted.
                if (CardPackView* v = self.Get()) v->UpdateCount(v->cardsCount);
            });
        else
            view->UpdateCount(view->cardsCount);
        view->packState = PackState::readyToReveal;
        if (callback) callback();
    };
    engine::Transform* m = Model();
    if (!m) {
        engine::Tweens::DelayedCall(GetEngine(), 1.0f, back);
        return;
    }
    engine::Ref<engine::Transform> modelRef(m);
    Scale(*m, 1, 0.5f).SetEase(Ease::InOutSine).OnComplete([modelRef, back] {
        if (engine::Transform* t = modelRef.Get())
            LocalRotate(*t, {0, 360, 0}, 0.5f, RotateMode::LocalAxisAdd).SetEase(Ease::InOutSine).OnComplete(back);
        else
            back();
    });
}

// The glow flashes even when there is no rays image. The rays grow after a one-second delay and
// make a full turn every 20 seconds until HideRays kills the spin.
void CardPackView::ShowRays() {
    ShowGlow(1.5f, 0.5f);
    engine::Image* image = rays.Get();
    if (!image) return;
    engine::Transform& t = image->GetTransform();
    // A shrink left over from HideRays would switch the image off when it completes, so old tweens
    // go first.
    engine::Tweens::Kill(t);
    t.SetLocalScale({0, 0, 0});
    image->GetGameObject().SetActive(true);
    Scale(t, 1.5f, 0.5f).SetEase(Ease::OutSine).SetDelay(1);
    LocalRotate(t, {0, 0, -360}, 20, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
}

void CardPackView::HideRays() {
    engine::Image* image = rays.Get();
    if (!image) return;
    // Ends the endless spin and any growth still waiting out its delay, which would work against
    // the shrink.
    engine::Tweens::Kill(image->GetTransform());
    engine::Ref<engine::Image> target(image);
    Scale(image->GetTransform(), 0, 0.25f).SetEase(Ease::InSine).OnComplete([target] {
        if (engine::Image* i = target.Get()) i->GetGameObject().SetActive(false);
    });
}

// Plays two yoyo legs: with 1.5 and 0.5 the glow grows to 1.5 in half a second and returns in the
// next half.
void CardPackView::ShowGlow(float force, float duration) {
    if (engine::Image* image = glow.Get())
        Scale(image->GetTransform(), force, duration).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo);
}

// The handles that Awake and Show fill themselves are not listed.
void CardPackView::VisitRefs(engine::RefVisitor& visit) {
    visit("cardPackOpeningScreen", cardPackOpeningScreen);
    visit("packVisuel", packVisuel);
    visit("packPlacePosition", packPlacePosition);
    visit("countText", countText);
    visit("bigConfettiFX", bigConfettiFX);
    visit("smallConfettiFX", smallConfettiFX);
    visit("smallSmokeFX", smallSmokeFX);
    visit("sparklesFX", sparklesFX);
    visit("rays", rays);
    visit("glow", glow);
}
