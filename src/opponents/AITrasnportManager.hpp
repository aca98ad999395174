#pragma once
// Equips the race's bots with their floaties and gliders when the countdown starts: one frame
// later it gathers the skin model of every bot of the bot manager, in its order, and mounts
// their models (AITransportView). The fallback model lists (editor data, empty by default) stand
// in for a card without a model.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace engine {
class Transform;
}

class AITrasnportManager : public SingletonMB<AITrasnportManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> buoyPrefabs;
    std::vector<engine::Ref<engine::GameObject>> gliderPrefabs;
    std::vector<engine::Ref<engine::Transform>> aiOpponents;

    void Init();
    void SetTransportAllOpp();
    // A random fallback model, or null for an empty list.
    engine::GameObject* RandomFallback(bool glider);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine GetOpponents();
    engine::EventToken m_CountDown = 0;
    engine::RoutineHandle m_Gather;
};
