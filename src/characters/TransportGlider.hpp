#pragma once
// A glider model over a racer. Hidden when mounted; it shows in every jump status and hides on
// the tube, at its racer's finish jump, when the game completes, when the player takes a
// mid-air glider (every glider) and, for the player's glider, when the player dies.
#include "characters/TransportModel.hpp"
#include "engine/core/Event.hpp"

class TransportGlider : public TransportModel {
public:
    engine::Ref<engine::MeshRenderer> gliderModel;  // the one on this object when left empty

    void OnDefaultGliderTaken() { DisableModel(); }
    void DisablePlayerModel() {
        if (!isAi) DisableModel();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    engine::Ref<engine::MeshRenderer>& Model() override { return gliderModel; }
    bool ShowsIn(CharacterStatus status) const override;
    SFXAudioType ShowSound() const override { return SFXAudioType::gliderJump; }

private:
    engine::EventToken m_Status = 0, m_Completed = 0, m_Default = 0, m_FinishOf = 0, m_Die = 0;
};
