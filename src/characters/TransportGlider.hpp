#pragma once
// A glider model over a racer. Hidden when mounted; it shows in every jump status and hides on
// the tube, at its racer's finish jump, when the game completes, when the player takes a
// mid-air glider (every glider) and, for the player's glider, when the player dies. A showcase
// model (the menu's) never hides through DisableModel.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/RacerStates.hpp"

namespace engine {
class MeshRenderer;
}
class CharController;

class TransportGlider : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> gliderModel;  // the one on this object when left empty
    bool isShowcase = false;
    bool isAi = false;
    engine::Ref<CharController> charController;

    void EnableModel(bool isShowcase, bool showcaseEffect);
    void DisableModel();
    void DisableModel_CC(CharController* charCon);
    void OnDefaultGliderTaken() { DisableModel(); }
    void DisablePlayerModel() {
        if (!isAi) DisableModel();
    }
    void OnCharacterStatusChange(CharController* controller, CharacterStatus lastStatus,
                                 CharacterStatus currentStatus);
    bool IsShown() const;
    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::EventToken m_Status = 0, m_Completed = 0, m_Default = 0, m_FinishOf = 0, m_Die = 0;
};
