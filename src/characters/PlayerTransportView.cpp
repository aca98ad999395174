/*
 * Mounts the selected cards' buoy and glider after two checks; a CardsEnabled callback that is not
 * set counts as enabled, so only CardsBound decides.
 */
#include "characters/PlayerTransportView.hpp"

#include "characters/RacerLink.hpp"
#include "engine/core/Engine.hpp"

void PlayerTransportView::SetTransports() {
    engine::Engine& e = GetEngine();
    RacerLink& link = e.GetSystem<RacerLink>();
    if (link.CardsEnabled && !link.CardsEnabled()) return;
    if (!transport_view::CardsBound(e)) return;  // the racer's own models stay
    SetBuoy(transport_view::CardModel(e, true, false));
    SetGlider(transport_view::CardModel(e, true, true));
}
