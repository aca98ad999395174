// The application service: the URL opener's scheme rule and headless behaviour, the system
// language from the setting or LANG, and the vibrator's API-level rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/DesktopApplication.hpp"
#include "platform/DesktopVibrator.hpp"
#include "support/EngineFixture.hpp"

namespace {

using platform::SystemLanguage;
using platform::Vibration;

// Checks the desktop application service and the vibrator through the records they keep of what
// they were asked to do. The fixture shares its settings object with the service under test, so a
// field changed after construction takes effect on a later call. The application is made with
// hooks or with null in their place. The vibrator's record is compared as a list of kind, timings,
// amplitudes and repeat index.
class ApplicationTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<platform::PlatformSettings> settings = std::make_shared<platform::PlatformSettings>();
};

TEST_F(ApplicationTest, OpensOnlyWebAddressesAndHeadlessRunsOnlyNoteThem) {
    platform::DesktopApplication app(settings, nullptr);
    // Looking at the scheme alone would not be enough: the list also has web addresses with no
    // host, with a space, and with a newline followed by text shaped like a command-line option.
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "intent://scan/#Intent;end",
                             "ftp://host/x",
                             "mailto:someone@example.com",
                             "/usr/bin/true",
                             "",
                             "https://",
                             "http://host/a b",
                             "https://host/\n--help",
                             "xdg-open://host"};
    for (const char* url : refused) {
        // Cleared for each address, so that the warning for an earlier one cannot satisfy the
        // check.
        LogLines().Clear();
        EXPECT_FALSE(app.OpenUrl(url)) << url;
        EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "Refused to open")) << url;
    }
    EXPECT_TRUE(app.OpenUrl("https://chat.example.com/invite/abc"));
    // The scheme matches in any case, and the address is recorded as it was given, not in lower
    // case.
    EXPECT_TRUE(app.OpenUrl("HTTP://example.com"));
    EXPECT_EQ(app.OpenedUrls(),
              (std::vector<std::string>{"https://chat.example.com/invite/abc", "HTTP://example.com"}));
}

TEST_F(ApplicationTest, QuitAndFrameRateReachTheHooks) {
    auto hooks = std::make_shared<platform::PlatformHooks>();
    int quits = 0, fps = 0;
    // The hooks write to locals by reference, so those locals are declared before the application
    // that calls them.
    hooks->quit = [&] { ++quits; };
    hooks->targetFrameRateChanged = [&](int f) { fps = f; };
    platform::DesktopApplication app(settings, hooks);
    app.SetTargetFrameRate(60);
    EXPECT_EQ(fps, 60);
    EXPECT_EQ(app.TargetFrameRate(), 60);
    EXPECT_FALSE(app.QuitRequested());
    // Quitting sets a flag and calls the hook once. It does not end the process itself, so the
    // checks after it still run.
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(quits, 1);
}

TEST_F(ApplicationTest, SystemLanguageComesFromTheSettingElseLang) {
    struct Case {
        const char* text;
        std::optional<SystemLanguage> language;
    };
    // Names match in any case, and an encoding or a modifier such as .UTF-8 or @euro is ignored.
    // The region decides only between the Chinese variants here. Unknown and an empty result
    // differ: sv_SE has the form of a locale but no language in this table, while Klingonese
    // cannot be read at all.
    for (const Case& c :
         {Case{"French", SystemLanguage::French},
          Case{"chinese traditional", SystemLanguage::ChineseTraditional},
          Case{"fr_FR.UTF-8", SystemLanguage::French}, Case{"pt_BR", SystemLanguage::Portuguese},
          Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
          Case{"zh_TW", SystemLanguage::ChineseTraditional}, Case{"zh", SystemLanguage::Chinese},
          Case{"iw_IL", SystemLanguage::Hebrew}, Case{"C.UTF-8", SystemLanguage::English},
          Case{"POSIX", SystemLanguage::English}, Case{"sv_SE.UTF-8", SystemLanguage::Unknown},
          Case{"de_DE@euro", SystemLanguage::German}, Case{"Klingonese", std::nullopt},
          Case{"", std::nullopt}}) {
        EXPECT_EQ(platform::ParseSystemLanguage(c.text), c.language) << c.text;
    }

    const char* old = std::getenv("LANG");
    // Copied at once, because a later setenv may invalidate the pointer from getenv. After that
    // the pointer serves only to tell whether the variable was set.
    std::string saved = old ? old : "";
    setenv("LANG", "ja_JP.UTF-8", 1);
    platform::DesktopApplication app(settings, nullptr);
    EXPECT_EQ(app.GetSystemLanguage(), SystemLanguage::Japanese);
    // The same application object is asked again, so the language is worked out on each call. A
    // setting that cannot be read is logged and LANG decides, which gives Japanese again.
    settings->application.language = "Korean";
    EXPECT_EQ(app.GetSystemLanguage(), SystemLanguage::Korean);
    settings->application.language = "Klingonese";
    EXPECT_EQ(app.GetSystemLanguage(), SystemLanguage::Japanese);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "Klingonese"));
    // The environment belongs to the whole process. A variable that was absent is removed, since
    // an empty LANG is not the same as none.
    if (old)
        setenv("LANG", saved.c_str(), 1);
    else
        unsetenv("LANG");
}

TEST_F(ApplicationTest, VibratorPlaysAmplitudesOnlyFromApiLevel26) {
    const platform::Timings success = {0, 20, 20, 80};
    // One amplitude for each time, with zeros at the even places, which are the pauses.
    const platform::Amplitudes strengths = {0, 40, 0, 255};
    for (int api : {25, 26}) {
        settings->application.apiLevel = api;
        platform::DesktopVibrator v(settings);
        v.VibrateOneShot(20, 40);
        v.VibrateWaveform(success, strengths, -1);
        v.VibratePattern({0, 40}, 0);
        v.Cancel();
        // Below level 26 the amplitudes are dropped: the one-shot keeps only its 20 ms, and the
        // waveform turns into a pattern with the same timings. Patterns and cancels are recorded
        // alike at both levels.
        std::vector<Vibration> expected;
        if (api < 26)
            expected = {{Vibration::Kind::OneShot, {20}, {}, -1},
                        {Vibration::Kind::Pattern, success, {}, -1},
                        {Vibration::Kind::Pattern, {0, 40}, {}, 0},
                        {Vibration::Kind::Cancel, {}, {}, -1}};
        else
            expected = {{Vibration::Kind::OneShot, {20}, {40}, -1},
                        {Vibration::Kind::Waveform, success, strengths, -1},
                        {Vibration::Kind::Pattern, {0, 40}, {}, 0},
                        {Vibration::Kind::Cancel, {}, {}, -1}};
        EXPECT_EQ(v.Played(), expected) << "API level " << api;
    }
}

TEST_F(ApplicationTest, VibratorRefusesMalformedPatternsAndLimitsAmplitudes) {
    platform::DesktopVibrator v(settings);
    // Index 2 is one past the end of a pattern with two entries.
    v.VibratePattern({0, 20}, 2);                 // repeat outside the pattern
    v.VibratePattern({}, -1);                     // nothing to play
    v.VibrateWaveform({0, -5}, {0, 10}, -1);      // negative time
    v.VibrateWaveform({0, 20, 20}, {0, 40}, -1);  // amplitudes do not match
    v.Vibrate(0);
    EXPECT_TRUE(v.Played().empty());
    // Five requests were refused but only four errors are logged, so one of them is dropped
    // without an error.
    EXPECT_EQ(LogLines().Count(engine::LogLevel::Error), 4u);

    // Amplitudes out of range are limited to 0 to 255 and still played: 999 and 300 become 255,
    // and -4 becomes 0. That they are recorded at all shows the default API level is 26 or higher.
    v.VibrateOneShot(30, 999);
    v.VibrateWaveform({0, 30}, {-4, 300}, -1);
    std::vector<Vibration> expected = {{Vibration::Kind::OneShot, {30}, {255}, -1},
                                       {Vibration::Kind::Waveform, {0, 30}, {0, 255}, -1}};
    EXPECT_EQ(v.Played(), expected);

    // Read at the time of the call: the same vibrator now records nothing more.
    settings->vibrator.hasVibrator = false;
    v.VibrateDefault();
    EXPECT_EQ(v.Played().size(), 2u);
}

TEST_F(ApplicationTest, VibratorKeepsOnlyTheLatestVibrations) {
    // A long run of races buzzes thousands of times; the record must not grow with it.
    platform::DesktopVibrator v(settings);
    const auto kept = static_cast<std::int64_t>(platform::DesktopVibrator::kKept);
    // The duration doubles as a serial number. Ten more than fit are played, so 1 to 10 drop out
    // and the oldest one left is 11.
    for (std::int64_t ms = 1; ms <= kept + 10; ++ms) v.Vibrate(ms);
    const std::vector<Vibration> played = v.Played();
    ASSERT_EQ(played.size(), platform::DesktopVibrator::kKept);
    EXPECT_EQ(played.front().timings, platform::Timings{11});
    EXPECT_EQ(played.back().timings, platform::Timings{kept + 10});
}

}  // namespace
