/*
 * Gives objects slots in a table and takes them back, last freed first reused, raising the
 * generation on release so old handles stop matching.
 */
#include "engine/core/Object.hpp"

namespace engine {

void ObjectRegistry::Register(Engine& engine, Object& obj) {
    std::uint32_t slot;
    if (!m_Free.empty()) {
        slot = m_Free.back();
        m_Free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_Entries.size());
        m_Entries.push_back(Entry{});
    }
    Entry& e = m_Entries[slot];
    e.object = &obj;
    obj.m_Engine = &engine;
    obj.m_Slot = slot;
    obj.m_Generation = e.generation;
    obj.m_DestroyRequested = false;
    ++m_Live;
}

void ObjectRegistry::Unregister(Object& obj) {
    if (obj.m_Slot == 0 || obj.m_Slot >= m_Entries.size()) return;
    Entry& e = m_Entries[obj.m_Slot];
    // A second call for the same object stops here, even once its slot has a new occupant.
    if (e.object != &obj) return;
    e.object = nullptr;
    ++e.generation;
    m_Free.push_back(obj.m_Slot);
    obj.m_DestroyRequested = true;
    --m_Live;
}

}  // namespace engine
