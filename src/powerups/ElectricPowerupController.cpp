/*
 * Runs the electric effect as two routines: Main, on the effect, times its whole life, and
 * SparkLoop, on the racer, launches a pair of sparks for each ride on the water. Sparks report
 * back through AddSpark and AddStruck, and those lists, with the racer and the loop's handle, are
 * what Undo works from when the effect ends. Routines outlast single frames, so they hold Refs and
 * look up their objects again after each wait.
 */
#include "powerups/ElectricPowerupController.hpp"

#include <algorithm>

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/RacerFeedback.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "powerups/ElectricSpark.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/SpawnPool.hpp"
#include "race/track/TubeSceneController.hpp"

// With the default of 4 and an upgrade amount of 3 this gives 7 s; without a manager the upgrade
// counts as 0.
float ElectricPowerupController::SettingsClass::duration() const {
    PowerUpV2Manager* upgrades = PowerUpV2Manager::Instance();
    return defaultDuration + static_cast<float>(upgrades ? upgrades->GetElectricAmount() : 0);
}

// Only the base and Settings come from the template. The racer, both routine handles and the lists
// start empty, so a copy cannot undo another's work.
ElectricPowerupController::ElectricPowerupController(const ElectricPowerupController& other)
    : Powerup(other), Settings(other.Settings) {
    // Each copy has its own undo lists, empty, with room for a race's worth: a pair of sparks
    // out at a time (and the pair going as the next leaves), and every bot of a full field.
    m_Sparks.reserve(4);
    m_Struck.reserve(32);
}

void ElectricPowerupController::VisitRefs(engine::RefVisitor& visit) {
    visit("Settings.ElectricSparkPrefab", Settings.ElectricSparkPrefab);
}

void ElectricPowerupController::StartElectric(CharController& charController) {
    startingUpCo = StartRoutine(Main(&charController));
}

engine::Routine ElectricPowerupController::Main(engine::Ref<CharController> racer) {
    if (Sprint1Container* hub = Sprint1Container::Instance())
        hub->ActivateRoulette(RouletteIndex::Electric, Settings.duration(), true);
    co_await engine::WaitForSeconds{PowerUpView::RouletteSeconds()};
    if (CharController* r = racer.Get()) StartElectricPowerUp(*r, *this);
    // The full duration is counted from the end of the roulette, so the effect's object lives for
    // the roulette's seconds plus duration().
    co_await engine::WaitForSeconds{Settings.duration()};
    DisablePowerup();
}

void ElectricPowerupController::OnPowerupDisabled() {
    // Stopped first: an effect ended during the roulette must not start its spark loop afterwards.
    if (startingUpCo) StopRoutine(startingUpCo);
    Undo();
    Despawn(GetGameObject());
}

// Leaves the racer, the handle and both lists empty, so a second call finds nothing to undo. The
// loop is stopped before the sparks go back, so it cannot launch another pair in between.
void ElectricPowerupController::Undo() {
    if (CharController* c = m_Racer.Get()) {
        c->StopRoutine(m_Loop);
        CharRigidController* body = c->charRigidController.Get();
        if (engine::ParticleSystem* p = body ? body->electricParticle.Get() : nullptr) p->Stop(true);
    }
    m_Racer.Reset();
    m_Loop = {};
    // By index: a spark going back takes nothing from these lists.
    for (std::size_t i = 0; i < m_Sparks.size(); ++i)
        if (ElectricSpark* s = m_Sparks[i].Get()) s->DisableSpark();
    m_Sparks.clear();
    for (const auto& ref : m_Struck)
        if (CharRigidController* b = ref.Get()) b->SetElectricVFX(false);
    m_Struck.clear();
}

void ElectricPowerupController::AddSpark(ElectricSpark& spark) {
    std::erase_if(m_Sparks, [](const engine::Ref<ElectricSpark>& s) { return s.IsEmpty(); });
    m_Sparks.emplace_back(&spark);
}

// Both sparks of a pair, or sparks of later pairs, can strike the same bot; it is listed once, so
// its glow is switched off once.
void ElectricPowerupController::AddStruck(CharRigidController& body) {
    const engine::Ref<CharRigidController> ref(&body);
    if (std::find(m_Struck.begin(), m_Struck.end(), ref) == m_Struck.end()) m_Struck.push_back(ref);
}

void ElectricPowerupController::StartElectricPowerUp(CharController& racer,
                                                     ElectricPowerupController& effect) {
    // A racer's loop of an earlier life of this copy was stopped at its end.
    effect.m_Racer = &racer;
    effect.m_Loop = racer.StartRoutine(SparkLoop(&racer, &effect));
}

engine::Routine ElectricPowerupController::SparkLoop(engine::Ref<CharController> racer,
                                                     engine::Ref<ElectricPowerupController> effect) {
    for (;;) {
        CharController* r = racer.Get();
        if (!r || !effect) co_return;
        if (CharRigidController* body = r->charRigidController.Get())
            if (engine::ParticleSystem* p = body->electricParticle.Get()) p->Play(true);
        co_await engine::WaitUntil{[racer] { return racer && racer->IsOnWater(); }};
        // The racer or the effect may have gone during the wait, so the pointers taken before it
        // are not used again.
        r = racer.Get();
        ElectricPowerupController* e = effect.Get();
        if (!r || !e) co_return;
        racer_feedback::Effect([](SoundEffect& s) { s.PlayElectricPowerupActivated(); });
        engine::Ref<ElectricSpark> sparks[2];
        Sprint1Container* hub = Sprint1Container::Instance();
        if (engine::GameObject* tmpl = e->Settings.ElectricSparkPrefab.Get()) {
            for (int i = 0; i < 2; ++i) {
                // Without a hub there is no pool to take from, so a fresh copy of the template is
                // made.
                engine::GameObject* go = hub ? hub->TakeSpark(*tmpl) : &r->GetEngine().Instantiate(*tmpl);
                ElectricSpark* s = go ? go->GetComponent<ElectricSpark>() : nullptr;
                if (!s) continue;
                s->Set(i == 0, *r, *e);
                sparks[i] = s;
            }
        }
        // Unlike the wait above, this one also ends when the racer is gone, so the pair is still
        // put back; the next pass then leaves the loop.
        co_await engine::WaitUntil{[racer] { return !racer || !racer->IsOnWater(); }};
        for (auto& s : sparks)
            if (ElectricSpark* spark = s.Get()) spark->DisableSpark();
    }
}
