#pragma once
// A floatie model under a racer. It shows while its racer is on the tube (and at the start
// button and the countdown) and hides in every jump, at its racer's finish jump and when the
// game completes. While the player's floatie shows, the player's visual sits 0.4 higher; a
// bot's visual never moves.
#include "characters/TransportModel.hpp"
#include "engine/core/Event.hpp"

class TransportBuoy : public TransportModel {
public:
    static constexpr float PlayerLift = 0.4f;

    engine::Ref<engine::MeshRenderer> buoyModel;  // the one on this object when left empty

    using TransportModel::EnableModel;
    void EnableModel() { EnableModel(false, true); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    engine::Ref<engine::MeshRenderer>& Model() override { return buoyModel; }
    bool ShowsIn(CharacterStatus status) const override { return status == CharacterStatus::OnTube; }
    SFXAudioType ShowSound() const override { return SFXAudioType::floatieLand; }
    void OnShown(bool shown) override;

private:
    engine::EventToken m_Status = 0, m_Start = 0, m_Count = 0, m_Finish = 0, m_Completed = 0, m_FinishOf = 0;
};
