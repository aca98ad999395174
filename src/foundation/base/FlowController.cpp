/*
 * Each unlock query finds the row for the current level anew, so a level change or a table
 * overwritten in Awake shows at the next call.
 */
#include "foundation/base/FlowController.hpp"

#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/remote/Features.hpp"

namespace Pelmar::Features::FTUE {

const FlowLevel* FlowController::GetFlowLevel(int level) const {
    if (flowConfiguration) {
        const auto& rows = flowConfiguration->FlowLevels;
        // Relies on ascending rows: with levels 1, 3 and 6, level 4 passes over 6 and returns 3.
        // The pointer leads into the table and is void once FlowLevels is replaced.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (it->Level <= level) return &*it;
    }
    engine::Log::Error("Flow level not found for level {}", level);
    return nullptr;
}

int FlowController::GetCurrentLevel() const {
    return FeatureManager::CurrentLevel();
}

namespace {
// With no matching row the feature counts as locked.
template <class F>
bool Flag(const FlowController& c, F pick) {
    const FlowLevel* row = c.GetFlowLevel(c.GetCurrentLevel());
    return row ? pick(*row) : false;
}
}  // namespace

bool FlowController::IsShopEnabled() const {
    return Flag(*this, [](const FlowLevel& r) { return r.Shop; });
}
bool FlowController::IsCardsEnabled() const {
    return Flag(*this, [](const FlowLevel& r) { return r.Cards; });
}
bool FlowController::IsPowerupsEnabled() const {
    return Flag(*this, [](const FlowLevel& r) { return r.Powerups; });
}
bool FlowController::IsCupsEnabled() const {
    return Flag(*this, [](const FlowLevel& r) { return r.Cups; });
}
bool FlowController::IsStartBoostEnabled() const {
    return Flag(*this, [](const FlowLevel& r) { return r.StartBoost; });
}

void FlowController::Awake() {
    SingletonMB::Awake();
    ABTestLoader* loader = ABTestLoader::Instance();
    // Without a loader, or with an empty text, the designer's table stands. This class imports the
    // text just here, so one that arrives later is not picked up.
    if (!loader || !flowConfiguration) return;
    const std::string& json = loader->FlowConfiguration.Json;
    if (!json.empty()) flowConfiguration->ImportFromJson(json);
}

}  // namespace Pelmar::Features::FTUE
