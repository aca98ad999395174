// The hub's side of the racer: the pick-up of a box, the routines that start each power-up on
// the player's racer, and the placement of new boxes.
#include <algorithm>

#include "characters/CharController.hpp"
#include "characters/RacerFeedback.hpp"
#include "engine/core/Log.hpp"
#include "opponents/BotController.hpp"
#include "powerups/ElectricPowerupController.hpp"
#include "powerups/FreezeController.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/PowerupController.hpp"
#include "powerups/Sprint1Container.hpp"
#include "powerups/WhirlpoolPowerupController.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/SpawnPool.hpp"
#include "flow/GameManager.hpp"

// Only the player takes boxes: contact by any other racer ends here, with no power-up and no
// haptic.
void Sprint1Container::PowerupTriggered(CharController& racer) {
    if (!racer.IsPlayer()) return;
    Powerup(racer);
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::BoosterPickUp);
}

// Takes the box for the racer: empties the track of listed boxes, draws a row from the choice
// table and starts that row's routine on the racer. isPowerupCollected is the latch; while it is
// set, a further contact returns before touching the lists or the counts.
void Sprint1Container::Powerup(CharController& racer) {
    if (isPowerupCollected) return;
    std::erase_if(allPowerups, [](const PowerupBoxHandle& h) { return h.IsEmpty(); });
    isPowerupCollected = true;
    engine::Engine& e = GetEngine();
    for (const PowerupBoxHandle& h : allPowerups)
        if (PowerupController* box = h.box.Get()) Despawn(box->GetGameObject());
    // Has to come before the clear below, because a cell owned by its handle alone would be freed
    // with the handle instead of going to the spares.
    KeepCells();
    allPowerups.clear();
    e.GetSystem<RaceTrackLink>().allPowerups.clear();
    SetCanSpawnPowerup(false);

    const float r = e.GetRandom().Value();
    const PowerUpShowItemStruc row = GetPowerUp(racer.PositionShare(), r);
    PowerupTracker& counts = racer.powerupTracker;
    // The routines go on after this call returns, so they get a Ref they can test after each wait,
    // not the plain reference.
    engine::Ref<CharController> self(&racer);
    switch (row.PowerUp) {
        case PowerUpEnum::Freeze:
            ++counts.FreezeCount;
            racer.StartRoutine(FreezePowerUp(self));
            break;
        case PowerUpEnum::Shield:
            ++counts.ShieldCount;
            racer.StartRoutine(PowerupShield(self));
            break;
        case PowerUpEnum::RubberDuck:
            ++counts.DuckCount;
            racer.StartRoutine(PowerupRocket(self));
            break;
        case PowerUpEnum::Electric:
            ++counts.ElectricCount;
            racer.StartRoutine(ElectricPowerUP(self));
            break;
        case PowerUpEnum::Whirlpool:
            racer.StartRoutine(WhirlpoolPowerup(self));
            break;
        default:
            // Nothing started, so no display will end it: the next box must stay takeable.
            isPowerupCollected = false;
            SetCanSpawnPowerup(true);
            return;
    }
    // Reached only when a routine was started, since the default case returns earlier.
    ++tally.used;
}

namespace {

// A null object and an object without the component both come back as null, so each caller needs a
// single test.
template <class T>
T* EffectOn(engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// Starts the freeze at the end of the frame of the pick-up. The hub is looked up after the wait,
// not carried across it, and nothing happens if it or the racer is gone by then.
engine::Routine Sprint1Container::FreezePowerUp(engine::Ref<CharController> racer) {
    co_await engine::EndOfFrame{};
    Sprint1Container* hub = Instance();
    if (!hub || !racer) co_return;
    if (FreezeController* effect = EffectOn<FreezeController>(hub->TakeEffect(hub->m_FreezePool, hub->freezeController.Get()))) {
        effect->StartFreeze();
        hub->AddEnabled(*effect);
    }
}

// Follows the same steps as FreezePowerUp, but the effect is also told which racer it starts on.
engine::Routine Sprint1Container::ElectricPowerUP(engine::Ref<CharController> racer) {
    co_await engine::EndOfFrame{};
    Sprint1Container* hub = Instance();
    if (!hub || !racer) co_return;
    if (auto* effect = EffectOn<::ElectricPowerupController>(
            hub->TakeEffect(hub->m_ElectricPool, hub->ElectricPowerupController.Get()))) {
        effect->StartElectric(*racer);
        hub->AddEnabled(*effect);
    }
}

// Only hands over to the effect object; the roulette, the waits and the release run in
// WhirlpoolPowerupController's own routine.
engine::Routine Sprint1Container::WhirlpoolPowerup(engine::Ref<CharController> racer) {
    co_await engine::EndOfFrame{};
    Sprint1Container* hub = Instance();
    if (!hub || !racer) co_return;
    if (auto* effect = EffectOn<::WhirlpoolPowerupController>(
            hub->TakeEffect(hub->m_WhirlpoolPool, hub->WhirlpoolPowerupController.Get()))) {
        effect->StartWhirlpool();
        hub->AddEnabled(*effect);
    }
}

// The roulette is shown at once and the shield comes only after its cycle. If the hub or the racer
// disappears during that wait, the shield is neither enabled nor spawned.
engine::Routine Sprint1Container::PowerupShield(engine::Ref<CharController> racer) {
    if (Sprint1Container* hub = Instance())
        hub->ActivateRoulette(RouletteIndex::Giant, hub->shieldTime(), true);
    co_await engine::WaitForSeconds{PowerUpView::RouletteSeconds()};
    Sprint1Container* hub = Instance();
    if (!hub || !racer) co_return;
    hub->EnableShield();
    hub->ShieldSpawn(*racer);
}

// Shows the roulette, then fires one shot per bot found ahead, 0.2 s apart. With three targets the
// shots leave at 0, 0.2 and 0.4 s after the roulette, with indices 0, 1 and 2.
engine::Routine Sprint1Container::PowerupRocket(engine::Ref<CharController> racer) {
    if (Sprint1Container* hub = Instance()) hub->ActivateRoulette(RouletteIndex::RubberDuck, 4, false);
    co_await engine::WaitForSeconds{PowerUpView::RouletteSeconds()};
    if (!racer || !racer->pathFollower || !PowerUpV2Manager::IsEnabled()) co_return;
    PowerUpV2Manager* upgrades = PowerUpV2Manager::Instance();
    // Without an upgrades instance the count is 0, so zero targets are asked for.
    const int count = upgrades ? upgrades->GetRubberDuckAmount() : 0;
    Sprint1Container* shooter = Instance();
    if (!shooter) co_return;
    const std::vector<BotController*>& found = shooter->EnemiesAhead(count, *racer->pathFollower);
    // EnemiesAhead gives a reference to a list it does not hand over, so the targets are copied to
    // the hub before the loop starts suspending between shots.
    shooter->m_Volley.assign(found.begin(), found.end());
    const std::size_t shots = shooter->m_Volley.size();
    for (std::size_t i = 0; i < shots; ++i) {
        Sprint1Container* hub = Instance();
        // m_Volley lives on the hub and can change during a wait. Checking the index against its
        // present size keeps the loop from reading past the end if the list got shorter or the hub
        // was replaced.
        if (!hub || !racer || i >= hub->m_Volley.size()) co_return;
        hub->RocketShoot(*racer, hub->m_Volley[i].Get(), static_cast<int>(i));
        co_await engine::WaitForSeconds{0.2f};
    }
}

// Makes a placed box known to the hub: it settles which distance cell the box writes to,
// initialises the box and lists it. An object without a box component is logged and left unlisted.
void Sprint1Container::InitBox(engine::GameObject& go) {
    PowerupController* box = go.GetComponent<PowerupController>();
    if (!box) {
        engine::Log::Error("Item box template {} has no box component", go.Name());
        return;
    }
    // A box from the pool whose last life is still listed keeps writing to that handle's cell
    // unless it gets a cell of its own: the gone box's distance must stay where it ended.
    if (box->DistanceCell().use_count() > 1) box->SetDistanceCell(TakeCell());
    // Init sees the list before this box is in it; a box that it turns down gets no handle.
    if (!box->Init(allPowerups)) return;
    // The handle shares the box's cell, so a listed cell has a use count of at least two while its
    // box still holds it. InitBox and KeepCells both rely on that count.
    allPowerups.push_back({box, box->DistanceCell()});
}

// Reuses a spare cell when there is one and allocates only when the spares run out. A reused cell
// still holds its last box's distance, hence the reset to 0.
std::shared_ptr<float> Sprint1Container::TakeCell() {
    if (m_SpareCells.empty()) return std::make_shared<float>(0.0f);
    std::shared_ptr<float> cell = std::move(m_SpareCells.back());
    m_SpareCells.pop_back();
    *cell = 0;
    return cell;
}

// A use count of one means the handle is the last owner. Moving the cell out leaves that handle
// with a null pointer, so the list should be cleared right after, as Powerup does.
void Sprint1Container::KeepCells() {
    // A listed cell no box writes to any more goes back to the spares as its handle goes.
    for (PowerupBoxHandle& h : allPowerups)
        if (h.lastDistance && h.lastDistance.use_count() == 1) m_SpareCells.push_back(std::move(h.lastDistance));
}

// Prepares pools and storage ahead of use. For a count of 8 the spares get room for 16 cells and
// are topped up to 8, which leaves space for returned cells without regrowing; a repeated call
// adds only what is lacking.
void Sprint1Container::ReserveBoxes(std::size_t count) {
    FillEffectPools();
    allPowerups.reserve(count);
    m_SpareCells.reserve(2 * count);
    while (m_SpareCells.size() < count) m_SpareCells.push_back(std::make_shared<float>(0.0f));
}
