// Reminder notifications: the launch steps (channel, click report, cancel), scheduling from the
// configuration, the permission request and its saved answer, the settings switch, and what the
// desktop layer says of notifications that came due while the game was closed.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeServices.hpp"
#include "engine/data/Preferences.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/LocalNotificationManager.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "platform/DesktopNotifications.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace std::chrono;
using foundation_test::FakeServices;
using Pelmar::Features::FeatureManager;
using Pelmar::Features::LocalNotification::LocalNotificationManager;

// The saved answer to the permission request: 1 is granted, -1 is refused, and a missing entry
// reads as 0, not asked yet.
constexpr std::string_view kKey = LocalNotificationManager::NOTIFICATION_AUTHORIZATION_KEY;

// Prepares a player with the feature on and two titles with bodies. Tests adjust config, the saved
// answer or the platform settings first and then call Launch(), because the configuration is
// handed over there.
class LocalNotificationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().SetSystem(std::make_unique<engine::Preferences>());
        services = foundation_test::Install<FakeServices>(E(), &platform::Platform::gameServices);
        E().CreateObject("Preload").AddComponent<FeatureManager>();
        // The callback gives the player's level, which is the race number plus one; the
        // first-appearance limit is compared with it.
        FeatureManager::Initialize([] { return DataManager::GetRaceSettings().RaceNum + 1; });
        config.IsEnabled = true;
        // The delays are left at the configuration's defaults, which the first test expects to be
        // 4320 and 10080 minutes.
        config.Titles = {"Free Gems available!", "Come back!"};
        config.Bodies = {"Claim them", "We miss you"};
    }
    platform::INotifications& Notifications() { return *platform::PlatformSystem::Of(E()).notifications; }
    platform::PlatformSettings& Settings() { return *platform::PlatformSystem::Of(E()).settings; }
    // A launch: the configuration as served, then the manager's scene.
    LocalNotificationManager& Launch() {
        // The configuration goes in before the component exists, so that the manager's launch
        // steps find it.
        FeatureManager::Configuration()->LocalNotification.Initialize(config);
        auto& obj = E().CreateObject("LocalNotificationManager");
        return obj.AddComponent<LocalNotificationManager>();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : services->customEvents) names.push_back(e.name);
        return names;
    }
    void SetRaceNum(int raceNum) {
        // Read, change and write back, so that the other race settings keep their values.
        RaceSettings r = DataManager::GetRaceSettings();
        r.RaceNum = raceNum;
        DataManager::SetRaceSettings(r);
    }
    FakeServices* services = nullptr;
    LocalNotificationConfig config;
};

TEST_F(LocalNotificationTest, AGrantedPlayerGetsOneNotificationPerTitleOnEveryLaunch) {
    // Stands for a grant given on an earlier launch, which is why no request event may appear.
    foundation::PrefsStore().SetInt(kKey, 1);
    // The manager reads the clock somewhere between this moment and the checks, so each fire time
    // is bracketed by both clock readings plus the delay: 4320 minutes are 3 days and 10080 are 7.
    auto before = system_clock::now();
    Launch();
    Frames(1);
    auto scheduled = Notifications().Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    // Ids count up from 200 by position in the title list: 200 + 0, then 200 + 1.
    EXPECT_EQ(scheduled[0].id, 200);
    EXPECT_EQ(scheduled[1].id, 201);
    EXPECT_EQ(scheduled[0].channel, "channel_id");
    EXPECT_EQ(scheduled[0].smallIcon, "small_icon");
    EXPECT_EQ(scheduled[1].title, "Come back!");
    EXPECT_EQ(scheduled[1].text, "We miss you");
    EXPECT_GE(scheduled[0].fireTime, before + minutes(4320));
    EXPECT_LE(scheduled[0].fireTime, system_clock::now() + minutes(4320));
    EXPECT_GE(scheduled[1].fireTime, before + minutes(10080));
    EXPECT_LE(scheduled[1].fireTime, system_clock::now() + minutes(10080));
    EXPECT_TRUE(services->customEvents.empty());  // no new request

    auto channels = Notifications().Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "channel_id");
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, 4);
}

TEST_F(LocalNotificationTest, WithTheFeatureOffALaunchStillRegistersReportsAndCancels) {
    config.IsEnabled = false;
    Notifications().RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 4});
    // Left over from an earlier launch and not due for an hour, so only a cancel can empty the
    // list.
    Notifications().Schedule({200, "channel_id", "old", "old", "small_icon", system_clock::now() + hours(1)});
    // The id of the tapped notification is appended to the event name, giving
    // local_notification_click201.
    Settings().notifications.openedFromNotification = 201;
    Launch();
    // An answer takes one frame to come back, so three frames are enough for an unwanted request
    // to show itself.
    Frames(3);
    EXPECT_TRUE(Notifications().Scheduled().empty());
    // Registering the same channel id again must replace the entry, not add a second one.
    EXPECT_EQ(Notifications().Channels().size(), 1u);
    ASSERT_EQ(EventNames(), std::vector<std::string>{"local_notification_click201"});
    const auto& click = services->customEvents[0];
    EXPECT_FALSE(click.properties || click.type || click.providers);  // a bare event
    EXPECT_EQ(foundation::PrefsStore().GetInt(kKey, 0), 0);           // never asked
}

TEST_F(LocalNotificationTest, AFirstAskIsAnsweredAFrameLaterAndThenSchedules) {
    Launch();
    Frames(1);
    // After the first frame the request is out but unanswered, so nothing may be scheduled yet.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"local_notification_permission_request"});
    EXPECT_TRUE(Notifications().Scheduled().empty());
    Frames(1);
    EXPECT_EQ(Notifications().Scheduled().size(), 2u);
    EXPECT_EQ(EventNames().back(), "local_notification_permission_accepted");
    EXPECT_TRUE(LocalNotificationManager::HasNotificationAuthorization());
}

TEST_F(LocalNotificationTest, ARefusalIsSavedAndNeverAskedAgain) {
    // Sets the answer the desktop layer will give when asked.
    Settings().notifications.permissionGranted = false;
    auto& first = Launch();
    Frames(3);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"local_notification_permission_request",
                                                      "local_notification_permission_denied"}));
    EXPECT_EQ(foundation::PrefsStore().GetInt(kKey, 0), -1);
    EXPECT_FALSE(LocalNotificationManager::CanAskForNotificationAuthorization());

    // The next launch, and the card-pack screen's later ask, do nothing.
    E().Destroy(first.GetGameObject());
    // Lets the destruction take effect before the next launch adds its own manager.
    Frames(1);
    services->customEvents.clear();
    // An ask would now be accepted and leave events behind, so the silence below comes from the
    // saved -1 alone.
    Settings().notifications.permissionGranted = true;
    auto& second = Launch();
    Frames(3);
    second.TryRequestAuthorization();
    Frames(3);
    EXPECT_TRUE(services->customEvents.empty());
    EXPECT_TRUE(Notifications().Scheduled().empty());
}

TEST_F(LocalNotificationTest, BelowTheFirstAppearanceLevelNothingIsAskedUntilItIsReached) {
    config.FirstTimeAppearance = 3;
    // Race number 1 means level 1 + 1 = 2, below the limit of 3, so both the launch and the
    // explicit ask must stay quiet.
    SetRaceNum(1);  // level 2
    auto& manager = Launch();
    Frames(2);
    manager.TryRequestAuthorization();
    Frames(2);
    EXPECT_TRUE(services->customEvents.empty());
    SetRaceNum(2);  // level 3: the card-pack screen's ask now goes through
    // The same manager asks again without a new launch, so the level has to be read at the time of
    // the ask.
    manager.TryRequestAuthorization();
    Frames(2);
    EXPECT_EQ(EventNames().back(), "local_notification_permission_accepted");
    EXPECT_EQ(Notifications().Scheduled().size(), 2u);
}

TEST_F(LocalNotificationTest, ServedListsShorterThanTheTitlesScheduleWhatAllThreeHave) {
    foundation::PrefsStore().SetInt(kKey, 1);
    config.Titles = {"a", "b", "c"};
    config.Bodies = {"1", "2"};
    // Index 0 has a title, a body and a delay of 60 and is scheduled. Index 1 has a delay of -5
    // and is skipped with a warning under the id it would have had, 200 + 1 = 201. Index 2 has a
    // delay but no body.
    config.DelaysInMinutes = {60, -5, 30};
    Launch();
    Frames(1);
    auto scheduled = Notifications().Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);  // the second has a negative delay, the third no body
    EXPECT_EQ(scheduled[0].id, 200);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "3 titles but 2 bodies and 3 delays"));
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "Notification 201 has a delay of -5 minutes"));
}

TEST_F(LocalNotificationTest, ThePlayersSwitchCancelsAndReschedules) {
    foundation::PrefsStore().SetInt(kKey, 1);
    // Permission is granted but the player's own switch is off; scheduling needs both.
    DataManager::SetNotification(false);
    Launch();
    Frames(1);
    EXPECT_TRUE(Notifications().Scheduled().empty());

    LocalNotificationManager::SetNotificationsActive(true);
    EXPECT_TRUE(DataManager::IsNotificationActive());
    // No frame is run in between: the switch saves the choice and schedules or cancels before it
    // returns.
    EXPECT_EQ(Notifications().Scheduled().size(), 2u);
    LocalNotificationManager::SetNotificationsActive(false);
    EXPECT_FALSE(DataManager::IsNotificationActive());
    EXPECT_TRUE(Notifications().Scheduled().empty());
}

using DesktopNotificationsTest = testing_support::EngineTest;

TEST_F(DesktopNotificationsTest, ADueNotificationIsLoggedAsDeliveredAtStart) {
    // The process id keeps test runs that overlap from sharing a folder.
    auto dir = std::filesystem::temp_directory_path() / ("floatrace_delivered_" + std::to_string(::getpid()));
    auto settings = std::make_shared<platform::PlatformSettings>();
    settings->dataDir = dir.string();
    {
        // Lives only inside this block. The second object below gets the same settings, and so the
        // same data folder, and learns of these notifications from what was stored there.
        platform::DesktopNotifications n(settings);
        n.RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 4});
        // Already an hour overdue, as if it had come due while the game was closed.
        n.Schedule(
            {200, "channel_id", "Free Gems available!", "x", "small_icon", system_clock::now() - hours(1)});
        n.Schedule({201, "channel_id", "Later", "x", "small_icon", system_clock::now() + hours(1)});
    }
    // Constructing the layer is enough to have the overdue notification logged.
    platform::DesktopNotifications again(settings);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Info,
                                    "Notification 200 \"Free Gems available!\" was delivered"));
    // Still an hour away, so it may not be mentioned.
    EXPECT_FALSE(LogLines().Contains("Notification 201"));
    std::filesystem::remove_all(dir);
}

}  // namespace
