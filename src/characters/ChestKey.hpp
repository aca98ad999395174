#pragma once
// The chest-room key a racer may carry, shown over its floatie. Its object starts hidden; the
// chest room's race manager shows it on the bot that carries the race's key and hides it when
// the key is won or moves on.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class ChestKey : public engine::Component {
public:
    void Activate() { GetGameObject().SetActive(true); }
    void Deactive() { GetGameObject().SetActive(false); }
    bool IsActive() const { return GetGameObject().ActiveSelf(); }

protected:
    void Awake() override { GetGameObject().SetActive(false); }
};
