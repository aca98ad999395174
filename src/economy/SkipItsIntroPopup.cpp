/*
 * Shows the gift with its amount and confetti, and pays it out on the button press. Awake wires
 * the button and writes the label, Open starts the effects, and the click credits the wallet,
 * tells the intro manager and starts the delayed close. The label and the payment take the amount
 * from the same function.
 */
#include "economy/SkipItsIntroPopup.hpp"

#include <string>

#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsIntroManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/remote/Features.hpp"
#include "ui/UIManager.hpp"

// Passes on the layout references only; the click subscription is made in Awake.
SkipItsIntroPopup::SkipItsIntroPopup(const SkipItsIntroPopup& other)
    : UIPopup(other),
      getFreeSkipItButton(other.getFreeSkipItButton),
      getFreeSkipItText(other.getFreeSkipItText),
      fxConfettiTopObject(other.fxConfettiTopObject),
      fxConfettiBotObject(other.fxConfettiBotObject) {}

void SkipItsIntroPopup::VisitRefs(engine::RefVisitor& visit) {
    UIPopup::VisitRefs(visit);
    visit("getFreeSkipItButton", getFreeSkipItButton);
    visit("getFreeSkipItText", getFreeSkipItText);
    visit("fxConfettiTopObject", fxConfettiTopObject);
    visit("fxConfettiBotObject", fxConfettiBotObject);
}

namespace {
// The remote amount, or 1 when there is no configuration to read. It is read again at each call,
// not kept from Awake.
int IntroFreeQuantity() {
    auto* features = Pelmar::Features::FeatureManager::Configuration();
    return features && features->SkipIts.Config() ? features->SkipIts.Config()->IntroFreeQuantity : 1;
}
}  // namespace

void SkipItsIntroPopup::Awake() {
    UIPopup::Awake();
    if (getFreeSkipItButton)
        getFreeSkipItButton->onClick.Add(this, &SkipItsIntroPopup::OnGetFreeSkipItButtonClick);
    if (getFreeSkipItText) getFreeSkipItText->SetText("Get " + std::to_string(IntroFreeQuantity()) + " Free");
}

void SkipItsIntroPopup::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIPopup::Open(useTransition, std::move(transitionParams));
    if (fxConfettiBotObject) fxConfettiBotObject->SetActive(true);
    // The delayed call captures this handle instead of the popup, so it does nothing if the object
    // is gone when the second is over. The bottom confetti starts at once, the top one follows.
    engine::Ref<engine::GameObject> top = fxConfettiTopObject;
    engine::Tweens::DelayedCall(
        GetEngine(), 1.0f,
        [top] {
            if (top) top->SetActive(true);
        },
        true);
}

void SkipItsIntroPopup::OnGetFreeSkipItButtonClick() {
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->AddBalance(CurrencyType::SkipIts, IntroFreeQuantity(),
                           Tracking::TransactionPlacement::skipit_introduction,
                           getFreeSkipItButton ? &getFreeSkipItButton->GetTransform() : nullptr);
    if (SkipItsIntroManager* intro = SkipItsIntroManager::Instance()) intro->SetSkipItsIntroShown();
    // The closing routine runs on the UI manager, which must exist for the popup to close here.
    if (auto* manager = Pelmar::UISystem::UIManager::Instance())
        manager->StartRoutine(DelayedClose(CLOSE_DELAY_IN_SECONDS));
}
