/*
 * Runs layered state machines driven by named parameters. SetController and Rebind fill the
 * parameters and put each layer in its default state; Advance then moves each layer's clock, fires
 * the events it passed and takes at most one transition per layer. Handlers run in the middle of a
 * step and may call back into the animator, so a serial in each layer, raised by Rebind, Enter and
 * Play, tells the step that its state is gone. With no controller, a single layer just remembers
 * the name and time given to Play, parameters come into being when first set, and Advance does
 * nothing.
 */
#include "engine/render/Animator.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/PresentationSystem.hpp"

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the enumerators, so the warnings still have something to
    // print.
    return "?";
}
// The shortest state length stepped, so a zero-length looping state cannot spin.
constexpr float kMinLength = 0.001f;
}  // namespace

// Only the controller and the settings are taken from the source; its current states, parameter
// values and event handlers stay behind.
Animator::Animator(const Animator& other)
    : Component(other),
      m_Controller(other.m_Controller),
      m_Speed(other.m_Speed),
      m_HasAvatar(other.m_HasAvatar),
      m_Humanoid(other.m_Humanoid),
      m_KeepStateOnDisable(other.m_KeepStateOnDisable) {
    // A copy starts from the defaults, made now with the copy rather than at its first enable
    // (a pooled copy first taken mid-race).
    Rebind();
}

std::string Animator::Who() const {
    return IsAlive() ? Name() : std::string("?");
}

// Rebinds only when there are no layers yet, so states and parameters set while the object was
// off, or kept by m_KeepStateOnDisable, survive being switched on.
void Animator::OnEnable() {
    GetEngine().GetSystem<PresentationSystem>().Animators().Add(*this);
    if (m_Layers.empty()) Rebind();
}

void Animator::OnDisable() {
    GetEngine().GetSystem<PresentationSystem>().Animators().Remove(*this);
    if (!m_KeepStateOnDisable) Rebind();
}

// Rebinds even when given the controller it already has, so this always sends the layers back to
// their default states and the parameters to their defaults.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    // Bound again to the same controller (the object switched off and on, a pooled copy taken
    // again): the parameters and layers are set back in the room they have.
    if (m_Controller && m_Controller.get() == m_BoundTo) {
        const auto& params = m_Controller->Parameters();
        // Backwards, so a name declared twice ends with its first declaration, as when bound.
        for (auto p = params.rbegin(); p != params.rend(); ++p)
            if (auto it = m_Params.find(p->name); it != m_Params.end())
                it->second = Param{p->type, p->defaultFloat, p->defaultInt, p->defaultBool};
    } else if (m_Controller) {
        // emplace leaves an existing entry alone, so of two declarations with one name the first
        // wins.
        m_Params.clear();
        for (const auto& p : m_Controller->Parameters())
            m_Params.emplace(p.name, Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    } else {
        // With no controller there are no declared defaults: names and types stay known and only
        // the values are cleared.
        for (auto& [name, p] : m_Params) p = Param{p.type};
    }
    // Kept only to be compared with the next controller's address.
    m_BoundTo = m_Controller.get();
    // One layer exists even without a controller, so Play has somewhere to record its state name.
    const std::size_t count = m_Controller ? m_Controller->Layers().size() : 1;
    m_Layers.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        LayerState& s = m_Layers[i];
        // -1 means no state: CurrentState then gives null and AdvanceLayer leaves the layer alone,
        // until Play enters one.
        s.state = -1;
        s.name.clear();
        if (m_Controller) {
            const auto& layer = m_Controller->Layers()[i];
            s.state = layer.DefaultStateIndex();
            if (s.state >= 0) s.name = layer.states[static_cast<std::size_t>(s.state)].name;
        }
        s.normalized = 0;
        // Serials keep growing so a step that was interrupted by a rebind notices it.
        ++s.serial;
    }
}

// ---- parameters ----

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* what) {
    auto it = m_Params.find(name);
    if (it == m_Params.end()) {
        // Without a controller nothing declares parameters, so the first write creates one, and
        // its type is fixed by the setter used. With a controller the set of names is closed,
        // which lets Rebind reset them in place.
        if (!m_Controller) return &m_Params.emplace(std::string(name), Param{type}).first->second;
        Log::Warning("Animator on '{}': cannot {} parameter '{}': it does not exist", Who(), what, name);
        return nullptr;
    }
    if (it->second.type != type) {
        Log::Warning("Animator on '{}': cannot {} parameter '{}': it is a {}, not a {}", Who(), what, name,
                     TypeName(it->second.type), TypeName(type));
        return nullptr;
    }
    return &it->second;
}

const Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type,
                                           const char* what) const {
    auto it = m_Params.find(name);
    if (it == m_Params.end()) {
        // A read never creates a parameter; without a controller a name not yet set is normal, so
        // the caller's default is returned without a warning.
        if (m_Controller)
            Log::Warning("Animator on '{}': cannot {} parameter '{}': it does not exist", Who(), what, name);
        return nullptr;
    }
    // GetBool may read a trigger, as both live in the same flag. The writing overload has no such
    // exception: SetBool on a trigger warns and changes nothing.
    const bool readsAsBool =
        type == AnimatorParameterType::Bool && it->second.type == AnimatorParameterType::Trigger;
    if (it->second.type != type && !readsAsBool) {
        Log::Warning("Animator on '{}': cannot {} parameter '{}': it is a {}, not a {}", Who(), what, name,
                     TypeName(it->second.type), TypeName(type));
        return nullptr;
    }
    return &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Bool, "set")) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Bool, "read");
    return p && p->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float, "set")) p->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Float, "read");
    return p ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Int, "set")) p->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Int, "read");
    return p ? p->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
    // The flag stays up until a transition that names it is taken, ResetTrigger clears it or a
    // rebind resets it.
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "set")) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "reset")) p->b = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Trigger, "read");
    return p && p->b;
}

// ---- states ----

const AnimatorLayer* Animator::ControllerLayer(int layer) const {
    if (!m_Controller || layer < 0 || layer >= static_cast<int>(m_Controller->Layers().size()))
        return nullptr;
    return &m_Controller->Layers()[static_cast<std::size_t>(layer)];
}

const AnimatorState* Animator::CurrentState(int layer) const {
    const AnimatorLayer* l = ControllerLayer(layer);
    // m_Layers is sized by Rebind, so its length is checked apart from the controller's own layer
    // count.
    if (!l || layer >= static_cast<int>(m_Layers.size())) return nullptr;
    const int s = m_Layers[static_cast<std::size_t>(layer)].state;
    return s < 0 ? nullptr : &l->states[static_cast<std::size_t>(s)];
}

// Does no checking: the layer must exist and the state must be valid for it. The serial goes up
// even when the same state is entered again, so a running step sees a restart as an interruption.
void Animator::Enter(int layer, int state, float normalized) {
    LayerState& L = m_Layers[static_cast<std::size_t>(layer)];
    L.state = state;
    const AnimatorLayer* l = ControllerLayer(layer);
    L.name = l && state >= 0 ? l->states[static_cast<std::size_t>(state)].name : L.name;
    L.normalized = normalized;
    ++L.serial;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (m_Layers.empty()) Rebind();
    // NaN and KeepTime both mean no start time was given: a state already playing is left to run
    // on, and another one starts at 0. An explicit time restarts even the current state.
    const bool keep = std::isnan(normalizedTime) || normalizedTime == KeepTime;
    if (!m_Controller) {
        if (layer > 0) {
            Log::Warning("Animator on '{}': no layer {} to play '{}' on", Who(), layer, state);
            return;
        }
        LayerState& L = m_Layers.front();
        if (keep && L.name == state) return;
        L.name = std::string(state);
        L.normalized = keep ? 0.0f : normalizedTime;
        ++L.serial;
        return;
    }
    const int layers = static_cast<int>(m_Controller->Layers().size());
    if (layer >= layers || layer < -1) {
        Log::Warning("Animator on '{}': no layer {} to play '{}' on", Who(), layer, state);
        return;
    }
    int target = -1;
    // Layer -1 searches the layers in order and the first that has the state wins; any other value
    // looks at that layer alone. On a match, layer is overwritten with the one found, for the
    // lines below.
    for (int l = (layer < 0 ? 0 : layer); l < (layer < 0 ? layers : layer + 1) && target < 0; ++l) {
        const int s = m_Controller->Layers()[static_cast<std::size_t>(l)].StateIndex(state);
        if (s >= 0) {
            layer = l;
            target = s;
        }
    }
    if (target < 0) {
        Log::Warning("Animator on '{}': state '{}' could not be found", Who(), state);
        return;
    }
    if (keep && m_Layers[static_cast<std::size_t>(layer)].state == target) return;
    Enter(layer, target, keep ? 0.0f : normalizedTime);
}

std::string Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(m_Layers.size())) return {};
    return m_Layers[static_cast<std::size_t>(layer)].name;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(m_Layers.size())) {
        Log::Warning("Animator on '{}': no layer {}", Who(), layer);
        return info;
    }
    const LayerState& L = m_Layers[static_cast<std::size_t>(layer)];
    info.name = L.name;
    info.normalizedTime = L.normalized;
    // With no controller state, only the name and time are filled in; length and loop keep the
    // defaults of AnimatorStateInfo.
    if (const AnimatorState* s = CurrentState(layer)) {
        info.length = s->length;
        info.loop = s->loop;
    }
    return info;
}

bool Animator::HasState(std::string_view state, int layer) const {
    const AnimatorLayer* l = ControllerLayer(layer);
    return l && l->FindState(state) != nullptr;
}

EventToken Animator::OnEvent(std::string functionName, std::function<void(const AnimationEvent&)> handler) {
    // Each handler is called for every event and filters by exact name. It runs inside
    // AdvanceLayer, so it may call Play or SetController; the step checks for that after each
    // event.
    return animationEvent.Add(
        [name = std::move(functionName), h = std::move(handler)](const AnimationEvent& e) {
            if (e.functionName == name) h(e);
        });
}

// ---- stepping ----

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, so an empty list passes at once. A condition on an unknown
    // parameter fails, even for IfNot.
    for (const AnimatorCondition& c : t.conditions) {
        auto it = m_Params.find(c.parameter);
        if (it == m_Params.end()) return false;
        const Param& p = it->second;
        // Integers are compared as floats, because thresholds are floats. If and IfNot read the
        // flag instead and ignore this value.
        const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = value == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = value != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only once a transition is certain to be taken, so a trigger is not lost to one that
// fails. Layers step in order and share the parameters: a trigger used up by layer 0 is already
// down when layer 1 checks it.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        auto it = m_Params.find(c.parameter);
        if (it != m_Params.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
    }
}

void Animator::Advance(float dt) {
    if (!m_Controller) return;
    // The layer count is read again each time round, since an event handler may rebind to a
    // controller with fewer layers.
    for (int layer = 0; layer < static_cast<int>(m_Layers.size()); ++layer) {
        AdvanceLayer(layer, dt);
        if (!IsAlive()) return;
    }
}

void Animator::AdvanceLayer(int layer, float dt) {
    // Held so the state and its events stay valid if a handler swaps the controller.
    const std::shared_ptr<const AnimatorController> controller = m_Controller;
    const AnimatorLayer* cl = ControllerLayer(layer);
    const AnimatorState* s = CurrentState(layer);
    if (!cl || !s) return;

    // Remembered before any handler can run; a different serial later means this layer was rebound
    // or sent to another state.
    const unsigned serial = m_Layers[static_cast<std::size_t>(layer)].serial;
    auto interrupted = [&] {
        return !IsAlive() || m_Controller != controller || layer >= static_cast<int>(m_Layers.size()) ||
               m_Layers[static_cast<std::size_t>(layer)].serial != serial;
    };

    const float prev = m_Layers[static_cast<std::size_t>(layer)].normalized;
    // Time is counted in state lengths and never wrapped: with dt 0.1, speeds 1 and 2 and length
    // 0.5 it grows by 0.4. For a looping state the whole part is thus the number of finished
    // loops. It is stored before the events fire, so handlers read the new time.
    const float cur = prev + dt * m_Speed * s->speed / std::max(s->length, kMinLength);
    m_Layers[static_cast<std::size_t>(layer)].normalized = cur;

    if (cur > prev && !s->events.empty()) {
        // A step may span several loops, so each cycle it touches is tried. From 0.9 to 2.1, an
        // event at 0.5 is tested at 0.5, 1.5 and 2.5, and only 1.5 fires. A state that does not
        // loop has the single cycle 0.
        const long first = s->loop ? static_cast<long>(std::floor(prev)) : 0;
        const long last = s->loop ? static_cast<long>(std::floor(cur)) : 0;
        for (long cycle = first; cycle <= last; ++cycle) {
            for (const AnimationEvent& e : s->events) {
                const float at = static_cast<float>(cycle) + e.normalizedTime;
                // The range includes prev and leaves out cur, which is the next step's prev, so an
                // event on the boundary fires once. An event at 0 fires on the first step after
                // entry at 0.
                if (at < prev || at >= cur) continue;
                AnimationEvent fired = e;
                fired.stateName = s->name;
                animationEvent.Invoke(fired);
                // The remaining events and the transitions belong to a state that is no longer
                // current, so the step ends here.
                if (interrupted()) return;
            }
        }
    }

    const std::string& current = s->name;
    for (const AnimatorTransition& t : cl->transitions) {
        // An empty from matches any state except the target itself; otherwise an any-state
        // transition whose conditions stay true would restart its target every step.
        if (t.from.empty() ? t.to == current : t.from != current) continue;
        if (t.hasExitTime) {
            bool reached;
            if (s->loop) {
                // Tests whether this step crossed the exit point in the current loop or the one
                // before. From 0.8 to 1.1 with exit time 0.9, at is 1.9 and not reached, but 0.9
                // was passed. If the conditions fail at that moment, the transition waits for the
                // next crossing.
                const float at = std::floor(cur) + t.exitTime;
                reached = (prev < at && at <= cur) || (prev < at - 1 && at - 1 <= cur);
            } else {
                // Time keeps growing past the end, so once reached this stays true and the
                // transition can still be taken when its conditions hold later.
                reached = cur >= t.exitTime;
            }
            if (!reached) continue;
        }
        if (!ConditionsHold(t)) continue;
        const int to = cl->StateIndex(t.to);
        if (to < 0) {
            Log::Warning("Animator on '{}': transition from '{}' goes to unknown state '{}'", Who(),
                         t.from.empty() ? std::string("any state") : t.from, t.to);
            continue;
        }
        ConsumeTriggers(t);
        // The first transition in list order that passes wins. The new state starts at 0 and first
        // moves in the next step; time left over from this one is not carried into it.
        Enter(layer, to, 0);
        return;
    }
}

}  // namespace engine
