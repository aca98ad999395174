/*
 * Links a component to its owner object and the engine: name, transform and active state are read
 * from the object, while enabling and routines go through the engine.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}

namespace {
// Maps each listed reference through the copy's map.
class CloneRemap final : public RefVisitor {
public:
    explicit CloneRemap(const std::function<Object*(Object*)>& map) : m_Map(map) {}

protected:
    Object* Visit(const char*, Object* target) override { return target ? m_Map(target) : nullptr; }

private:
    // Held by reference, so a remapper must not outlive the OnCloned call that made it.
    const std::function<Object*(Object*)>& m_Map;
};
}  // namespace

void Component::OnCloned(const std::function<Object*(Object*)>& map) {
    CloneRemap remap(map);
    VisitRefs(remap);
}

const std::string& Component::Name() const {
    return m_GameObject->Name();
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && IsAlive() && m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    // Stored before the engine is called, because ActivateComponent reads the flag to decide
    // whether OnEnable runs.
    m_Enabled = enabled;
    if (IsAlive()) GetEngine().TouchScene();
    // Before Awake just the flag changes: a copy disabled inside a batch still gets Awake at
    // EndBatch, but no OnEnable.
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
