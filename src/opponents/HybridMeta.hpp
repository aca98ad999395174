#pragma once
// Whether the hybrid meta (cards, profiles) is on: it is in this game, and a bare track with no
// feature registry keeps it on.
#include "foundation/remote/Features.hpp"

namespace opponents {

inline bool HybridMetaOn() {
    using Pelmar::Features::FeatureManager;
    if (!FeatureManager::Instance()) return true;
    auto* config = FeatureManager::Configuration();
    return !config || static_cast<bool>(config->HybridMeta);
}

}  // namespace opponents
