#pragma once
// A bot's floatie and glider: the models of a random Floatie and a random Glider card; a card
// with no model is replaced by a random one of the transport manager's fallback models.
#include "characters/TransportView.hpp"

class AITransportView : public TransportView {
public:
    void SetTransports();
    void SetGlider(engine::GameObject* model) override;
    void SetBuoy(engine::GameObject* model) override;
};
