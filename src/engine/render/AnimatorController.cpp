/*
 * Builds up a controller's parameters, layers, states, transitions and events, and looks them up
 * by name with linear searches. Adding a state, default state, transition or event first resolves
 * its layer through Layer, which warns and yields null for a bad index, and the call then changes
 * nothing. Order matters for events, whose state must already exist, while a transition stores its
 * state names unchecked.
 */
#include "engine/render/AnimatorController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

// The pointer refers into `states`, so adding another state to this layer may leave it dangling.
const AnimatorState* AnimatorLayer::FindState(std::string_view state) const {
    const int i = StateIndex(state);
    return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

int AnimatorLayer::StateIndex(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// A default name that matches no state falls back to index 0, the same as an empty name, so a
// layer with states never yields -1.
int AnimatorLayer::DefaultStateIndex() const {
    if (states.empty()) return -1;
    const int i = defaultState.empty() ? 0 : StateIndex(defaultState);
    return i < 0 ? 0 : i;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : m_Parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Every typed Add method ends here, so a name is unique across types: AddBool("Jump") after
// AddTrigger("Jump") leaves the trigger in place.
void AnimatorController::AddParameter(AnimatorParameter p) {
    if (FindParameter(p.name)) {
        Log::Warning("Animator controller '{}': parameter '{}' is declared twice; the first one stays",
                     m_Name, p.name);
        return;
    }
    m_Parameters.push_back(std::move(p));
}

void AnimatorController::AddFloat(std::string name, float v) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = v;
    AddParameter(std::move(p));
}

void AnimatorController::AddInt(std::string name, int v) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = v;
    AddParameter(std::move(p));
}

void AnimatorController::AddBool(std::string name, bool v) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = v;
    AddParameter(std::move(p));
}

void AnimatorController::AddTrigger(std::string name) {
    AddParameter(AnimatorParameter{std::move(name), AnimatorParameterType::Trigger});
}

int AnimatorController::AddLayer(std::string name) {
    m_Layers.push_back(AnimatorLayer{std::move(name), {}, {}, {}});
    // Layer 0 exists from construction, so the first call returns 1.
    return static_cast<int>(m_Layers.size()) - 1;
}

// `what` only completes the warning text. The returned pointer lasts until the next AddLayer,
// which may reallocate m_Layers.
AnimatorLayer* AnimatorController::Layer(int layer, const char* what) {
    if (layer >= 0 && layer < static_cast<int>(m_Layers.size()))
        return &m_Layers[static_cast<std::size_t>(layer)];
    Log::Warning("Animator controller '{}': no layer {} to add {} to", m_Name, layer, what);
    return nullptr;
}

void AnimatorController::AddState(std::string name, float length, bool loop, int layer, float speed) {
    AnimatorLayer* l = Layer(layer, "a state");
    if (!l) return;
    if (l->FindState(name)) {
        Log::Warning("Animator controller '{}': state '{}' is declared twice; the first one stays", m_Name,
                     name);
        return;
    }
    l->states.push_back(AnimatorState{std::move(name), length, loop, speed, {}});
}

void AnimatorController::SetDefaultState(std::string name, int layer) {
    AnimatorLayer* l = Layer(layer, "a default state");
    if (!l) return;
    if (!l->FindState(name))
        Log::Warning("Animator controller '{}': default state '{}' does not exist", m_Name, name);
    // The name is kept even after the warning, so a state added later under that name still
    // becomes the default.
    l->defaultState = std::move(name);
}

void AnimatorController::AddTransition(std::string from, std::string to,
                                       std::vector<AnimatorCondition> conditions, float exitTime, int layer) {
    AnimatorLayer* l = Layer(layer, "a transition");
    if (!l) return;
    // NaN is the marker for no exit time, and it is turned into a flag here so that it isn't
    // stored. The 1.0 put in its place is just a filler beside hasExitTime = false.
    AnimatorTransition t{std::move(from), std::move(to), std::move(conditions), !std::isnan(exitTime),
                         std::isnan(exitTime) ? 1.0f : exitTime};
    l->transitions.push_back(std::move(t));
}

void AnimatorController::AddEvent(std::string_view state, float normalizedTime, std::string functionName,
                                  int layer) {
    AnimationEvent e;
    e.normalizedTime = normalizedTime;
    e.functionName = std::move(functionName);
    AddEvent(state, std::move(e), layer);
}

void AnimatorController::AddEvent(std::string_view state, AnimationEvent event, int layer) {
    AnimatorLayer* l = Layer(layer, "an event");
    if (!l) return;
    const int i = l->StateIndex(state);
    if (i < 0) {
        Log::Warning("Animator controller '{}': no state '{}' for event '{}'", m_Name, state,
                     event.functionName);
        return;
    }
    // Overwrites whatever state name the caller's event carried.
    event.stateName = std::string(state);
    // Kept in time order so a step fires them in order; equal times keep the order they came in.
    auto& events = l->states[static_cast<std::size_t>(i)].events;
    // upper_bound finds the first later event: with times 0.2, 0.5 and 0.8, a new 0.5 goes to
    // index 2, behind the existing 0.5.
    auto at = std::upper_bound(events.begin(), events.end(), event.normalizedTime,
                               [](float t, const AnimationEvent& e) { return t < e.normalizedTime; });
    events.insert(at, std::move(event));
}

}  // namespace engine
