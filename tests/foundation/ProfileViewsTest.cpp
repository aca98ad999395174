// The profile widgets: a racer's profile view, the player's own view and the picture picker with
// the gallery and the oval cropper behind it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/base/Base64.hpp"
#include "foundation/profiles/CountryCodeProvider.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "foundation/profiles/PlayerProfilePicker.hpp"
#include "foundation/profiles/PlayerProfileView.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/profiles/ProfileView.hpp"
#include "platform/PlatformSystem.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Assets::PlayerProfiles::CountryCodeProvider;
using Assets::PlayerProfiles::Data::CountryData;
using Assets::PlayerProfiles::Source::PlayerProfile;
using Assets::PlayerProfiles::Source::PlayerProfileGenerator;

// Sets up what the widgets reach for while running: a platform with a canned country reply, the
// profile generator and the country provider. Both prefs keys are cleared around a test, because
// the saved picture and the used flag decide what a picker shows at its start.
class ProfileViewsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ClearKeys();
        platform::PlatformSettings s;
        s.http.countryLookupUrl = "https://lookup.test/";
        // The reply is in lower case on purpose; the player's view is later expected to hold "FR".
        s.http.canned[s.http.countryLookupUrl] =
            platform::HttpResponse{true, 200, R"({"countryCode":"fr"})", ""};
        platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(s));
        generator = &E().CreateObject("PlayerProfileGenerator").AddComponent<PlayerProfileGenerator>();
        E().CreateObject("CountryCodeProvider").AddComponent<CountryCodeProvider>();
    }
    void TearDown() override {
        ClearKeys();
        // Stays empty in tests that write no picture, so there is nothing to remove then.
        if (!pngPath.empty()) std::filesystem::remove(pngPath);
        EngineTest::TearDown();
    }
    static void ClearKeys() {
        foundation::PrefsStore().DeleteKey(PlayerProfileGenerator::playerProfilePicturePath);
        foundation::PrefsStore().DeleteKey(PlayerProfilePicker::PictureProfileUsed);
    }
    // Returns the installed platform's own settings by reference, so a test can change what the
    // gallery or the cropper will do after SetUp, even between two picks.
    platform::GallerySettings& Gallery() { return platform::PlatformSystem::Of(E()).settings->gallery; }
    engine::Image& NewImage(const char* name) { return E().CreateObject(name).AddComponent<engine::Image>(); }
    bool Logged(std::string_view fragment) {
        for (const auto& l : LogLines().Lines())
            if (l.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    // A landscape picture on disk for the gallery to pick.
    std::string WritePicture() {
        // The test's name in the path keeps different tests off each other's file. Calls within
        // one test reuse the same path, so removing one file at the end is enough.
        pngPath = (std::filesystem::temp_directory_path() /
                   ("profile_pick_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                      .string();
        // One flat colour, so the crop can later be checked by a single pixel, and 300 by 200, so
        // it has to be fitted into a square.
        EXPECT_TRUE(platform::WritePngFile(pngPath, platform::Image(300, 200, {20, 200, 40, 255})));
        return pngPath;
    }
    PlayerProfileGenerator* generator = nullptr;
    std::string pngPath;
};

TEST_F(ProfileViewsTest, AProfileViewShowsWhatItHasAndTheDefaultFlagForNoCountry) {
    auto& view = E().CreateObject("View").AddComponent<ProfileView>();
    view.profileImage = &NewImage("Picture");
    view.flagImage = &NewImage("Flag");
    view.nameText = &E().CreateObject("Name").AddComponent<engine::Text>();
    PlayerProfile french("Ann", CountryData{"France", "FR", "flag_FR", true}, "pic_3");
    view.SetProfile(&french);
    EXPECT_EQ(view.nameText->GetText(), "Ann");
    EXPECT_EQ(view.profileImage->SpriteName(), "pic_3");
    EXPECT_EQ(view.flagImage->SpriteName(), "flag_FR");

    PlayerProfile stateless("Bo", std::nullopt, "pic_4");
    view.SetProfile(&stateless);
    // The view showed the French flag just before, so this also proves that a profile without a
    // country replaces the old flag instead of leaving it.
    EXPECT_EQ(view.flagImage->SpriteName(), generator->DataStorage().DefaultFlag);
    view.SetProfile(nullptr);
    EXPECT_EQ(view.nameText->GetText(), "Bo") << "no profile leaves the widget as it was";

    // A face-only view takes a profile without its missing parts.
    auto& face = E().CreateObject("Face").AddComponent<ProfileView>();
    face.profileImage = &NewImage("FacePicture");
    // The profile has a name and a flag, but the view has nowhere to put them; unset parts must be
    // skipped, not followed.
    face.SetProfile(&french);
    EXPECT_EQ(face.profileImage->SpriteName(), "pic_3");
}

TEST_F(ProfileViewsTest, ThePlayersViewFollowsTheCountryTheNicknameAndANewPicture) {
    DataManager::SetNickName("Skipper");
    engine::GameObject& obj = E().CreateObject("PlayerView");
    // The two components share the work: the flag and the name are shown by the ProfileView on the
    // same object, the picture by the player's view through its own field.
    auto& shown = obj.AddComponent<ProfileView>();
    shown.flagImage = &NewImage("Flag");
    shown.nameText = &E().CreateObject("Name").AddComponent<engine::Text>();
    auto& view = obj.AddComponent<PlayerProfileView>();
    view._picture = &NewImage("Picture");
    // The profile must be ready when this call returns, since the checks below read it before a
    // frame has run.
    view.Initialize();  // as a screen does before the view's first frame
    ASSERT_NE(view._profile, nullptr);
    // The same profile as the generator's, not a copy, so a change made through one is seen
    // through the other.
    EXPECT_EQ(view._profile, generator->playerProfile);
    EXPECT_EQ(view._profile->Name, "Skipper");
    EXPECT_EQ(view._picture->SpriteName(), generator->GetAnonymPicture());
    EXPECT_EQ(shown.flagImage->SpriteName(), "flag_US") << "shown as \"US\" until the lookup answers";
    // Leaves time for the country reply, which replaces the provisional "US" in the profile and on
    // the flag.
    Frames(3);
    ASSERT_TRUE(view._profile->Country.has_value());
    EXPECT_EQ(view._profile->Country->Code, "FR") << "the lookup's code in any case";
    EXPECT_EQ(shown.flagImage->SpriteName(), "flag_FR");
    // Has no picture, no ProfileView and no call to Initialize, so its first frame has to do the
    // work with those parts missing.
    auto& own = E().CreateObject("OwnView").AddComponent<PlayerProfileView>();
    Frames(1);
    EXPECT_NE(own._profile, nullptr) << "a view left alone makes its profile on its first frame";

    int updates = 0;
    view._profile->Updated.Add([&](PlayerProfile&) { ++updates; });
    DataManager::SetNickName("Captain");
    // Setting the nickname alone is not what is tested: the start button event makes the view copy
    // the new name into the profile.
    EventBus::OnStartButton().Invoke();
    EXPECT_EQ(view._profile->Name, "Captain");
    EXPECT_EQ(generator->playerProfile->Name, "Captain");
    // Whoever listens to Updated is not told of this change and has to read the name again to see
    // it.
    EXPECT_EQ(updates, 0) << "the nickname is copied without an update";

    generator->OnPictureChanged.Invoke("PlayerProfilePicture");
    EXPECT_EQ(view._picture->SpriteName(), "PlayerProfilePicture");

    // A view destroyed while its lookup is on the way ignores the answer and hears nothing more.
    view.Initialize();
    // Taken before the object goes, as the view's field cannot be read afterwards.
    auto asked = view._profile;
    E().Destroy(obj);
    Frames(4);
    // Initialize started another lookup, and its reply falls within the four frames. The country
    // may be absent or still "US", but not "FR".
    EXPECT_FALSE(asked->Country.has_value() && asked->Country->Code == "FR");
    // Both events are raised with the view gone; a handler that still reached it would touch a
    // dead component.
    EventBus::OnStartButton().Invoke();
    generator->OnPictureChanged.Invoke("other");
}

TEST_F(ProfileViewsTest, PickingAPictureCropsItToAnOvalSavesItAndTellsTheViews) {
    Gallery().pickedImagePath = WritePicture();
    engine::GameObject& button = E().CreateObject("PictureButton");
    auto& picker = button.AddComponent<PlayerProfilePicker>();
    picker.profilePicture = &NewImage("Picture");
    picker.plus = &E().CreateObject("Plus");
    Frames(1);
    EXPECT_TRUE(picker.plus->ActiveSelf()) << "the badge invites a first pick";
    // Gives the generator a player profile before the pick, so there is one whose Picture can be
    // checked for the new sprite name.
    generator->GetProfile("Skipper", "US");
    std::vector<std::string> announced;
    generator->OnPictureChanged.Add([&](const std::string& s) { announced.push_back(s); });

    picker.PickProfilePicture();
    // Allows for the gallery and then the cropper to answer on later frames; nothing is checked
    // before both are through.
    Frames(4);
    // Comparing the whole list shows that one pick announces its picture once.
    EXPECT_EQ(announced, std::vector<std::string>{PlayerProfileGenerator::PlayerPictureSprite});
    EXPECT_EQ(picker.profilePicture->SpriteName(), PlayerProfileGenerator::PlayerPictureSprite);
    EXPECT_EQ(generator->playerProfile->Picture, PlayerProfileGenerator::PlayerPictureSprite);
    EXPECT_FALSE(picker.plus->ActiveSelf());
    EXPECT_EQ(foundation::PrefsStore().GetInt(PlayerProfilePicker::PictureProfileUsed, 0), 1);

    const auto png = base64::Decode(
        foundation::PrefsStore().GetString(PlayerProfileGenerator::playerProfilePicturePath, ""));
    ASSERT_TRUE(png.has_value());
    const auto saved = platform::DecodePng(*png);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width, 512);
    EXPECT_EQ(saved->height, 512);
    // The centre keeps the source colour. At (2, 2) the distance from the centre is 254 of 256 on
    // both axes, and 0.984 + 0.984 is well above 1, so the point lies outside even the largest
    // oval that fits the square.
    EXPECT_EQ(saved->At(256, 256), (platform::Rgba{20, 200, 40, 255}));
    EXPECT_EQ(saved->At(2, 2).a, 0) << "outside the oval is transparent";
}

TEST_F(ProfileViewsTest, CancelledOrFailedPicksFallBackAsThePlayerWouldExpect) {
    // One row is one way a pick can end without a picture of the player's own. A null in logged
    // means that no message is looked for.
    struct Case {
        const char* what;
        bool picture;       // the gallery names a readable picture
        bool unreadable;    // it names a file that is no image
        bool cropSucceeds;  // the player keeps the crop
        bool marksUsed;     // a crop finished
        bool anonymous;     // the target then shows the anonymous picture
        const char* logged;
    };
    // The stage decides the outcome: once the cropper was reached, even a cancelled crop sets the
    // used flag and shows the anonymous picture. If the gallery gave nothing readable, the flag
    // stays 0 and the target keeps its sprite.
    const Case cases[] = {
        {"crop cancelled", true, false, false, true, true, nullptr},
        {"gallery closed", false, false, true, false, false, nullptr},
        {"file unreadable", false, true, true, false, false, "Couldn't load texture from "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the used flag at 1; carried over, it would break the next case,
        // which expects 0.
        ClearKeys();
        Gallery().cropSucceeds = c.cropSucceeds;
        // Without this the second case would still find the first one's picture and not act as a
        // closed gallery.
        Gallery().pickedImagePath.clear();
        if (c.picture) Gallery().pickedImagePath = WritePicture();
        if (c.unreadable) Gallery().pickedImagePath = "/nonexistent/picture.png";
        auto& picker = E().CreateObject("PictureButton").AddComponent<PlayerProfilePicker>();
        picker.profilePicture = &NewImage("Picture");
        // A marker name: finding it again after the pick proves that the target was not touched.
        picker.profilePicture->SetSprite("before");
        picker.plus = &E().CreateObject("Plus");
        Frames(1);
        picker.PickProfilePicture();
        Frames(4);
        EXPECT_EQ(foundation::PrefsStore().GetInt(PlayerProfilePicker::PictureProfileUsed, 0),
                  c.marksUsed ? 1 : 0);
        EXPECT_EQ(picker.profilePicture->SpriteName(),
                  c.anonymous ? generator->GetAnonymPicture() : "before");
        // Holds for the cancelled crop too, where the used flag is 1, so that flag alone does not
        // hide the badge after a pick.
        EXPECT_TRUE(picker.plus->ActiveSelf()) << "no picture of the player's own yet";
        EXPECT_FALSE(generator->HasProfilePicture());
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
    }

    // A picker without a target says so; a disabled one does nothing at all.
    auto& bare = E().CreateObject("Bare").AddComponent<PlayerProfilePicker>();
    bare.PickProfilePicture();
    EXPECT_TRUE(Logged("Please assign Image for profile picture result"));
    const auto picks = platform::PlatformSystem::Of(E()).calls->Count("PickImage");
    bare.EnableImagePicker = false;
    // The target is now set, so the disabled switch is the one reason left for the request count
    // to stay the same.
    bare.profilePicture = &NewImage("Picture");
    bare.PickProfilePicture();
    EXPECT_EQ(platform::PlatformSystem::Of(E()).calls->Count("PickImage"), picks);
}

}  // namespace
