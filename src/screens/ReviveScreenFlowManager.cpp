/*
 * Replaces a label's text at run time, first switching off a Translator on the same object that
 * could overwrite it.
 */
#include "screens/ReviveScreenFlowManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "foundation/localization/Translator.hpp"

void ReviveScreenFlowManager::ChangeNoThanksButtonText(const std::string& aMessage) {
    engine::Log::Info("Revive no thanks button text changed to " + aMessage);
    engine::Text* label = noThanksButtonText.Get();
    // The request is logged even without a label.
    if (!label) return;
    if (auto* translator = label->GetGameObject().GetComponent<Nimbari::Distribution::Translator>())
        translator->SetEnabled(false);
    label->SetText(aMessage);
}
