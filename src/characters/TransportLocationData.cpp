/*
 * Hands out the presets by reference; the fallback set is built once, when first needed.
 */
#include "characters/TransportLocationData.hpp"

const TransportLocationData& TransportLocationData::Presets() {
    if (const TransportLocationData* live = Instance()) return *live;
    static const TransportLocationData defaults;
    return defaults;
}
