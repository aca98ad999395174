/*
 * Exercises the per-class manager slot and the shared event hub inside a test engine. The manager
 * tests create objects directly, in a batch, from a template or through a scene builder, then
 * compare Instance() with the component's address before and after Destroy, a scene load or a
 * frame. The event tests add handlers through the hub's static accessors, raise the event and
 * compare what the handlers recorded. Handler lists belong to the engine's lifetime, so a new
 * engine has to start with empty ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/EventBus.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "support/EngineFixture.hpp"

namespace {

class TestManager : public SingletonMB<TestManager> {
public:
    int ownAwakeWork = 0;

protected:
    void Awake() override {
        // The base call claims the slot or marks a duplicate's object for removal. It returns
        // normally in both cases, so an override cannot take reaching the next line as proof that
        // it owns the slot.
        SingletonMB::Awake();
        ++ownAwakeWork;  // runs on a duplicate too, before its object goes
    }
};

// Has no behaviour of its own: it shows that another class has its own slot, and it stands as an
// innocent neighbour on a duplicate's object.
class OtherManager : public SingletonMB<OtherManager> {};

// Records the name of its object, so the order of calls can be read from one shared list. The list
// must be set before the event is raised, because the handler uses the pointer unchecked.
class Listener : public engine::Component {
public:
    std::vector<std::string>* calls = nullptr;
    void HandleRaceStart() { calls->push_back(Name()); }
};

using ManagersTest = testing_support::EngineTest;

TEST_F(ManagersTest, LookupFindsOnlyLiveManagersAndNeverCreates) {
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_TRUE(E().FindObjectsOfType<TestManager>().empty());

    auto& obj = E().CreateObject("Managers");
    auto& m = obj.AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &m);
    EXPECT_EQ(OtherManager::Instance(), nullptr);  // slots are per class

    E().Destroy(obj);
    Frames(1);
    EXPECT_EQ(TestManager::Instance(), nullptr);
}

TEST_F(ManagersTest, DuplicateRemovesItsWholeObjectAfterItsOwnAwakeWork) {
    TestManager* first = nullptr;
    TestManager* duplicate = nullptr;
    // A Ref turns false once its component is gone, so it can be tested after the removal. The raw
    // duplicate pointer may be read just until the next frame.
    engine::Ref<OtherManager> neighbour;
    E().Scenes().RegisterBuilder("Menu", [&](engine::Engine& e, engine::Scene&) {
        first = &e.CreateObject("First").AddComponent<TestManager>();
        auto& second = e.CreateObject("Second");
        duplicate = &second.AddComponent<TestManager>();
        neighbour = &second.AddComponent<OtherManager>();
    });
    // The builder runs inside this call, so the pointers it fills are ready on the next line.
    E().Scenes().LoadScene("Menu");
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(duplicate->ownAwakeWork, 1);   // its override ran on the way out
    EXPECT_EQ(E().Find("Second"), nullptr);  // already gone for lookups
    EXPECT_EQ(first->ownAwakeWork, 1);
    Frames(1);
    EXPECT_FALSE(neighbour);  // the whole object, other components included
    EXPECT_EQ(TestManager::Instance(), first);
}

TEST_F(ManagersTest, SurvivorsOfTheFirstLoadKeepTheirSlotsWhenTheSceneComesAgain) {
    E().Scenes().RegisterBuilder("Game", [](engine::Engine& e, engine::Scene&) {
        e.CreateObject("Managers").AddComponent<TestManager>();
    });
    E().Scenes().LoadScene("Game");
    TestManager* survivor = TestManager::Instance();
    ASSERT_NE(survivor, nullptr);
    EXPECT_EQ(survivor->GetGameObject().GetScene(), &E().Scenes().DontDestroyOnLoadScene());

    // The builder makes a second manager here. The first one still holds the slot from outside the
    // scene, so the newcomer counts as the duplicate and one instance is left after the frame.
    E().Scenes().LoadScene("Game");
    Frames(1);
    EXPECT_EQ(TestManager::Instance(), survivor);
    EXPECT_EQ(E().FindObjectsOfType<TestManager>().size(), 1u);
}

TEST_F(ManagersTest, ManagerFoundBeforeItWokeIsNotKeptAcrossLoads) {
    // The batch holds back Awake until EndBatch, which leaves a gap where the component exists but
    // has not woken.
    E().BeginBatch();
    auto& obj = E().CreateObject("Early");
    auto& m = obj.AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &m);  // a lookup finds it before its Awake
    E().EndBatch();
    EXPECT_EQ(m.ownAwakeWork, 1);
    // Awake did run, yet the object stays in its own scene, unlike the survivor of a scene load in
    // the test above.
    EXPECT_NE(obj.GetScene(), &E().Scenes().DontDestroyOnLoadScene());
    EXPECT_TRUE(obj.IsAlive());
}

// A lookup that found none is remembered; every way a manager comes into being ends that.
TEST_F(ManagersTest, AManagerMadeAfterALookupFoundNoneIsFoundHoweverItCame) {
    EXPECT_EQ(TestManager::Instance(), nullptr);
    E().BeginBatch();
    auto& early = E().CreateObject("Early").AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &early) << "before its Awake, as a scene's objects find each other";
    E().EndBatch();
    E().Destroy(early.GetGameObject());
    Frames(1);
    EXPECT_EQ(TestManager::Instance(), nullptr);

    engine::GameObject& prefab = E().CreateTemplate("Prefab");
    prefab.AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), nullptr) << "a template is not a live manager";
    engine::GameObject& copy = E().Instantiate(prefab);
    EXPECT_EQ(TestManager::Instance(), copy.GetComponent<TestManager>());
    E().Destroy(copy);
    Frames(1);

    auto& hidden = E().CreateObject("Hidden");
    // Deactivated before the component is added, so that Awake waits for SetActive(true).
    hidden.SetActive(false);
    auto& asleep = hidden.AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), nullptr) << "inactive: not found";
    hidden.SetActive(true);
    EXPECT_EQ(TestManager::Instance(), &asleep) << "its Awake claims the slot";
}

TEST_F(ManagersTest, EveryEventOfTheHubExistsAndStartsEmpty) {
    int count = 0;
// The included list expands this macro once per event, so a new event is checked without a test of
// its own. The count below must then be raised by hand.
#define EVENTBUS_EVENT(name, ...) \
    ++count;                      \
    EXPECT_TRUE(EventBus::name().Empty()) << #name;
#include "foundation/base/EventBus.inc"
#undef EVENTBUS_EVENT
    EXPECT_EQ(count, 52);
    EventBus::OnRaceStart().Invoke();  // nobody listening: nothing happens
}

TEST_F(ManagersTest, HandlersRunInOrderAndDeadListenersAreSkipped) {
    std::vector<std::string> calls;
    auto& a = E().CreateObject("A").AddComponent<Listener>();
    auto& b = E().CreateObject("B").AddComponent<Listener>();
    a.calls = b.calls = &calls;
    EventBus::OnRaceStart().Add(&a, &Listener::HandleRaceStart);
    EventBus::OnRaceStart().Add(&b, &Listener::HandleRaceStart);
    EventBus::OnRaceStart().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    calls.clear();
    // No frame passes before the next raise: a destroyed listener is skipped at once, not after
    // cleanup.
    E().Destroy(a.GetGameObject());  // never removed its handler
    EventBus::OnRaceStart().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));

    calls.clear();
    EventBus::OnRaceStart().Remove(&b, &Listener::HandleRaceStart);
    EventBus::OnRaceStart().Remove(&b, &Listener::HandleRaceStart);  // not there any more: nothing
    EventBus::OnRaceStart().Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ManagersTest, RaisingWorksOverASnapshotAndCarriesOldAndNew) {
    std::vector<std::pair<int, int>> seen;
    engine::EventToken second = 0;
    // The token is captured by reference because it is assigned after this handler is added; a
    // copy would still hold 0.
    EventBus::OnRacePositionChange().Add([&](int oldPos, int newPos) {
        seen.emplace_back(oldPos, newPos);
        EventBus::OnRacePositionChange().Remove(second);  // not called later in this raise
        EventBus::OnRacePositionChange().Add([&](int, int) { seen.emplace_back(-1, -1); });  // next raise
    });
    second = EventBus::OnRacePositionChange().Add([&](int o, int n) { seen.emplace_back(o * 10, n * 10); });
    EventBus::OnRacePositionChange().Add([&](int o, int n) { seen.emplace_back(o * 100, n * 100); });
    // The first handler records {3, 2}, removes the second and adds a fourth. The second would
    // have given {30, 20} and the fourth {-1, -1}; neither runs, so {300, 200} from the third
    // comes next.
    EventBus::OnRacePositionChange().Invoke(3, 2);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 2}, {300, 200}}));
}

TEST(EventBusEngines, AFreshEngineStartsWithNoListeners) {
    {
        // This engine ends with its handler still registered, which is what the second engine must
        // not inherit.
        engine::Engine first;
        EventBus::OnDie().Add([] {});
        EXPECT_EQ(EventBus::OnDie().Count(), 1u);
    }
    engine::Engine second;
    EXPECT_TRUE(EventBus::OnDie().Empty());
}

}  // namespace
