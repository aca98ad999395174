#pragma once
// Plays an AnimatorController: parameters by name, the current state of each layer with its
// normalized time (0 at the start, 1 at the end of one play; it keeps growing past 1), timed
// animation events and the controller's transitions. Nothing is posed headless; game code and
// tests read the state.
//
// Parameters: with a controller, only declared parameters exist; setting an unknown one or one
// of another type logs a warning and changes nothing. Without a controller the animator keeps
// whatever is set, so presentation code can run before its controller is built. A trigger stays
// set until a transition that tests it fires (which consumes it) or ResetTrigger.
//
// Stepping: animators advance in the presentation tick, after every Update (see
// PresentationSystem), by frame time x Speed() x the state's speed. Events whose time lies in
// [previous, new) normalized time of the step fire in order, once per loop of a looping state and
// once in all for a state that does not loop; an event handler may Play another state, which
// ends that layer's step. Transitions are looked at after the events. Disabling the animator
// (or its object) rebinds it unless KeepStateOnDisable is set.
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/render/AnimatorController.hpp"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
};

class Animator : public Component {
public:
    std::string DumpState() const override;  // for the scene dump
    // Play's default: restart the state unless it is already playing.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    Animator(const Animator& other);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return m_Controller; }
    bool HasController() const { return m_Controller != nullptr; }

    // ---- parameters ----
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads a trigger's set flag
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return m_Params.contains(name); }

    // ---- states ----
    // Layer -1 plays the first layer that has the state. A normalized time of KeepTime starts the
    // state from 0 unless it is already the current one, which then carries on.
    void Play(std::string_view state, int layer = -1, float normalizedTime = KeepTime);
    std::string CurrentStateName(int layer = 0) const;
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentStateName(layer) == state; }
    bool HasState(std::string_view state, int layer = 0) const;
    int LayerCount() const { return static_cast<int>(m_Layers.size()); }
    // Back to every layer's default state at time 0 and every parameter's default value.
    void Rebind();

    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool HasAvatar() const { return m_HasAvatar; }
    void SetHasAvatar(bool on) { m_HasAvatar = on; }
    bool IsHuman() const { return m_HasAvatar && m_Humanoid; }
    void SetHumanoid(bool on) { m_Humanoid = on; }
    bool KeepStateOnDisable() const { return m_KeepStateOnDisable; }
    void SetKeepStateOnDisable(bool on) { m_KeepStateOnDisable = on; }

    // ---- events ----
    // Every event that fires, in order.
    Event<const AnimationEvent&> animationEvent;
    // A handler for the events of one function name.
    EventToken OnEvent(std::string functionName, std::function<void(const AnimationEvent&)> handler);

    // One step; called by the presentation system.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;    // index into the controller's layer; -1 with none
        std::string name;  // the state's name (also for animators without a controller)
        float normalized = 0;
        unsigned serial = 0;  // bumped whenever the state is (re)entered
    };
    Param* FindParam(std::string_view name, AnimatorParameterType type, const char* what);
    const Param* FindParam(std::string_view name, AnimatorParameterType type, const char* what) const;
    const AnimatorLayer* ControllerLayer(int layer) const;
    const AnimatorState* CurrentState(int layer) const;
    void Enter(int layer, int state, float normalized);
    void AdvanceLayer(int layer, float dt);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    std::string Who() const;

    std::shared_ptr<const AnimatorController> m_Controller;
    const AnimatorController* m_BoundTo = nullptr;  // the controller the parameters were last made for
    std::map<std::string, Param, std::less<>> m_Params;
    std::vector<LayerState> m_Layers;
    float m_Speed = 1;
    bool m_HasAvatar = false;
    bool m_Humanoid = true;
    bool m_KeepStateOnDisable = false;
};

}  // namespace engine
