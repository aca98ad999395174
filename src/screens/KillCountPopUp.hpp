#pragma once
// The in-race counter of kicks (racers the player knocked out), shown when the hybrid-meta
// configuration's KillCountEnabled is on. It slides in from the side on its first frame; each
// opening of the in-race screen resets it to "0" and it listens to the player's kicks exactly
// while its screen is shown with the switch on.
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Event.hpp"
#include "ui/UITransitionParams.hpp"
#include "ui/UIView.hpp"

class CharController;

class KillCountPopUp : public Pelmar::UISystem::UIView {
public:
    engine::Ref<engine::RectTransform> inPosition;
    engine::Ref<engine::RectTransform> outPosition;
    engine::Ref<engine::Text> killCountText;
    Pelmar::UISystem::TransitionParamsPtr uISidePopUpTransitionParams;

    static bool KillCountEnabled();
    void Show();
    void UpdateKillCount(int count, CharController* charController);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen();
    void StopListening();
    engine::EventToken m_Listening = 0;
};
