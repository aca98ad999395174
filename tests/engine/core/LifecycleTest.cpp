// The order of the component callbacks and of the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

std::vector<std::string>* g_Journal = nullptr;

struct Probe : Component {
    std::string id = "p";
    void Note(const char* what) { g_Journal->push_back(id + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

class Lifecycle : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Journal = &journal;
    }
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, AddOnActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject& go = E().CreateObject("a");
    go.AddComponent<Probe>();
    EXPECT_EQ(journal, (Lines{"p:Awake", "p:OnEnable"}));
    journal.clear();
    // 1/60 s frames with a 0.02 s fixed step: the first frame has no fixed step.
    E().Step();
    EXPECT_EQ(journal, (Lines{"p:Start", "p:Update", "p:LateUpdate"}));
    journal.clear();
    E().Step();
    EXPECT_EQ(journal, (Lines{"p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenActivatedAndDisabledComponentStartsWhenEnabled) {
    GameObject& go = E().CreateObject("a");
    go.SetActive(false);
    Probe& p = go.AddComponent<Probe>();
    p.SetEnabled(false);
    EXPECT_TRUE(journal.empty());
    go.SetActive(true);
    EXPECT_EQ(journal, (Lines{"p:Awake"})) << "Awake runs even for a disabled component";
    journal.clear();
    E().Step();
    EXPECT_TRUE(journal.empty());
    p.SetEnabled(true);
    EXPECT_EQ(journal, (Lines{"p:OnEnable"}));
    E().Step();
    EXPECT_EQ(journal, (Lines{"p:OnEnable", "p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenSynchronously) {
    GameObject& parent = E().CreateObject("parent");
    GameObject& child = E().CreateObject("child", &parent.GetTransform());
    parent.AddComponent<Probe>().id = "P";
    child.AddComponent<Probe>().id = "C";
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (Lines{"P:OnDisable", "C:OnDisable"}));
    journal.clear();
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(journal, (Lines{"P:OnEnable"})) << "the child's own flag keeps it off";
}

TEST_F(Lifecycle, SceneObjectsAllWakeBeforeAnyStart) {
    E().Scenes().RegisterBuilder("Level", [](Engine& e, Scene&) {
        e.CreateObject("one").AddComponent<Probe>().id = "1";
        e.CreateObject("two").AddComponent<Probe>().id = "2";
    });
    E().Scenes().LoadScene("Level", LoadSceneMode::Additive);
    // The batch defers Awake until the builder is done, so both ids are already set.
    EXPECT_EQ(journal, (Lines{"1:Awake", "1:OnEnable", "2:Awake", "2:OnEnable"}));
    E().Step();
    EXPECT_EQ(journal[4], "1:Start");
    EXPECT_EQ(journal[5], "2:Start");
}

TEST_F(Lifecycle, DestroyRunsDisableThenDestroyAtFrameEndAndQuitNotifiesEveryone) {
    GameObject& a = E().CreateObject("a");
    a.AddComponent<Probe>().id = "A";
    GameObject& b = E().CreateObject("b");
    b.AddComponent<Probe>().id = "B";
    E().Step();
    journal.clear();
    E().Destroy(a);
    EXPECT_TRUE(journal.empty());
    E().Step();
    EXPECT_EQ(journal, (Lines{"B:FixedUpdate", "B:Update", "B:LateUpdate", "A:OnDisable", "A:OnDestroy"}));
    journal.clear();
    E().Quit();
    EXPECT_EQ(journal, (Lines{"B:Quit", "B:OnDisable", "B:OnDestroy"}));
}

TEST_F(Lifecycle, TimeScaleStopsFixedStepsAndScaledTime) {
    E().GetTime().SetTimeScale(0);
    GameObject& go = E().CreateObject("a");
    go.AddComponent<Probe>();
    Frames(10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(E().GetTime().GameTime(), 0.0f);
    EXPECT_NEAR(E().GetTime().UnscaledTime(), 10.0f / 60.0f, 1e-5f);
    E().GetTime().SetTimeScale(1);
    journal.clear();
    Seconds(1.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:FixedUpdate"), 50);
}

// Slow motion as the game does it: time scale and fixed step shrunk together. The fixed steps
// per second follow scaled time, and each one reads as the (already shrunk) fixed step.
TEST_F(Lifecycle, FixedStepDeltaIsTheFixedStepUnscaled) {
    struct Reader : Component {
        std::vector<float> deltas;
        void FixedUpdate() override { deltas.push_back(GetEngine().GetTime().DeltaTime()); }
    };
    Reader& r = E().CreateObject("r").AddComponent<Reader>();
    E().GetTime().SetTimeScale(0.5f);
    E().GetTime().SetFixedDeltaTime(0.01f);
    Seconds(1.0f);
    EXPECT_NEAR(static_cast<double>(r.deltas.size()), 50.0, 1.0);  // 0.5 s of game time in 0.01 s steps
    for (float d : r.deltas) EXPECT_FLOAT_EQ(d, 0.01f);
    EXPECT_NEAR(E().GetTime().DeltaTime(), 0.5f / 60.0f, 1e-6f) << "outside the step, frame time is scaled";
}

// Ten hours of 60 Hz frames: the clocks must not drift, and a 1 s wait still takes 60 frames.
TEST_F(Lifecycle, ClocksStayExactOverHoursOfFrames) {
    constexpr long kFrames = 10L * 3600 * 60;
    Frames(kFrames);
    EXPECT_NEAR(E().GetTime().GameTime(), 36000.0f, 0.01f);
    EXPECT_NEAR(E().GetTime().UnscaledTime(), 36000.0f, 0.01f);
    struct Waiter : Component {
        long frames = -1;
        Routine Wait() {
            const long start = GetEngine().GetTime().FrameCount();
            co_await WaitForSeconds{1.0f};
            frames = GetEngine().GetTime().FrameCount() - start;
        }
    };
    Waiter& w = E().CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Wait());
    Frames(90);
    EXPECT_GE(w.frames, 60);
    EXPECT_LE(w.frames, 61);
}

TEST_F(Lifecycle, AsyncLoadHoldsActivationAtNinetyPercent) {
    int built = 0;
    E().Scenes().RegisterBuilder("Game", [&](Engine&, Scene&) { ++built; });
    auto op = E().Scenes().LoadSceneAsync("Game");
    op->SetAllowSceneActivation(false);
    Frames(20);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(built, 0);
    op->SetAllowSceneActivation(true);
    E().Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(built, 1);
    EXPECT_NE(E().Scenes().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(E().Scenes().LoadSceneAsync("Missing"), nullptr);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "Missing"));
}

TEST_F(Lifecycle, UnloadDestroysSceneObjectsButNotSurvivors) {
    Ref<GameObject> plain, survivor;
    E().Scenes().RegisterBuilder("UI", [&](Engine& e, Scene&) {
        plain = &e.CreateObject("plain");
        GameObject& s = e.CreateObject("survivor");
        e.DontDestroyOnLoad(s);
        survivor = &s;
    });
    E().Scenes().LoadScene("UI", LoadSceneMode::Additive);
    EXPECT_EQ(plain->GetScene()->Name(), "UI");
    E().Scenes().UnloadSceneAsync("UI");
    E().Step();
    EXPECT_FALSE(plain);
    EXPECT_TRUE(survivor);
    EXPECT_EQ(survivor->GetScene()->Name(), "DontDestroyOnLoad");
}

}  // namespace

namespace {

// Notes its id on Update and runs a one-off action from inside it.
struct Stepper : Component {
    std::string id;
    std::function<void()> during;
    void Update() override {
        g_Journal->push_back(id);
        if (during) {
            auto act = std::move(during);
            during = nullptr;
            act();
        }
    }
};

}  // namespace

TEST_F(Lifecycle, UpdatesRunInCreationOrderWhateverOrderTheyWereEnabledIn) {
    std::vector<Stepper*> s;
    std::vector<GameObject*> objects;
    for (const char* id : {"a", "b", "c", "d"}) {
        GameObject& go = E().CreateObject(id);
        Stepper& st = go.AddComponent<Stepper>();
        st.id = id;
        s.push_back(&st);
        objects.push_back(&go);
    }
    E().Step();
    s[1]->SetEnabled(false);
    s[2]->SetEnabled(false);
    objects[0]->SetActive(false);
    s[2]->SetEnabled(true);
    objects[0]->SetActive(true);
    s[1]->SetEnabled(true);
    Stepper& e = E().CreateObject("e").AddComponent<Stepper>();
    e.id = "e";
    journal.clear();
    E().Step();
    EXPECT_EQ(journal, (Lines{"a", "b", "c", "d", "e"}));
}

// Components that joined since the last pass are found again when they leave, also after
// leaving and joining once more (their old place stays as a gap of the same order).
TEST_F(Lifecycle, ADestroyedComponentIsNotUpdatedAfterItLeftAndJoinedAgainBeforeThePass) {
    E().Step();
    std::vector<Stepper*> s;
    for (const char* id : {"a", "b", "c"}) {
        Stepper& st = E().CreateObject(id).AddComponent<Stepper>();
        st.id = id;
        s.push_back(&st);
    }
    s[1]->SetEnabled(false);
    s[1]->SetEnabled(true);
    s[0]->GetGameObject().SetActive(false);
    s[0]->GetGameObject().SetActive(true);
    E().Destroy(s[1]->GetGameObject());
    E().Destroy(*s[0]);
    journal.clear();
    E().Step();
    EXPECT_EQ(journal, (Lines{"c"}));
}

TEST_F(Lifecycle, ChangesDuringAnUpdatePassReachItAsTheyWouldAWalkOfEveryone) {
    auto make = [&](const char* id) -> Stepper& {
        Stepper& st = E().CreateObject(id).AddComponent<Stepper>();
        st.id = id;
        return st;
    };
    Stepper& early = make("early");  // enabled during the pass, after its turn
    Stepper& a = make("a");
    Stepper& b = make("b");  // disabled during the pass, before its turn
    Stepper& c = make("c");  // enabled during the pass, before its turn (started earlier)
    Stepper& d = make("d");  // destroyed during the pass, before its turn
    Stepper& f = make("f");  // deactivated and activated again during the pass
    E().Step();
    early.SetEnabled(false);
    c.SetEnabled(false);
    a.during = [&] {
        early.SetEnabled(true);
        b.SetEnabled(false);
        c.SetEnabled(true);
        E().Destroy(d.GetGameObject());
        f.GetGameObject().SetActive(false);
        f.GetGameObject().SetActive(true);
        make("late");  // created during the pass: its Start comes first
    };
    journal.clear();
    E().Step();
    EXPECT_EQ(journal, (Lines{"a", "c", "f"}));
    journal.clear();
    E().Step();
    EXPECT_EQ(journal, (Lines{"early", "a", "c", "f", "late"}));
}
