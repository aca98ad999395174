/*
 * Runs the race's power-up effects: it takes effect objects from pools, aims them at racers and
 * records them so that an abort can end them together. Enabling the hub puts callbacks into the
 * track, racer, sound, contact and leaderboard objects, which then read its flags or call back
 * into it; disabling it takes them out. Between races ResetPowerups clears timers, flags and
 * effects, while FillEffectPools rebuilds the pools for the new field of racers. The freeze and
 * giant flags are lowered by routines here, separately from the effect objects' own lifetimes.
 */
#include "powerups/Sprint1Container.hpp"

#include <algorithm>

#include "characters/CharController.hpp"
#include "engine/canvas/Slider.hpp"
#include "screens/LeaderboardColorPicker.hpp"
#include "characters/CharRigidController.hpp"
#include "characters/RacerFeedback.hpp"
#include "characters/RacerLink.hpp"
#include "engine/core/Log.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/audio/SoundEffectHooks.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "opponents/CharsIteractionManager.hpp"
#include "powerups/PowerUpV2Manager.hpp"
#include "powerups/PowerUpView.hpp"
#include "powerups/Powerup.hpp"
#include "powerups/PowerupController.hpp"
#include "powerups/RocketController.hpp"
#include "powerups/ShieldController.hpp"
#include "powerups/ElectricPowerupController.hpp"
#include "powerups/ElectricSpark.hpp"
#include "powerups/FreezeController.hpp"
#include "powerups/WhirlpoolPowerupController.hpp"
#include "flow/GameManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TubeSceneController.hpp"

void Sprint1Container::VisitRefs(engine::RefVisitor& visit) {
    visit("leaderboard", leaderboard);
    visit("leaderboardColors", leaderboardColors);
    visit("m_EnvironmentSlider", m_EnvironmentSlider);
    visit("PowerupPrefab", PowerupPrefab);
    visit("freezeController", freezeController);
    visit("ElectricPowerupController", ElectricPowerupController);
    visit("WhirlpoolPowerupController", WhirlpoolPowerupController);
    visit("rocket", rocket);
    visit("shield", shield);
}

// isStartedGame goes up here and is lowered by the leaderboard's TakeFirstShowOfRun, which answers
// true once. ResetPowerups leaves it alone, so a later race does not count as a first show again.
void Sprint1Container::Awake() {
    SingletonMB<Sprint1Container>::Awake();
    isStartedGame = true;
}

// Each subscription made here has its Remove in OnDisable. A handler added to one needs its
// partner in the other, or the bus would keep calling a disabled hub, or call it twice after it is
// enabled again.
void Sprint1Container::OnEnable() {
    EventBus::OnDie().Add(this, &Sprint1Container::DisableAllPowerps);
    EventBus::OnFinishJumpStart().Add(this, &Sprint1Container::DisableAllPowerps);
    EventBus::OnReadyToRace().Add(this, &Sprint1Container::KeepBotSkins);
    BindHooks();
}

void Sprint1Container::OnDisable() {
    EventBus::OnReadyToRace().Remove(this, &Sprint1Container::KeepBotSkins);
    EventBus::OnFinishJumpStart().Remove(this, &Sprint1Container::DisableAllPowerps);
    EventBus::OnDie().Remove(this, &Sprint1Container::DisableAllPowerps);
    ReleaseHooks();
}

void Sprint1Container::BindHooks() {
    engine::Engine& e = GetEngine();
    // The callbacks are stored in objects that can outlive the hub, so they capture this handle
    // and not a bare `this`. Once the hub is gone, the actions do nothing and the questions answer
    // false.
    engine::Ref<Sprint1Container> self(this);
    RaceTrackLink& track = e.GetSystem<RaceTrackLink>();
    track.PowerupPrefab = PowerupPrefab;
    track.PowerupSpawnTimerSeconds = PowerupSpawnTimerSeconds;
    track.PowerupGateOpen = [] { return PowerUpV2Manager::IsEnabled(); };
    track.InitPowerup = [self](engine::GameObject& box) {
        if (Sprint1Container* hub = self.Get()) hub->InitBox(box);
    };
    track.ResetPowerups = [self] {
        if (Sprint1Container* hub = self.Get()) hub->ResetPowerups();
    };
    track.ReserveBoxes = [self](std::size_t count) {
        if (Sprint1Container* hub = self.Get()) hub->ReserveBoxes(count);
    };
    RacerLink& racers = e.GetSystem<RacerLink>();
    racers.PowerupTriggered = [self](CharController& racer, engine::GameObject&) {
        if (Sprint1Container* hub = self.Get()) hub->PowerupTriggered(racer);
    };
    racers.PlayerShieldOn = [self] {
        const Sprint1Container* hub = self.Get();
        return hub && hub->isShieldOn;
    };
    e.GetSystem<SoundEffectHooks>().opponentsFrozen = [self] {
        const Sprint1Container* hub = self.Get();
        return hub && hub->isFreezed;
    };
    BindContacts();
    BindLeaderboard();
}

void Sprint1Container::BindContacts() {
    CharsIteractionManager* contacts = CharsIteractionManager::Instance();
    if (!contacts) return;
    engine::Ref<Sprint1Container> self(this);
    contacts->ShieldOn = [self] {
        const Sprint1Container* hub = self.Get();
        return hub && hub->isShieldOn;
    };
    contacts->BotsFrozen = [self] {
        const Sprint1Container* hub = self.Get();
        return hub && hub->isFreezed;
    };
    // Reading the flag also uses it up: the first call after a shot returns true and lowers
    // isRocketShot, and the next returns false until RocketShoot raises it again. Call it only
    // where the shot is really being consumed.
    contacts->TakeRocketShot = [self] {
        Sprint1Container* hub = self.Get();
        if (!hub || !hub->isRocketShot) return false;
        hub->isRocketShot = false;
        return true;
    };
}

void Sprint1Container::ReleaseHooks() {
    engine::Engine& e = GetEngine();
    RaceTrackLink& track = e.GetSystem<RaceTrackLink>();
    track.PowerupPrefab.Reset();
    // The gate gets a closed answer where the other callbacks are emptied, so calling it after the
    // release still works and reports that no box may spawn.
    track.PowerupGateOpen = [] { return false; };
    track.InitPowerup = nullptr;
    track.ResetPowerups = nullptr;
    track.ReserveBoxes = nullptr;
    RacerLink& racers = e.GetSystem<RacerLink>();
    racers.PowerupTriggered = nullptr;
    racers.PlayerShieldOn = nullptr;
    e.GetSystem<SoundEffectHooks>().opponentsFrozen = nullptr;
    if (CharsIteractionManager* contacts = CharsIteractionManager::Instance()) {
        contacts->ShieldOn = nullptr;
        contacts->BotsFrozen = nullptr;
        contacts->TakeRocketShot = nullptr;
    }
    ReleaseLeaderboard();
}

// ---- state ----------------------------------------------------------------------------------

float Sprint1Container::freezeTime() const {
    // Without the upgrade manager the time is 0, so a freeze still starts but its flag has no
    // duration to hold for. shieldTime follows the same rule.
    PowerUpV2Manager* m = PowerUpV2Manager::Instance();
    return m ? m->GetFreezeTime() : 0.0f;
}

float Sprint1Container::shieldTime() const {
    PowerUpV2Manager* m = PowerUpV2Manager::Instance();
    return m ? m->GetGiantTime() : 0.0f;
}

bool Sprint1Container::canSpawnPowerup() const {
    return GetEngine().GetSystem<RaceTrackLink>().canSpawnPowerup;
}

// The flag lives in RaceTrackLink and the hub holds no copy, so the track and the hub can't
// disagree about it. The method can be const because it changes the engine's system and not the
// hub.
void Sprint1Container::SetCanSpawnPowerup(bool on) const {
    GetEngine().GetSystem<RaceTrackLink>().canSpawnPowerup = on;
}

RaceManager* Sprint1Container::raceManager() const {
    return RaceManager::Instance();
}

BotManager* Sprint1Container::botManager() const {
    return BotManager::Instance();
}

void Sprint1Container::KeepBotSkins() {
    // Every bot of the race gets its own ice and whirlpool skins now, hidden, so a freeze or a
    // whirlpool mid-race shows them rather than making them.
    const FreezeController* ice = freezeController ? freezeController->GetComponent<FreezeController>() : nullptr;
    // The leading `::` is needed: inside the hub this name means the template handle, which hides
    // the class of the same name. `::Powerup` and `::ElectricPowerupController` are written that
    // way for the same reason.
    const ::WhirlpoolPowerupController* pull =
        WhirlpoolPowerupController ? WhirlpoolPowerupController->GetComponent<::WhirlpoolPowerupController>() : nullptr;
    BotManager* bots = botManager();
    if (!bots) return;
    for (BotController* bot : bots->botControllers) {
        if (!bot) continue;
        if (ice) bot->KeepSkin(ice->freezeObj.Get(), GetTransform());
        if (pull) bot->KeepSkin(pull->Settings.WhirlpoolPrefab.Get(), GetTransform());
    }
}

void Sprint1Container::AddEnabled(::Powerup& effect) {
    // Effects that ended went back to their pools, and their handles read empty: the list keeps
    // only the live ones, in the room it already has.
    std::erase_if(EnabledPowerups, [](const engine::Ref<::Powerup>& p) { return p.IsEmpty(); });
    // The dead handles go first so that their slots are reused. With three entries of which two
    // are empty, the list shrinks to one and then holds two, without growing its storage.
    EnabledPowerups.emplace_back(&effect);
}

// ---- timers ---------------------------------------------------------------------------------

void Sprint1Container::Freeze() {
    // The old routine must stop before the new one starts. With a freeze time of 5 seconds and a
    // second call at second 3, the old timer would lower the flag at 5; stopped, it leaves the new
    // one to lower it at 8.
    if (freeze) StopRoutine(freeze);
    freeze = StartRoutine(FreezeTimer(this));
}

// The handle is passed by value, so the routine keeps its own copy across the wait. Before the
// wait it is used directly, as the caller is the live hub; afterwards it is looked up again,
// because the hub may have been destroyed meanwhile.
engine::Routine Sprint1Container::FreezeTimer(engine::Ref<Sprint1Container> hub) {
    hub->isFreezed = true;
    racer_feedback::Effect([](SoundEffect& s) { s.Play_Freeze(); });
    racer_feedback::Haptic(hub->GetEngine(), Haptic::HapticEvent::PlayerLanded);
    co_await engine::WaitForSeconds{hub->freezeTime()};
    if (Sprint1Container* h = hub.Get()) h->isFreezed = false;
}

void Sprint1Container::EnableShield() {
    // Raised here and not in the routine, so isShieldOn already reads true when this call returns.
    // ShieldTimer only lowers it.
    isShieldOn = true;
    if (ie_shield) StopRoutine(ie_shield);
    ie_shield = StartRoutine(ShieldTimer(this));
}

engine::Routine Sprint1Container::ShieldTimer(engine::Ref<Sprint1Container> hub) {
    co_await engine::WaitForSeconds{hub->shieldTime()};
    if (Sprint1Container* h = hub.Get()) h->isShieldOn = false;
}

void Sprint1Container::ResetPowerups() {
    // The timers stop before the flags are cleared. One left from the last race would otherwise
    // wake in the next and lower a flag that a new effect had just raised. Emptying the handles
    // keeps Freeze and EnableShield from stopping a routine that is already gone.
    if (freeze) StopRoutine(freeze);
    if (ie_shield) StopRoutine(ie_shield);
    freeze = {};
    ie_shield = {};
    isRocketShot = false;
    isShieldOn = false;
    isPowerupCollected = false;
    isFreezed = false;
    BindContacts();
    BindLeaderboard();
    // The generator has put away the boxes of the last race with its own list.
    KeepCells();
    allPowerups.clear();
    // Effects still out go back, their parts with them; the pools themselves are made again for
    // each race (FillEffectPools), which may come before or after this.
    for (SpawnPool* pool : {&m_FreezePool, &m_ElectricPool, &m_WhirlpoolPool, &m_GiantPool, &m_DuckPool, &m_SparkPool})
        pool->ReleaseAll();
    // Gathering comes after the release, so it covers every copy in the pool, including those that
    // were still out a moment ago. Only the duck and spark pools get this step.
    m_DuckPool.ForEachCopy([](engine::GameObject& go) {
        if (RocketController* duck = go.GetComponent<RocketController>()) duck->GatherParts();
    });
    m_SparkPool.ForEachCopy([](engine::GameObject& go) {
        if (ElectricSpark* spark = go.GetComponent<ElectricSpark>()) spark->GatherParts();
    });
}

void Sprint1Container::FillEffectPools() {
    engine::Engine& e = GetEngine();
    const BotManager* bots = botManager();
    // Each race makes its own copies once its racers exist, so they come after them in the frame
    // order, as effects made during the race would. The last race's copies go with it.
    for (SpawnPool* pool : {&m_FreezePool, &m_ElectricPool, &m_WhirlpoolPool, &m_GiantPool, &m_DuckPool, &m_SparkPool})
        pool->Clear();
    // One effect runs at a time (only the player takes boxes, and the next box waits for the
    // roulette's end), but the one ending may still be out as the next starts.
    constexpr std::size_t kEach = 2;
    // A template that is not set leaves its pool empty, and the matching effect is then skipped:
    // TakeEffect returns null for a null template.
    auto fill = [&](SpawnPool& pool, const engine::GameObject* tmpl, std::size_t count) {
        if (tmpl) pool.Fill(e, *tmpl, &GetTransform(), count);
    };
    fill(m_FreezePool, freezeController.Get(), kEach);
    fill(m_ElectricPool, ElectricPowerupController.Get(), kEach);
    fill(m_WhirlpoolPool, WhirlpoolPowerupController.Get(), kEach);
    fill(m_GiantPool, shield.Get(), kEach);
    const PowerUpV2Manager* upgrades = PowerUpV2Manager::Instance();
    // The cast is there because GetRubberDuckAmount is not a const method. An upgrade of 3 ducks
    // gives 2 * 3 = 6 copies; an amount of 0, or no upgrade manager, still gives 2.
    const int ducks = upgrades ? const_cast<PowerUpV2Manager*>(upgrades)->GetRubberDuckAmount() : 1;
    fill(m_DuckPool, rocket.Get(), kEach * static_cast<std::size_t>(std::max(ducks, 1)));
    const auto* electric =
        ElectricPowerupController ? ElectricPowerupController->GetComponent<::ElectricPowerupController>() : nullptr;
    // A pair of sparks leaves at each return to the water; the last pair may still be going.
    if (electric) fill(m_SparkPool, electric->Settings.ElectricSparkPrefab.Get(), 2 * kEach);
    // Room for every bot of the race in the ducks' lists of bots ahead.
    const std::size_t field = bots ? std::max<std::size_t>(bots->botControllers.size(), 1) : 1;
    m_Ahead.reserve(field);
    m_Volley.reserve(field);
}

engine::GameObject* Sprint1Container::TakeEffect(SpawnPool& pool, const engine::GameObject* tmpl,
                                                 engine::Vec3 position, engine::Quat rotation) {
    if (!tmpl) return nullptr;
    // A pool that is empty or was filled from another template is filled with one copy of the
    // requested one, so the caller doesn't get an object of the wrong kind. A pool filled by
    // FillEffectPools passes straight to Take.
    if (pool.Template() != tmpl || pool.Size() == 0) pool.Fill(GetEngine(), *tmpl, &GetTransform(), 1);
    return pool.Take(position, rotation);
}

engine::GameObject* Sprint1Container::TakeEffect(SpawnPool& pool, const engine::GameObject* tmpl) {
    if (!tmpl) return nullptr;
    // Effects with no racer to start from use the pose stored in their template.
    const engine::Transform& at = tmpl->GetTransform();
    return TakeEffect(pool, tmpl, at.Position(), at.Rotation());
}

const std::vector<BotController*>& Sprint1Container::EnemiesAhead(int count, const PathFollower& follower) {
    GameManager::FindAvailableEnemies(count, follower, m_Ahead);
    return m_Ahead;
}

engine::GameObject* Sprint1Container::TakeSpark(const engine::GameObject& sparkTemplate) {
    return TakeEffect(m_SparkPool, &sparkTemplate);
}

// ---- choice ---------------------------------------------------------------------------------

PowerUpShowItemStruc Sprint1Container::GetPowerUp(float sortAs, float randValue) {
    engine::Log::Info("sortAs {} , randValue {}", sortAs, randValue);
    // The whirlpool row is removed from a copy, so PowerUpShowConf itself stays as configured and
    // each choice starts from the full table.
    std::vector<PowerUpShowItemStruc> list = PowerUpShowConf;
    const auto whirl =
        std::find_if(PowerUpShowConf.begin(), PowerUpShowConf.end(),
                     [](const PowerUpShowItemStruc& r) { return r.PowerUp == PowerUpEnum::Whirlpool; });
    if (whirl != PowerUpShowConf.end())
        if (auto same = std::find(list.begin(), list.end(), *whirl); same != list.end()) list.erase(same);
    // This check must come before the draw: an empty list has no index to pick. The default row
    // returned has kind None, which callers must treat as no power-up.
    if (list.empty()) {
        engine::Log::Warning("The power-up choice table leaves nothing to choose; no power-up given");
        return {};
    }
    return list[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(list.size())))];
}

// ---- abort ----------------------------------------------------------------------------------

void Sprint1Container::DisableAllPowerps() {
    engine::Log::Info("DisableAllPowerps");
    // By index, reading the list anew each step: an effect's end may start or add another.
    for (std::size_t i = 0; i < EnabledPowerups.size(); ++i)
        if (::Powerup* p = EnabledPowerups[i].Get()) p->DisablePowerup();
    EnabledPowerups.clear();
}

// ---- spawners -------------------------------------------------------------------------------

void Sprint1Container::RocketShoot(CharController& charC, BotController* bot, int duckIndex) {
    engine::GameObject* tmpl = rocket.Get();
    engine::GameObject* visual = charC.CharVisualContainer.Get();
    if (!tmpl || !visual) return;
    const engine::Transform& at = visual->GetTransform();
    engine::GameObject* go = TakeEffect(m_DuckPool, tmpl, at.Position(), at.Rotation());
    RocketController* duck = go ? go->GetComponent<RocketController>() : nullptr;
    if (!duck) return;
    // Ducks of one volley appear one after another: with a ShowingDelay of 0.2, index 0 starts at
    // once, index 1 after 0.2 seconds and index 3 after 0.6. A negative index counts as the first.
    const float delay = duckIndex <= 0 ? 0.0f : duck->ShowingDelay * static_cast<float>(duckIndex);
    isRocketShot = true;
    duck->SetTarget(charC, bot, delay);
    AddEnabled(*duck);
}

void Sprint1Container::ShieldSpawn(CharController& cc) {
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::PlayerLanded);
    engine::GameObject* tmpl = shield.Get();
    engine::GameObject* visual = cc.CharVisualContainer.Get();
    if (!tmpl || !visual) return;
    const engine::Transform& at = visual->GetTransform();
    // The giant copy is placed at the racer's visual before SetTarget looks up the body to scale.
    // This method does not touch isShieldOn; EnableShield must be called for the flag.
    engine::GameObject* go = TakeEffect(m_GiantPool, tmpl, at.Position(), at.Rotation());
    racer_feedback::Effect([](SoundEffect& s) { s.Play_Shield(); });
    if (ShieldController* giant = go ? go->GetComponent<ShieldController>() : nullptr) {
        giant->SetTarget(cc);
        AddEnabled(*giant);
    }
}

void Sprint1Container::ActivateRoulette(int ind, float duration, bool isInstanceStart) {
    if (PowerUpView* view = PowerUpView::Instance()) {
        // With a display present, the wait below is not started, so ending the pick-up is left to
        // the display.
        view->SelectIndex(ind, duration, isInstanceStart);
        return;
    }
    // A race without the display (a bare scene): the power-up still ends, after the roulette's
    // cycle and its own time, so the next box can be taken.
    StartRoutine(FreeAfter(this, PowerUpView::DefaultRouletteSeconds + std::max(duration, 0.0f)));
}

engine::Routine Sprint1Container::FreeAfter(engine::Ref<Sprint1Container> hub, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (Sprint1Container* h = hub.Get()) {
        // Both must be restored together: with only the gate open the pick-up would still count as
        // collected, and with only the flag cleared no new box could spawn.
        h->isPowerupCollected = false;
        h->SetCanSpawnPowerup(true);
    }
}

// ---- hits -----------------------------------------------------------------------------------

void Sprint1Container::DuckHit(CharController& bot, CharController* shooter) {
    // Counted before the paths split, so the tally includes hits settled by contact resolution and
    // those settled by a bump.
    ++tally.botsHit;
    if (CharsIteractionManager* contacts = CharsIteractionManager::Instance();
        contacts && bot.charRigidController) {
        contacts->RocketBotCollided(*bot.charRigidController);
        return;
    }
    bot.BumpToRight(HitBumpForce, shooter);
}

void Sprint1Container::SparkHit(CharController& bot, CharController* shooter) {
    ++tally.botsHit;
    if (CharsIteractionManager* contacts = CharsIteractionManager::Instance();
        contacts && bot.charRigidController) {
        contacts->ElectricBotCollided(*bot.charRigidController);
        return;
    }
    // A spark has no fixed side: a draw under 0.5 bumps the bot left, any other right, where a
    // duck bumps it right each time.
    if (GetEngine().GetRandom().Value() < 0.5f)
        bot.BumpToLeft(HitBumpForce, shooter);
    else
        bot.BumpToRight(HitBumpForce, shooter);
}
