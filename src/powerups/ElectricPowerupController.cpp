#include "powerups/ElectricPowerupController.hpp"

#include "characters/CharController.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/RacerFeedback.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "powerups/ElectricSpark.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/TubeSceneController.hpp"

float ElectricPowerupController::SettingsClass::duration() const {
    PowerUpV2Manager* upgrades = PowerUpV2Manager::Instance();
    return defaultDuration + static_cast<float>(upgrades ? upgrades->GetElectricAmount() : 0);
}

ElectricPowerupController::ElectricPowerupController(const ElectricPowerupController& other)
    : Powerup(other) {
    // Each copy starts with its own settings and none of the undo handlers of the object it was copied from.
    Settings.defaultDuration = other.Settings.defaultDuration;
    Settings.affectArea = other.Settings.affectArea;
    Settings.electricSpeedMultiplier = other.Settings.electricSpeedMultiplier;
    Settings.ElectrickLineOffset = other.Settings.ElectrickLineOffset;
    Settings.ElectricSparkPrefab = other.Settings.ElectricSparkPrefab;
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
    co_await engine::WaitForSeconds{Settings.duration()};
    DisablePowerup();
}

void ElectricPowerupController::OnPowerupDisabled() {
    if (startingUpCo) StopRoutine(startingUpCo);
    Settings.OnDisable.Invoke();
}

void ElectricPowerupController::StartElectricPowerUp(CharController& racer,
                                                     ElectricPowerupController& effect) {
    SettingsClass& settings = effect.Settings;
    const engine::RoutineHandle loop = racer.StartRoutine(SparkLoop(&racer, &effect));
    engine::Ref<CharController> r(&racer);
    settings.OnDisable.Add([r, loop] {
        if (CharController* c = r.Get()) c->StopRoutine(loop);
    });
    settings.OnDisable.Add([r] {
        CharController* c = r.Get();
        CharRigidController* body = c ? c->charRigidController.Get() : nullptr;
        if (engine::ParticleSystem* p = body ? body->electricParticle.Get() : nullptr) p->Stop(true);
    });
}

engine::Routine ElectricPowerupController::SparkLoop(engine::Ref<CharController> racer,
                                                     engine::Ref<ElectricPowerupController> effect) {
    for (;;) {
        CharController* r = racer.Get();
        if (!r || !effect) co_return;
        if (CharRigidController* body = r->charRigidController.Get())
            if (engine::ParticleSystem* p = body->electricParticle.Get()) p->Play(true);
        co_await engine::WaitUntil{[racer] { return racer && racer->IsOnWater(); }};
        r = racer.Get();
        ElectricPowerupController* e = effect.Get();
        if (!r || !e) co_return;
        racer_feedback::Effect([](SoundEffect& s) { s.PlayElectricPowerupActivated(); });
        engine::Ref<ElectricSpark> sparks[2];
        if (engine::GameObject* tmpl = e->Settings.ElectricSparkPrefab.Get()) {
            for (int i = 0; i < 2; ++i) {
                ElectricSpark* s = r->GetEngine().Instantiate(*tmpl).GetComponent<ElectricSpark>();
                if (!s) continue;
                s->Set(i == 0, *r, *e);
                sparks[i] = s;
            }
        }
        co_await engine::WaitUntil{[racer] { return !racer || !racer->IsOnWater(); }};
        for (auto& s : sparks)
            if (ElectricSpark* spark = s.Get()) spark->DisableSpark();
    }
}
