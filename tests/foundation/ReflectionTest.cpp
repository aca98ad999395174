// By-name access: static and instance members read, written and called by name through the
// registry, values converted from text, the dot-path walker, components found on scene objects,
// and the log lines that only appear while logging is on.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "foundation/base/Reflection.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace Nimbari::Reflection;

struct Tuning {
    float speed = 1.5f;
    std::string name = "tube";
};

// The defaults are picked so that results can be told apart: with three lives, doubleLives reads 6
// and Add(1, 2) gives 1 + 2 + 3 = 6.
struct Racer {
    int lives = 3;
    std::vector<int> laps{1, 2};
    Tuning tuning;
    // Adding lives makes the result depend on the instance, so a by-name call that reached the
    // wrong object would show. With b left at its registered default of 10, Add(1) gives 1 + 10 +
    // 3 = 14.
    int Add(int a, int b) const { return a + b + lives; }
};

// Both globals outlive a single test, so SetUp puts them back to these values before each one.
int g_Level = 4;
std::string g_Mode = "classic";

class Boost : public engine::Component {
public:
    float power = 2.0f;
    // Changes the component and returns its argument, so a test can check the call's effect and
    // its result separately: from power 3, Charge(2) leaves 6 and returns 2.
    int Charge(int times) {
        power *= static_cast<float>(times);
        return times;
    }
};

class ReflectionTest : public testing_support::EngineTest {
protected:
    // Registers each class under a full name and a library name, binding every member name to a
    // pointer or a lambda. A name that is not bound here cannot be reached by the tests.
    void SetUp() override {
        EngineTest::SetUp();
        ReflectionRegistry& r = *Reflection::Registry();
        r.Register<Tuning>("Pelmar.Race.Tuning", "Race")
            .Field("speed", &Tuning::speed)
            .Field("name", &Tuning::name);
        r.Register<Racer>("Pelmar.Race.Racer", "Race")
            .Field("lives", &Racer::lives)
            .Field("laps", &Racer::laps)
            .Field("tuning", &Racer::tuning)
            .Property<int>("doubleLives", [](Racer& x) { return x.lives * 2; })
            .Method("Add", {{"a", {Kind::Int}, std::nullopt}, {"b", {Kind::Int}, Value(10)}}, {Kind::Int},
                    [](Racer& x, const std::vector<Value>& a) {
                        // The arguments are dereferenced with no check, so the registry has to
                        // convert them to the declared kinds and fill in the default for b before
                        // it calls this.
                        return Value(x.Add(*a[0].As<int>(), *a[1].As<int>()));
                    })
            .StaticField("Level", &g_Level)
            .StaticProperty<std::string>(
                "Mode", [] { return g_Mode; }, [](std::string m) { g_Mode = std::move(m); })
            .StaticMethod("Twice", {{"x", {Kind::Float}, std::nullopt}}, {Kind::Float},
                          [](const std::vector<Value>& a) { return Value(*a[0].As<float>() * 2); });
        r.Register<Boost>("Pelmar.Powerups.Boost", "Powerups")
            .Component()
            .Field("power", &Boost::power)
            .Method("Charge", {{"times", {Kind::Int}, Value(1)}}, {Kind::Int},
                    [](Boost& b, const std::vector<Value>& a) { return Value(b.Charge(*a[0].As<int>())); });
        // Tests write these through the registry, and a value left by one would change what the
        // next one reads.
        g_Level = 4;
        g_Mode = "classic";
    }
    // The value refers to the caller's racer: writes made through it show up in that racer, which
    // must therefore outlive it.
    ObjectValue Object(Racer& racer) { return Reflection::Registry()->Object(racer); }
};

TEST_F(ReflectionTest, StaticMembersByClassOrLibraryName) {
    EXPECT_EQ(*Reflection::GetStaticClassMember("Pelmar.Race.Racer", "Level").As<int>(), 4);
    EXPECT_TRUE(Reflection::SetStaticClassMember("Pelmar.Race.Racer", "Level", "7"));  // text converted
    EXPECT_EQ(g_Level, 7);
    // The same write with the library named as well; here the setter lambda is what stores the
    // text in g_Mode.
    EXPECT_TRUE(Reflection::SetLibraryStaticClassMember("Race", "Pelmar.Race.Racer", "Mode", "sprint"));
    EXPECT_EQ(g_Mode, "sprint");
    // The text becomes the float 1.25 before the call. Both 1.25 and 2.5 are exact in binary, so
    // plain equality is enough.
    EXPECT_EQ(
        *Reflection::CallLibraryStaticClassMethod("Race", "Pelmar.Race.Racer", "Twice", {"1.25"}).As<float>(),
        2.5f);
    EXPECT_EQ(Reflection::FullTypeName("Pelmar.Race.Racer", "Race"),
              "Pelmar.Race.Racer, Race, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    // What is not there, or does not convert, answers none or false and changes nothing.
    EXPECT_TRUE(Reflection::GetStaticClassMember("Nope", "Level").IsNone());
    // The class and the method exist, but the class is registered under Race, so asking for it
    // through another library finds nothing.
    EXPECT_TRUE(
        Reflection::CallLibraryStaticClassMethod("Other", "Pelmar.Race.Racer", "Twice", {1.0f}).IsNone());
    // A refused conversion must leave the 7 written above in place, which the check on g_Level
    // below confirms.
    EXPECT_FALSE(Reflection::SetStaticClassMember("Pelmar.Race.Racer", "Level", "seven"));
    EXPECT_FALSE(Reflection::SetStaticClassMember("Pelmar.Race.Racer", "lives", 1));  // not static
    EXPECT_EQ(g_Level, 7);
    // An empty member name gives a null pointer even though the class itself is found.
    EXPECT_EQ(Reflection::GetMemberInfo(Reflection::Registry()->Find("Pelmar.Race.Racer"), ""), nullptr);
}

TEST_F(ReflectionTest, InstanceMembersAndArraysFromText) {
    Racer racer;
    // The text is split at commas, the blank before 5 does no harm, and the new list replaces the
    // old one rather than being added to it.
    EXPECT_TRUE(Reflection::SetInstanceMember(Object(racer), "laps", "4, 5,6"));
    EXPECT_EQ(racer.laps, (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(Reflection::SetInstanceMember(Object(racer), "lives", 2.5));  // halves round to even
    EXPECT_EQ(racer.lives, 2);
    // One element that does not convert refuses the whole list, so the three laps written above
    // remain.
    EXPECT_FALSE(Reflection::SetInstanceMember(Object(racer), "laps", "4,x"));
    // The property was registered with a getter and no setter, so there is nothing to write
    // through.
    EXPECT_FALSE(Reflection::SetInstanceMember(Object(racer), "doubleLives", 1));  // read-only
    EXPECT_FALSE(Reflection::SetInstanceMember(ObjectValue{}, "lives", 1));
    EXPECT_EQ(racer.laps.size(), 3u);
}

TEST_F(ReflectionTest, PathsWalkMembersAndCalls) {
    Racer racer;
    struct Case {
        const char* path;
        std::string text;
    };
    // A path is trimmed at its ends, then taken one step at a time from the racer. A step that
    // cannot be taken leaves the value reached so far, and an object's text is its class name. So
    // tuning.missing ends at the Tuning object, a broken call ends at the racer, and lives.more
    // stays at the number 3.
    const Case cases[] = {
        {" tuning.name ", "tube"},
        {"tuning.speed", "1.5"},
        {"doubleLives", "6"},
        {"Add(1, 2)", "6"},
        {"Add(1)", "14"},                          // b takes its default
        {"Add(, 1 ,,2)", "6"},                     // empty pieces are dropped
        {"tuning.missing", "Pelmar.Race.Tuning"},  // unknown members leave the object as it is
        {"Add(1", "Pelmar.Race.Racer"},            // no closing parenthesis: nothing changes
        {"Add(x)", "Pelmar.Race.Racer"},           // an argument that does not convert
        {"lives.more", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reflection::GetValueFromPath(Object(racer), c.path).ToText(), c.text) << c.path;
    // With no object to start from there is no value to fall back on, so the answer is none.
    EXPECT_TRUE(Reflection::GetValueFromPath(ObjectValue{}, "lives").IsNone());
}

TEST_F(ReflectionTest, ComponentsAreFoundOnTheObjectOrItsChildren) {
    // The component is put on the child while every lookup below names the parent, so a search
    // that stopped at the parent would fail.
    auto& parent = E().CreateObject("Player");
    parent.SetTag("Player");
    auto& child = E().CreateObject("Floatie", &parent.GetTransform());
    auto& boost = child.AddComponent<Boost>();

    // The class is given by its short name here and by its full registered name in the next read;
    // both lead to the same component.
    EXPECT_TRUE(Reflection::SetComponentMemberWithName("Player", "Boost", "power", "3"));
    EXPECT_FLOAT_EQ(boost.power, 3.0f);
    EXPECT_EQ(Reflection::GetComponentMemberWithTag("Player", "Pelmar.Powerups.Boost", "power").ToText(),
              "3");
    // The leading none is dropped, so the text 2 becomes times: power goes from 3 to 6 and the
    // call returns 2.
    EXPECT_EQ(*Reflection::CallComponentMethod(&parent, "Boost", "Charge", {Value(), "2"}).As<int>(), 2);
    EXPECT_FLOAT_EQ(boost.power, 6.0f);
    // With no arguments, times takes its registered default of 1, so the call returns 1 and power
    // stays at 6.
    EXPECT_EQ(*Reflection::CallComponentMethodWithName("Player", "Boost", "Charge").As<int>(), 1);

    EXPECT_FALSE(Reflection::SetComponentMemberWithName("Nobody", "Boost", "power", 1));
    EXPECT_FALSE(
        Reflection::SetComponentMemberWithTag("Player", "Pelmar.Race.Racer", "lives", 1));  // no component
    // Neither text converts to the one int parameter, so no call is made and the result is none.
    EXPECT_TRUE(Reflection::CallComponentMethodWithTag("Player", "Boost", "Charge", {"a", "b"}).IsNone());
}

TEST_F(ReflectionTest, AccessesAreLoggedOnlyWhileLoggingIsOn) {
    Racer racer;
    // This write and the dump after it do their work with logging off and must leave the log
    // empty.
    Reflection::SetStaticClassMember("Pelmar.Race.Racer", "Level", 5);
    Reflection::LogObject(Object(racer));
    EXPECT_TRUE(LogLines().Lines().empty());

    Reflection::SetLogEnabled(true);
    // Level already holds 5 from the write above; the access is logged even though the value does
    // not change.
    Reflection::SetStaticClassMember("Pelmar.Race.Racer", "Level", 5);
    EXPECT_TRUE(
        LogLines().Contains(engine::LogLevel::Info,
                            "[Reflection.SetStaticClassMember] classType: Pelmar.Race.Racer, memberName: "
                            "Level, memberValue: 5"));
    // A failed access is logged as a warning, where a successful one is logged as information.
    Reflection::SetStaticClassMember("Pelmar.Race.Racer", "Nope", 5);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning,
                                    "[Reflection.SetStaticClassMember] failed, classType"));
    // The dump covers static members as well as the racer's own. A list is joined with commas and
    // no blanks, and Level shows the 5 written before.
    Reflection::LogObject(Object(racer));
    EXPECT_TRUE(LogLines().Contains("lives:3"));
    EXPECT_TRUE(LogLines().Contains("laps:1,2"));
    EXPECT_TRUE(LogLines().Contains("Level:5"));
}

}  // namespace
