/*
 * Draws one name of fitting length by taking random candidates out of a copy of the pool, which
 * leaves the pool itself unchanged.
 */
#include "foundation/profiles/PseudoPool.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

std::string PseudoPool::GetRandomString(int min, int max) const {
    if (max != -1 && max < min) {
        engine::Log::Warning("Error string size asked with min:{} max:{} return empty", min, max);
        return {};
    }
    engine::Engine* e = engine::Engine::Current();
    std::vector<std::string> left = _strings;
    while (!left.empty() && e) {
        const int i = e->GetRandom().Range(0, static_cast<int>(left.size()));
        std::string s = std::move(left[static_cast<std::size_t>(i)]);
        left.erase(left.begin() + i);
        const int n = static_cast<int>(s.size());
        // Size counts bytes, not letters. With min 1 and max 5, "Wavy" (4) fits and "Surfy" (5)
        // does not.
        if (n > min && (max == -1 || n < max)) return s;
    }
    engine::Log::Warning("No string selection found with min:{} max:{} return empty", min, max);
    return {};
}
