#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "support/TrackFixture.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerLink.hpp"
#include "characters/RacerFactory.hpp"
#include "characters/RacerLayers.hpp"
#include "characters/RacerLink.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/CarriedSphere.hpp"
#include "engine/spline/SplineFollower.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/TrackQuery.hpp"
#include "race/track/TrackSpace.hpp"
#include "pickups/BoosterController.hpp"
#include "pickups/HighlightFinish.hpp"
#include "pickups/MidAirCollectableController.hpp"

using engine::Vec3;

namespace {

// On the racer's body: the triggers its sphere is in, as the physics world's events say.
struct HeldTriggers : engine::Component {
    void OnTriggerEnter(engine::Collider& other) override {
        held.insert(&other);
        ++entered[&other];
    }
    void OnTriggerExit(engine::Collider& other) override { held.erase(&other); }
    std::set<const engine::Collider*> held;
    std::map<const engine::Collider*, int> entered;
};

// Right after every physics step (and its callbacks), while the tube carries the racer: the
// riding pickups' triggers it holds are the ones its sphere overlaps, measured here from the
// poses alone (clearly in or clearly out).
struct PickupTriggerCheck : engine::EngineSystem {
    explicit PickupTriggerCheck(engine::Engine&) {}
    int Order() const override { return -50; }
    void FixedStep(float) override {
        const auto sphere = testing_support::CarriedRacerSphere(racer);
        if (!sphere) return;
        ++carriedSteps;
        const auto& held = racer->charRigidContainer->GetComponent<HeldTriggers>()->held;
        for (const auto& pickup : pickups) {
            if (!pickup) continue;
            for (const engine::BoxCollider* box : pickup->GetComponentsInChildren<engine::BoxCollider>()) {
                if (!box->IsTrigger()) continue;
                placed += box->GetGameObject().Layer() == racer_layers::Pickup;
                const float gap = testing_support::GapToBox(*box, *sphere);
                if (std::fabs(gap) < 0.01f) continue;
                if ((held.count(box) > 0) != (gap < 0)) ++wrong;
                if (gap < 0) ++touches;
            }
        }
    }
    CharController* racer = nullptr;
    std::vector<engine::Ref<engine::GameObject>> pickups;
    int carriedSteps = 0, touches = 0, wrong = 0, placed = 0;
};

}  // namespace

class TrackPickupsTest : public TrackObjectsTest {
protected:
    void SetUp() override {
        TrackObjectsTest::SetUp();
        Build(3, 2000, true);
        racers = characters::BuildRacerTemplates(E());
        player = &characters::SpawnRacer(E(), racers, CharController::CharType::Player, "Player");
        player->InitCharacter(CharController::CharType::Player);
        E().CreateObject("PlayerController").AddComponent<PlayerController>().characterController = player;
        player->pathFollower->InitFollower(0);
        ASSERT_TRUE(player->pathFollower->SetFollowOffsetDistance(300));
        player->pathFollower->FollowerDistancePassed = 300;  // as a riding player's follower counts
        link().GameStarted = [this] { return started; };
        E().Step();
    }
    // A pickup placed from its template, as the generator's timers do.
    template <class T>
    T& Spawn(const engine::GameObject& original) {
        engine::GameObject& go = E().Instantiate(original, &gen().GetTransform());
        go.SetActive(true);
        return *go.GetComponent<T>();
    }
    // How far the visible part sits from the track's centre line at the rider's distance.
    float OffCentre(const RidingPickup& rider, const engine::Transform& surface) {
        TrackPoint p;
        EXPECT_TRUE(gen().Track().Locate(rider.splinePos(), p));
        return engine::Vector3f::Distance(surface.Position(), p.position);
    }
    // An item box riding at `distance`, as the power-up hub lists them.
    void AddBox(float distance) {
        engine::GameObject& box = E().CreateObject("ItemBox");
        engine::GameObject& f = E().CreateObject("Follower", &box.GetTransform());
        f.AddComponent<engine::SplineFollower>();
        auto& follower = f.AddComponent<PathFollower>();
        follower.InitFollower(0);
        follower.SetFollowOffsetDistance(distance);
        follower.FollowerDistancePassed = distance;
        link().allPowerups.emplace_back(&box);
    }

    characters::RacerTemplates racers;
    CharController* player = nullptr;
    bool started = true;
};

TEST_F(TrackPickupsTest, APadRidesAheadOfThePlayerOnTheTubeWallAndGoesAtTheEnd) {
    auto& pad = Spawn<BoosterController>(*objects.boosterPad);
    link().InitBooster(pad.GetGameObject());
    EXPECT_NEAR(pad.splinePos(), 300 + pad.SpawnDistanceFromPlayer, 0.5f);
    EXPECT_LE(std::fabs(pad.boosterAngle), pad.BoosterMaxAngle);
    Frames(30);
    // On the wall (one tube radius from the centre line), leaning with it, and moving on slower
    // than the player rides.
    EXPECT_NEAR(OffCentre(pad, *pad.BoosterVisual), content::kTubeRadius, 0.15f);
    const float before = pad.splinePos();
    Seconds(1);
    const float travelled = pad.splinePos() - before;
    EXPECT_NEAR(travelled, player->Speed().FollowSpeed() - pad.BoosterSpeedLessFromPlayer, 1.0f);
    EXPECT_GT(glm::length(pad.BoosterVisual->Position()), 10.0f);  // not at the origin
    // The trigger the racers take sits two levels below the pad.
    auto triggers = pad.GetGameObject().GetComponentsInChildren<engine::BoxCollider>();
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_TRUE(triggers[0]->GetGameObject().CompareTag("booster"));
    EXPECT_EQ(&triggers[0]->GetTransform().Parent()->Parent()->GetGameObject(), &pad.GetGameObject());
    // Ridden to the end of the track, it removes itself.
    engine::Ref<BoosterController> ref(&pad);
    pad.pathFollower->SetSpeed(400);
    Seconds(8);
    EXPECT_TRUE(ref.IsEmpty());
}

// The player rides with no input into a pad and a gem riding ahead of it at the bottom of the
// tube; both are found along the track while the tube carries it, enter and leave as its sphere
// does, and do what they are for (the pad boosts, the gem is taken).
TEST_F(TrackPickupsTest, ACarriedPlayerMeetsThePadAndTheGemAsItsSphereDoes) {
    auto& pad = Spawn<BoosterController>(*objects.boosterPad);
    pad.BoosterMaxAngle = 0;
    link().InitBooster(pad.GetGameObject());
    auto& gem = Spawn<RaceGemController>(*objects.raceGem);
    gem.PowerupMaxAngle = 0;
    link().InitGem(gem.GetGameObject());
    int boosts = 0;
    E().GetSystem<RacerLink>().BoosterPadBoost = [&](engine::GameObject&) { ++boosts; };
    player->charRigidContainer->AddComponent<HeldTriggers>();
    auto& check = E().GetSystem<PickupTriggerCheck>();
    check.racer = player;
    check.pickups = {&pad.GetGameObject(), &gem.GetGameObject()};
    player->RaceStarted();
    for (int frame = 0; frame < 60 * 40 && !(gem.IsCollected() && boosts > 0); ++frame) {
        E().Step();
        // Steered back to the bottom on the tube, as an owner does: the pickups ride there.
        if (player->characterStatus() == CharacterStatus::OnTube) player->ControlCharacter(0, 0, false, 0);
    }
    Seconds(1);  // and out of them again
    EXPECT_GT(boosts, 0);
    EXPECT_TRUE(gem.IsCollected());
    EXPECT_EQ(check.wrong, 0) << "of " << check.touches << " touches in " << check.carriedSteps << " carried steps";
    EXPECT_GT(check.touches, 0);
    EXPECT_GT(check.placed, 0);  // on the pickup layer: TrackSpace found them, not the physics world
}

TEST_F(TrackPickupsTest, TheBoosterTimerTakesPadsFromTheRacesPoolAndAPadTakenAgainRidesAsANewOne) {
    link().BoostersEnabled = true;
    gen().BoosterSpawnTimerSeconds = {6, 6};
    gen().OnRaceStart(3);  // the race flow's call once the race is ready: the pool is made now
    const std::size_t made = E().FindObjectsOfType<BoosterController>(true).size();
    ASSERT_GT(made, 1u);
    EXPECT_TRUE(E().FindObjectsOfType<BoosterController>().empty()) << "copies wait inactive";

    Seconds(6.2f);
    auto out = E().FindObjectsOfType<BoosterController>();
    ASSERT_EQ(out.size(), 1u);
    BoosterController& pad = *out[0];
    engine::Ref<BoosterController> firstLife(&pad);
    EXPECT_NEAR(pad.splinePos(), 300 + pad.SpawnDistanceFromPlayer, 3.0f);
    EXPECT_NEAR(OffCentre(pad, *pad.BoosterVisual), content::kTubeRadius, 0.15f);
    pad.Boost();
    EXPECT_TRUE(pad.animator->IsInState("Boost"));

    // Ridden off the end of the track it goes back: its old handle reads empty as a destroyed
    // pad's would, and the timer's next pad is that same copy, riding from the start again.
    pad.pathFollower->SetSpeed(400);
    Seconds(5);
    EXPECT_TRUE(firstLife.IsEmpty());
    EXPECT_FALSE(pad.GetGameObject().ActiveSelf());
    Seconds(1.2f);
    out = E().FindObjectsOfType<BoosterController>();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], &pad) << "the pool's copy is taken again";
    EXPECT_TRUE(pad.GetGameObject().ActiveInHierarchy());
    EXPECT_NEAR(pad.splinePos(), 300 + pad.SpawnDistanceFromPlayer, 3.0f) << "placed ahead of the player, not where it left";
    EXPECT_NEAR(OffCentre(pad, *pad.BoosterVisual), content::kTubeRadius, 0.15f);
    EXPECT_LE(std::fabs(pad.boosterAngle), pad.BoosterMaxAngle);
    EXPECT_TRUE(pad.animator->IsInState("Idle")) << "its animation starts over";
    Frames(30);
    EXPECT_GT(pad.splinePos(), 300) << "and it rides on";
    EXPECT_EQ(E().FindObjectsOfType<BoosterController>(true).size(), made) << "no copy was made mid-race";
}

TEST_F(TrackPickupsTest, APadOffTheWallKeepsItsVisualWhereItLastWas) {
    auto& pad = Spawn<BoosterController>(*objects.boosterPad);
    link().InitBooster(pad.GetGameObject());
    Frames(5);
    const Vec3 last = pad.BoosterVisual->Position();
    // A control point lifted far from any wall: its ray finds nothing within 5 m.
    pad.SplineFollowerGO->SetPosition(pad.SplineFollowerGO->Position() + Vec3{0, 40, 0});
    pad.FollowStep();
    EXPECT_EQ(pad.BoosterVisual->Position(), last);
    EXPECT_NE(pad.ControlGO->Position(), last);
}

TEST_F(TrackPickupsTest, OnlyTheGemStartsBeyondItemBoxesAhead) {
    AddBox(330);
    AddBox(420);  // the newest box, 120 m ahead of the player
    auto& pad = Spawn<BoosterController>(*objects.boosterPad);
    link().InitBooster(pad.GetGameObject());
    EXPECT_NEAR(pad.splinePos(), 360, 0.5f);
    auto& gem = Spawn<RaceGemController>(*objects.raceGem);
    link().InitGem(gem.GetGameObject());
    EXPECT_NEAR(gem.splinePos(), 420 + gem.SpawnDistanceFromEachother, 0.5f);
    EXPECT_EQ(gems().CurrentGem.Get(), &gem);
    // Boxes no farther ahead than the gem's own distance leave it where it would be.
    link().allPowerups.clear();
    AddBox(320);
    EXPECT_NEAR(gem.StartDistance(300), 300 + gem.SpawnDistanceFromPlayer, 1e-3f);
}

TEST_F(TrackPickupsTest, TheGemIsPaidOnceAndStaysUntilTheRaceIsOver) {
    auto& wallet = E().CreateObject("Wallet").AddComponent<CurrencyManager>();
    const int gemsBefore = wallet.GetBalance(CurrencyType::Gems);
    auto& gem = Spawn<RaceGemController>(*objects.raceGem);
    link().InitGem(gem.GetGameObject());
    engine::Ref<RaceGemController> ref(&gem);
    // The racer's gem contact pays through the racer link.
    E().GetSystem<RacerLink>().AddGems(1);
    EXPECT_EQ(wallet.GetBalance(CurrencyType::Gems), gemsBefore + 1);
    Frames(2);
    EXPECT_TRUE(gem.IsCollected());
    EXPECT_FALSE(gem.visualObject->ActiveSelf());
    EXPECT_TRUE(gem.collectFX->ActiveSelf());
    EXPECT_FALSE(ref.IsEmpty());
    gen().IsGemSpawned = true;
    EventBus::OnGameCompleted().Invoke();
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_TRUE(gems().CurrentGem.IsEmpty());
    EXPECT_FALSE(gen().IsGemSpawned);
    // Removing with no gem changes nothing, the generator's flag included.
    gen().IsGemSpawned = true;
    gems().DestroyCurrentGem();
    EXPECT_TRUE(gen().IsGemSpawned);
}

TEST_F(TrackPickupsTest, AGemTakenAgainFromTheRacesPoolAfterARevivePaysAndShowsAsANewOne) {
    auto& wallet = E().CreateObject("Wallet").AddComponent<CurrencyManager>();
    const int gemsBefore = wallet.GetBalance(CurrencyType::Gems);
    link().gemSpawnTimeMinMax = {1, 1};
    gen().OnRaceStart(3);  // the race flow's call once the race is ready: the pool is made now
    const std::size_t made = E().FindObjectsOfType<RaceGemController>(true).size();
    ASSERT_EQ(made, 1u);
    started = true;
    RaceGemController* first = nullptr;
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        EventBus::OnRaceStart().Invoke();  // the set-off, then the revive's restart of the timer
        Seconds(1.2f);
        RaceGemController* gem = gems().CurrentGem.Get();
        ASSERT_NE(gem, nullptr);
        if (!first) first = gem;
        EXPECT_EQ(gem, first) << "the pool's copy is taken again";
        // A new gem: shown with its trigger, the collect effect hidden in its place, riding
        // ahead of the player rather than where the last one was taken.
        EXPECT_FALSE(gem->IsCollected());
        EXPECT_TRUE(gem->visualObject->ActiveInHierarchy());
        EXPECT_TRUE(gem->visualObject->GetComponent<engine::BoxCollider>()->IsActiveAndEnabled());
        EXPECT_FALSE(gem->collectFX->ActiveSelf());
        EXPECT_EQ(gem->collectFX->GetTransform().Parent(), gem->PowerupContainer.Get());
        EXPECT_NEAR(gem->splinePos(), 300 + gem->SpawnDistanceFromPlayer, 3.0f);
        engine::Ref<RaceGemController> thisLife(gem);
        E().GetSystem<RacerLink>().AddGems(1);  // the racer's gem contact
        EXPECT_EQ(wallet.GetBalance(CurrencyType::Gems), gemsBefore + life + 1);
        EXPECT_FALSE(gem->visualObject->ActiveSelf());
        EXPECT_TRUE(gem->collectFX->ActiveSelf());
        Frames(2);
        // The death removes it: back in the pool, its handle empty as a destroyed gem's.
        link().DestroyCurrentGem();
        EXPECT_TRUE(thisLife.IsEmpty());
        EXPECT_FALSE(gem->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(E().FindObjectsOfType<RaceGemController>(true).size(), made) << "no copy was made mid-race";
}

TEST_F(TrackPickupsTest, NoGemOfALeftRaceAppearsLater) {
    link().gemSpawnTimeMinMax = {1, 1};
    auto gemsLive = [&] { return E().FindObjectsOfType<RaceGemController>().size(); };
    // The player dies before the timer fires: the gem waits for the revive, then appears.
    EventBus::OnRaceStart().Invoke();
    started = false;
    Seconds(2);
    EXPECT_EQ(gemsLive(), 0u);
    started = true;
    Frames(2);
    EXPECT_EQ(gemsLive(), 1u);
    // A death removes it; the race is left before a revive; the next race is built.
    link().DestroyCurrentGem();
    EventBus::OnRaceStart().Invoke();  // the revive's restart of the timer
    started = false;
    Build(3, 2000, true);
    Seconds(3);
    EXPECT_EQ(gemsLive(), 0u);
    EXPECT_FALSE(gen().IsGemSpawned);
    // A race that completes while its timer is pending gets no gem either.
    started = true;
    EventBus::OnRaceStart().Invoke();
    EventBus::OnGameCompleted().Invoke();
    Seconds(3);
    EXPECT_EQ(gemsLive(), 0u);
    // And the next race start gets exactly one.
    EventBus::OnRaceStart().Invoke();
    EventBus::OnRaceStart().Invoke();
    Seconds(2);
    EXPECT_EQ(gemsLive(), 1u);
}

TEST_F(TrackPickupsTest, TheGliderPickupIsTakenOnceOntoThePlayersBody) {
    engine::GameObject& go =
        E().Instantiate(*objects.midAirGlider, Vec3{5, 3, 40}, engine::Quaternions::Identity);
    go.SetActive(true);
    auto& pickup = *go.GetComponent<MidAirCollectableController>();
    int taken = 0;
    EventBus::OnDefaultGliderTaken().Add([&] { ++taken; });
    engine::Transform& body = player->charRigidContainer->GetTransform();
    PlayerLink::Of(E()).CollectMidAir(go, body);
    PlayerLink::Of(E()).CollectMidAir(go, body);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(go.GetTransform().Position(), body.Position());
    EXPECT_FALSE(pickup.visualContainer->ActiveSelf());
    EXPECT_TRUE(pickup.CollectEffects->ActiveSelf());
    engine::Ref<engine::GameObject> ref(&go);
    Seconds(2.5f);
    EXPECT_FALSE(ref.IsEmpty());
    Seconds(1);
    EXPECT_TRUE(ref.IsEmpty());
}

TEST(HighlightFinishGlow, FollowsThePlanDistanceInsideItsRange) {
    struct Case {
        float d;
        engine::Vec2 range;
        float glow;
    };
    for (const Case c : {Case{0, {10, 60}, 0}, Case{10, {10, 60}, 0}, Case{35, {10, 60}, 0.4f},
                         Case{60, {10, 60}, 0.8f}, Case{200, {10, 60}, 0.8f}, Case{29, {30, 30}, 0},
                         Case{30, {30, 30}, 0.8f}, Case{5, {60, 10}, 0}, Case{40, {60, 10}, 0.8f}}) {
        SCOPED_TRACE(c.d);
        EXPECT_NEAR(HighlightFinish::GlowAt(c.d, c.range), c.glow, 1e-6f);
    }
}

TEST_F(TrackPickupsTest, TheFinishHighlightExistsOnlyWithItsSwitch) {
    // Without the remote switch the placed finish piece's highlight has removed itself.
    E().Step();
    EXPECT_TRUE(E().FindObjectsOfType<HighlightFinish>().empty());
    EXPECT_EQ(gen().FinishTube()->GetGameObject().GetComponentsInChildren<HighlightFinish>(true).size(), 0u);
}
