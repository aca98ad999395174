#pragma once
// The player's floatie and glider: the models of the selected Floatie and Glider cards, mounted
// at the start button when the cards are on for the level; otherwise the player keeps what it has.
#include "characters/TransportView.hpp"

class PlayerTransportView : public TransportView {
public:
    void SetTransports();
    void SetGlider(engine::GameObject* model) override { MountGlider(model, false); }
    void SetBuoy(engine::GameObject* model) override { MountBuoy(model, false); }
};
