#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}

const std::string& Component::Name() const {
    return m_GameObject->Name();
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && IsAlive() && m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    if (!IsAlive() || !m_GameObject->ActiveInHierarchy() || !m_Awoken) return;
    if (enabled)
        GetEngine().ActivateComponent(*this);
    else
        GetEngine().DeactivateComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopAll(*this);
}

}  // namespace engine
