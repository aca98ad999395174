#pragma once
// The description an Animator plays: named parameters with defaults, layers of states with a
// length in seconds, timed events inside states, and simple transitions. It is shared, read-only
// data (std::shared_ptr<const AnimatorController>) built by content code:
//
//   auto c = std::make_shared<AnimatorController>("Racer");
//   c->AddTrigger("Jump");
//   c->AddState("Ride", 1.0f, true);
//   c->AddState("Jump", 0.8f);
//   c->AddTransition("", "Jump", {{AnimatorConditionMode::If, "Jump"}});   // from any state
//   c->AddTransition("Jump", "Ride", {}, 1.0f);                            // at its end
//   c->AddEvent("Jump", 0.5f, "OnJumpTop");
//
// Transitions switch at once, without blending. A transition fires when all its conditions hold
// and, when it has an exit time, in the step the state's normalized time reaches that time (in
// each loop of a looping state). A transition from "any state" (an empty `from`) does not fire
// while its target already plays, so a held bool does not restart the state every frame.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A callback point at a normalized time of a state, with the payload the handler receives.
struct AnimationEvent {
    float normalizedTime = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stateName;  // filled in when the event fires
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(std::string_view state) const;
    int StateIndex(std::string_view state) const;  // -1 when absent
    int DefaultStateIndex() const;                 // -1 for a layer without states
};

class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    const std::vector<AnimatorParameter>& Parameters() const { return m_Parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return m_Layers; }
    const AnimatorParameter* FindParameter(std::string_view name) const;

    // ---- building ----
    void AddFloat(std::string name, float defaultValue = 0);
    void AddInt(std::string name, int defaultValue = 0);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);
    // Returns the index of the new layer.
    int AddLayer(std::string name);
    void AddState(std::string name, float length, bool loop = false, int layer = 0, float speed = 1);
    void SetDefaultState(std::string name, int layer = 0);
    // A NaN exit time (the default) means none.
    void AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                       float exitTime = std::numeric_limits<float>::quiet_NaN(), int layer = 0);
    void AddEvent(std::string_view state, float normalizedTime, std::string functionName, int layer = 0);
    void AddEvent(std::string_view state, AnimationEvent event, int layer = 0);

private:
    AnimatorLayer* Layer(int layer, const char* what);
    void AddParameter(AnimatorParameter p);

    std::string m_Name;
    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorLayer> m_Layers{AnimatorLayer{"Base Layer", {}, {}, {}}};
};

}  // namespace engine
