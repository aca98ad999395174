#pragma once
// A floatie model under a racer. It shows while its racer is on the tube (and at the start
// button and the countdown) and hides in every jump, at its racer's finish jump and when the
// game completes. While the player's floatie shows, the player's visual sits 0.4 higher; a
// bot's visual never moves. A showcase model (the menu's) never hides through DisableModel.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/RacerStates.hpp"

namespace engine {
class MeshRenderer;
}
class CharController;

class TransportBuoy : public engine::Component {
public:
    static constexpr float PlayerLift = 0.4f;

    engine::Ref<engine::MeshRenderer> buoyModel;  // the one on this object when left empty
    bool isShowcase = false;
    bool isAi = false;
    engine::Ref<CharController> charController;  // empty for a showcase model

    void EnableModel(bool isShowcase, bool showcaseEffect);
    void EnableModel() { EnableModel(false, true); }
    void DisableModel();
    void DisableModel_CC(CharController* charCon);
    void OnCharacterStatusChange(CharController* controller, CharacterStatus lastStatus,
                                 CharacterStatus currentStatus);
    bool IsShown() const;
    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPlayerLift(float y);
    engine::EventToken m_Status = 0, m_Start = 0, m_Count = 0, m_Finish = 0, m_Completed = 0, m_FinishOf = 0;
};
