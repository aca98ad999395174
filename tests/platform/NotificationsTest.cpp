// Local notifications on the desktop: the schedule file under the data folder, replacement by id,
// cancel all, the permission answer, and a damaged file.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.hpp"
#include "platform/DesktopNotifications.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace std::chrono;
using platform::LocalNotification;
using platform::NotificationChannel;

// Points the settings at a scratch data folder, so that each test starts without a schedule file
// and several notification objects in one test can share the same one.
class NotificationsTest : public testing_support::EngineTest {
protected:
    // The data folder must be set before a test constructs DesktopNotifications, because the
    // object works out its schedule file from the settings.
    void SetUp() override {
        EngineTest::SetUp();
        settings->dataDir = dir.File("data");
    }
    std::string File() const { return dir.File("data/notifications.json"); }
    platform_test::ScratchDir dir;
    std::shared_ptr<platform::PlatformSettings> settings = std::make_shared<platform::PlatformSettings>();
    const NotificationChannel channel{"channel_id", "Default Channel", "Generic notifications", 4};
    // This is 2023-11-14T22:13:20Z. A fixed time keeps the expected text in the file independent
    // of when the test runs.
    const system_clock::time_point at = system_clock::time_point(seconds(1'700'000'000));
};

TEST_F(NotificationsTest, TheScheduleIsKeptInTheDataFolderAndReadBack) {
    {
        // The inner scope destroys this object before the file is examined, so what is read back
        // later can only come from disk.
        platform::DesktopNotifications n(settings);
        EXPECT_EQ(n.SchedulePath(), File());
        n.RegisterChannel(channel);
        n.Schedule(
            LocalNotification{200, "channel_id", "Free Gems available!", "Claim them", "small_icon", at});
        n.Schedule(LocalNotification{201, "channel_id", "Second", "b", "small_icon", at + minutes(10080)});
        // Reuses id 200, so it replaces the first entry instead of adding a third. Its delay of
        // 4320 minutes is three days, which gives the 17 November time expected below.
        n.Schedule(LocalNotification{200, "channel_id", "Replaced", "a", "small_icon", at + minutes(4320)});
    }
    auto json = nlohmann::json::parse(platform_test::ReadFile(File()));
    ASSERT_EQ(json["scheduled"].size(), 2u);
    EXPECT_EQ(json["scheduled"][0]["id"], 200);
    EXPECT_EQ(json["scheduled"][0]["title"], "Replaced");
    EXPECT_EQ(json["scheduled"][0]["fireTimeUnix"], 1'700'000'000 + 4320 * 60);
    EXPECT_EQ(json["scheduled"][0]["fireTime"], "2023-11-17T22:13:20Z");
    EXPECT_EQ(json["channels"][0]["importance"], 4);

    // A second object on the same settings stands for a restart of the game and must find both the
    // notifications and the channel.
    platform::DesktopNotifications again(settings);
    auto scheduled = again.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[1].id, 201);
    EXPECT_EQ(scheduled[1].fireTime, at + minutes(10080));
    EXPECT_EQ(scheduled[1].smallIcon, "small_icon");
    EXPECT_EQ(again.Channels().size(), 1u);

    again.CancelAll();
    EXPECT_TRUE(again.Scheduled().empty());
    // The file is read while the object is still alive, so CancelAll has to save at once and not
    // on destruction.
    EXPECT_TRUE(nlohmann::json::parse(platform_test::ReadFile(File()))["scheduled"].empty());
}

TEST_F(NotificationsTest, ANotificationOnAnUnknownChannelIsDropped) {
    platform::DesktopNotifications n(settings);
    // No channel has been registered in this test, so the notification is refused with an error
    // and never enters the schedule.
    n.Schedule(LocalNotification{200, "nowhere", "t", "x", "small_icon", at});
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "not registered"));
}

TEST_F(NotificationsTest, PermissionIsAnsweredOnALaterFrameAndRemembered) {
    settings->notifications.permissionGranted = false;
    {
        platform::DesktopNotifications n(settings);
        EXPECT_EQ(n.Permission(), platform::NotificationPermission::NotAsked);
        std::vector<bool> answers;
        n.RequestPermission([&](bool granted) { answers.push_back(granted); });
        EXPECT_TRUE(answers.empty());
        // The answer comes from Tick, not from inside RequestPermission. The second tick would
        // expose an answer that is delivered twice.
        n.Tick();
        n.Tick();
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_EQ(n.Permission(), platform::NotificationPermission::Denied);
    }
    // Without a stored answer a new object would report NotAsked, as the first one did before its
    // request.
    platform::DesktopNotifications again(settings);
    EXPECT_EQ(again.Permission(), platform::NotificationPermission::Denied);
}

TEST_F(NotificationsTest, ADamagedFileIsKeptAsideAndStartsAnEmptySchedule) {
    std::filesystem::create_directories(dir.File("data"));
    // The id is pasted in as raw JSON text, so a caller can pass a quoted string to produce an
    // entry of the wrong type.
    auto entry = [](const std::string& id, const std::string& fireTime) {
        return R"({"id": )" + id +
               R"(, "channel": "c", "title": "t", "text": "x", "smallIcon": "i", "fireTimeUnix": )" +
               fireTime + "}";
    };
    // Damaged entries are dropped and the good one kept: a wrong type, and times the clock cannot hold.
    platform_test::WriteFile(File(), R"({"scheduled": [)" + entry("\"two hundred\"", "5") + "," +
                                         entry("7", "5") + "," + entry("8", "9223372036854775807") + "," +
                                         entry("9", "-9223372036854775807") + "]}");
    {
        platform::DesktopNotifications n(settings);
        // Of the four entries only id 7 survives. The two extreme times are the ends of the 64-bit
        // range in seconds and would overflow when converted to a clock with finer ticks.
        ASSERT_EQ(n.Scheduled().size(), 1u);
        EXPECT_EQ(n.Scheduled()[0].id, 7);
        EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "damaged notification"));
    }
    // An array and an object left open make the whole file unreadable, unlike the single bad
    // entries above, which are dropped one by one.
    const std::string broken = "{\"scheduled\": [";
    platform_test::WriteFile(File(), broken);
    platform::DesktopNotifications n(settings);
    EXPECT_TRUE(n.Scheduled().empty());
    // Registering a channel saves the schedule, which must produce a valid file in place of the
    // damaged one.
    n.RegisterChannel(channel);
    EXPECT_NO_THROW(nlohmann::json::parse(platform_test::ReadFile(File())));
    // Exactly one copy is expected, holding the damaged bytes unchanged. A file with only some bad
    // entries must therefore not have been set aside earlier in this test.
    int kept = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir.File("data")))
        if (f.path().filename().string().starts_with("notifications.json.corrupt-")) {
            ++kept;
            EXPECT_EQ(platform_test::ReadFile(f.path().string()), broken);
        }
    EXPECT_EQ(kept, 1);
}

}  // namespace
