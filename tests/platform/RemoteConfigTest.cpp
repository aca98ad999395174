// Remote configuration items laid over a record's defaults: what a good file changes, and that a
// malformed file, an item that is not an object, or an item that does not fit leaves the defaults.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestSupport.hpp"
#include "engine/data/Json.hpp"
#include "platform/Platform.hpp"
#include "platform/RemoteConfig.hpp"
#include "support/EngineFixture.hpp"

namespace {

// The defaults are distinctive values, so a member that was left alone can be told from one that
// was overwritten.
struct RaceTuning {
    bool fsBeforeGame = false;
    float killHelper = 1.0f;
    int minGames = -1;
    std::string label = "default";
};

}  // namespace

// Maps each JSON name to a member. A specialisation has to be declared in a namespace that
// encloses the template, so the unnamed namespace is closed around it, and it must come before the
// first fetch of a RaceTuning.
template <>
struct engine::JsonFields<RaceTuning> {
    static constexpr auto fields =
        std::make_tuple(engine::Field("FSBeforeGame", &RaceTuning::fsBeforeGame),
                        engine::Field("KillHelper", &RaceTuning::killHelper),
                        engine::Field("FSBeforeGameMinGames", &RaceTuning::minGames),
                        engine::Field("Label", &RaceTuning::label));
};

namespace {

using platform::FetchRemoteConfig;
using testing_support::EngineTest;

class RemoteConfigTest : public EngineTest {
protected:
    // The file has to exist before the platform is made, because it is read while the platform is
    // being built. Tests can therefore check the load messages straight after this call.
    platform::Platform WithFile(const std::string& text) {
        platform_test::WriteFile(dir.File("remote.json"), text);
        platform::PlatformSettings s;
        s.gameServices.remoteConfigPath = dir.File("remote.json");
        return platform::MakeHeadlessPlatform(s);
    }
    platform_test::ScratchDir dir;
};

TEST_F(RemoteConfigTest, ServedMembersOverwriteAndTheRestKeepTheirDefaults) {
    auto p = WithFile(R"({"GeneralConfig": {"KillHelper": 2.5, "FSBeforeGame": true}, "Other": {}})");
    RaceTuning t = FetchRemoteConfig<RaceTuning>(*p.gameServices, "GeneralConfig");
    EXPECT_TRUE(t.fsBeforeGame);
    EXPECT_EQ(t.killHelper, 2.5f);
    EXPECT_EQ(t.minGames, -1);
    EXPECT_EQ(t.label, "default");
    // An item nobody serves is the record's defaults.
    RaceTuning missing = FetchRemoteConfig<RaceTuning>(*p.gameServices, "MiscImprovementsConfig");
    EXPECT_EQ(missing.killHelper, 1.0f);
    // An item that nobody serves is a normal case and must not add a warning to the log.
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Warning) + LogLines().Count(engine::LogLevel::Error), 0u);
}

TEST_F(RemoteConfigTest, MalformedFilesAreLoggedAndServeNothing) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The first text lacks its last brace, the second is empty, and the third is valid JSON whose
    // top level is an array.
    for (const Case& c : {Case{R"({"GeneralConfig": {"KillHelper": 2.5})", "is not valid JSON"},
                          Case{"", "is not valid JSON"},
                          Case{R"([{"GeneralConfig": {"KillHelper": 2.5}}])", "is not a JSON object"}}) {
        LogLines().Clear();
        auto p = WithFile(c.text);
        EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, c.logged)) << c.text;
        EXPECT_FALSE(p.gameServices->RemoteConfigItem("GeneralConfig").has_value()) << c.text;
        // The fetch still works after a failed load and hands back the plain defaults.
        EXPECT_EQ(FetchRemoteConfig<RaceTuning>(*p.gameServices, "GeneralConfig").killHelper, 1.0f) << c.text;
    }
    // Built by hand, since WithFile would create the file that has to be absent here.
    platform::PlatformSettings s;
    s.gameServices.remoteConfigPath = dir.File("absent.json");
    auto p = platform::MakeHeadlessPlatform(s);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "could not be read"));
}

TEST_F(RemoteConfigTest, BadItemsKeepTheirDefaultsAndGoodOnesStillServe) {
    auto p = WithFile(
        R"({"GeneralConfig": 5, "Good": {"KillHelper": 3}, "Typed": {"KillHelper": "fast", "Label": "x"}})");
    // Checked before any fetch: the item that is a number is reported while the file is loaded,
    // and the items next to it stay usable.
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "GeneralConfig"));
    EXPECT_EQ(FetchRemoteConfig<RaceTuning>(*p.gameServices, "GeneralConfig").killHelper, 1.0f);
    EXPECT_EQ(FetchRemoteConfig<RaceTuning>(*p.gameServices, "Good").killHelper, 3.0f);
    // A member of the wrong type is named in the log and keeps its default; its neighbours apply.
    RaceTuning typed = FetchRemoteConfig<RaceTuning>(*p.gameServices, "Typed");
    // The string does not fit a float, so killHelper stays at 1 while Label from the same item is
    // still applied.
    EXPECT_EQ(typed.killHelper, 1.0f);
    EXPECT_EQ(typed.label, "x");
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "KillHelper"));
}

TEST_F(RemoteConfigTest, AnItemThatDoesNotFitIsNeverHalfApplied) {
    auto p = WithFile(R"({"GeneralConfig": {"KillHelper": 2}})");
    // Takes the place of the standard field mapping. It receives a record to fill, and a throw
    // must discard that record as a whole, including the 9 already written.
    auto throwing = [](const nlohmann::json&, RaceTuning& r) {
        r.killHelper = 9;  // changed before the failure: must not leak out
        throw std::runtime_error("no such member");
    };
    RaceTuning t = FetchRemoteConfig<RaceTuning>(*p.gameServices, "GeneralConfig", throwing);
    EXPECT_EQ(t.killHelper, 1.0f);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "no such member"));

    // Returning false is the second way to refuse an item and must discard the changed minGames in
    // the same way as a throw.
    auto refusing = [](const nlohmann::json&, RaceTuning& r) {
        r.minGames = 7;
        return false;
    };
    EXPECT_EQ(FetchRemoteConfig<RaceTuning>(*p.gameServices, "GeneralConfig", refusing).minGames, -1);
}

TEST_F(RemoteConfigTest, FileItemsWinOverItemsGivenInCode) {
    platform_test::WriteFile(dir.File("remote.json"), R"({"GeneralConfig": {"KillHelper": 4}})");
    platform::PlatformSettings s;
    // Both sources define GeneralConfig, with KillHelper 2 here and 4 in the file. Other is
    // defined only here, which shows that the file replaces items by name and not the whole set.
    s.gameServices.remoteConfig = {{"GeneralConfig", {{"KillHelper", 2}, {"Label", "code"}}},
                                   {"Other", {{"Label", "o"}}}};
    s.gameServices.remoteConfigPath = dir.File("remote.json");
    auto p = platform::MakeHeadlessPlatform(s);
    RaceTuning t = FetchRemoteConfig<RaceTuning>(*p.gameServices, "GeneralConfig");
    EXPECT_EQ(t.killHelper, 4.0f);
    EXPECT_EQ(t.label, "default");  // the file's item replaces the whole item, not member by member
    EXPECT_EQ(FetchRemoteConfig<RaceTuning>(*p.gameServices, "Other").label, "o");
}

}  // namespace
