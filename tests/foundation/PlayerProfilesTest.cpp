// Player and bot profiles: bot profile draws, countries, the device's country lookup and the
// player's saved picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Engine.hpp"
#include "foundation/base/Base64.hpp"
#include "foundation/profiles/CountryCodeProvider.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/profiles/RandomizePseudo.hpp"
#include "platform/PlatformSystem.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Assets::PlayerProfiles::CountryCodeProvider;
using Assets::PlayerProfiles::Source::PlayerProfileGenerator;

// Works on real saved prefs, so the picture key is deleted on both sides of a test; otherwise a
// picture saved by one test could replace the anonymous one another test expects.
class ProfilesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Deleted before the generator exists, so it cannot start from a leftover picture.
        foundation::PrefsStore().DeleteKey(PlayerProfileGenerator::playerProfilePicturePath);
        generator = &E().CreateObject("PlayerProfileGenerator").AddComponent<PlayerProfileGenerator>();
    }
    void TearDown() override {
        foundation::PrefsStore().DeleteKey(PlayerProfileGenerator::playerProfilePicturePath);
        EngineTest::TearDown();
    }
    // Counts log lines that contain the fragment, not occurrences: the comparison adds 0 or 1 per
    // line. Tests use it to show that a message came exactly as often as expected.
    std::size_t CountLines(std::string_view fragment) {
        std::size_t n = 0;
        for (const auto& l : LogLines().Lines()) n += l.text.find(fragment) != std::string::npos;
        return n;
    }
    PlayerProfileGenerator* generator = nullptr;
};

// The default pool holds twelve pictures, enough for these counts without running dry.
TEST_F(ProfilesTest, AFifthOfTheBotProfilesAreAnonymousButNeverTheLast) {
    // The anonymous share is a fifth rounded down: 4 / 5 = 0, 9 / 5 = 1 and 10 / 5 = 2. The value
    // 9 pins the rounding, since rounding to the nearest would give 2.
    for (auto [count, anonymous] : {std::pair{4, 0}, {9, 1}, {10, 2}}) {
        const auto profiles = generator->GetRandomProfiles(count);
        ASSERT_EQ(static_cast<int>(profiles.size()), count);
        const int shown =
            static_cast<int>(std::count_if(profiles.begin(), profiles.end(), [&](const auto& p) {
                return p->Picture == generator->GetAnonymPicture();
            }));
        // Anonymity is judged by the picture alone; an anonymous profile still needs a distinct
        // name and a country, as the loop below checks.
        EXPECT_EQ(shown, anonymous) << count;
        EXPECT_NE(profiles.back()->Picture, generator->GetAnonymPicture()) << count;
        std::set<std::string> names;
        for (const auto& p : profiles) {
            names.insert(p->Name);
            ASSERT_TRUE(p->Country.has_value());
            EXPECT_TRUE(p->Country->Randomizable);
            EXPECT_NE(p->Picture, generator->_picturesPool._pictures.back())
                << "the last picture is never drawn";
        }
        EXPECT_EQ(static_cast<int>(names.size()), count) << "names repeat though the pool is large enough";
    }
}

TEST_F(ProfilesTest, AShortNamePoolRepeatsNamesAndSaysSo) {
    // Three names for five profiles force repeats. The request is still filled to its full size,
    // and the shortage is logged once per call, not once per repeated name.
    generator->_namesPool._strings = {"Ann", "Bo", "Cy"};
    const auto profiles = generator->GetRandomProfiles(5);
    ASSERT_EQ(profiles.size(), 5u);
    for (const auto& p : profiles) EXPECT_TRUE(p->Name == "Ann" || p->Name == "Bo" || p->Name == "Cy");
    EXPECT_EQ(CountLines("Not enough element in NamesPool to have no duplicate"), 1u);
    // Names drawn with duplicates must be longer than one character.
    PseudoPool single;
    single._strings = {"A"};
    // With duplicates allowed, the one-letter "A" is passed over and both places come back as
    // empty strings; without duplicates the same name is accepted. The list keeps the requested
    // length either way, while a null pool gives an empty list.
    EXPECT_EQ(RandomizePseudo::GetRandomPseudos(&single, 2, true, 1, -1), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(RandomizePseudo::GetRandomPseudos(&single, 1, false, 1, -1), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(RandomizePseudo::GetRandomPseudos(nullptr, 3, false, 1, -1).empty());
    // A minimum above the maximum can match no name, so the result is empty and the range is
    // logged.
    EXPECT_EQ(single.GetRandomString(5, 2), "");
    EXPECT_EQ(CountLines("Error string size asked with min:5 max:2 return empty"), 1u);
}

TEST_F(ProfilesTest, CountriesMatchAnyCaseAndAnUnknownCodeLeavesNone) {
    ASSERT_NE(generator->GetCountryData("us"), nullptr);
    EXPECT_EQ(generator->GetCountryData("us")->Code, "US");
    EXPECT_EQ(generator->GetCountryData("ZZ"), nullptr);
    EXPECT_EQ(generator->GetCountryData(""), nullptr);
    // Two lookups have failed so far, "ZZ" and the empty code, and both are logged. The successful
    // "us" adds nothing.
    EXPECT_EQ(CountLines("Failed to find Country Data with code: "), 2u);
    // An unknown country does not stop the profile from being made: it is stored as the
    // generator's player profile with no country, and shows the anonymous picture as none is
    // saved.
    const auto player = generator->GetProfile("Me", "zz");
    EXPECT_FALSE(player->Country.has_value());
    EXPECT_EQ(generator->playerProfile, player);
    EXPECT_EQ(player->Picture, generator->GetAnonymPicture());

    // A storage without countries answers null, so callers have to check the result before using
    // it.
    Assets::PlayerProfiles::Data::CountriesDataStorage none;
    EXPECT_EQ(none.GetRandomCountryData(), nullptr);
    EXPECT_EQ(CountLines("Countries Data Storage is empty or there are no randomizable countries!"), 1u);
}

TEST(CountryLookupAnswer, BodiesGiveTheirCodeOrTheFallback) {
    struct Case {
        const char* body;
        const char* code;
    };
    // Two kinds of failure differ here. A body that is no JSON object falls back to "US", while an
    // object whose countryCode is absent or not a string gives an empty code, which GetCountryData
    // then finds no country for.
    const Case cases[] = {
        {"", "US"},
        {"not json", "US"},
        {"[1, 2]", "US"},
        {R"({"country":"France","countryCode":"FR"})", "FR"},
        {R"({"country":"France"})", ""},
        {R"({"countryCode":42})", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CountryCodeProvider::CodeFromBody(c.body), c.code) << c.body;
}

class CountryLookupTest : public testing_support::EngineTest {
protected:
    // Installs a recording platform whose reply is keyed by the lookup address, then makes the
    // component. With ok false the reply has status 500 and the error text "boom". An empty
    // address registers no reply.
    CountryCodeProvider& Provider(const std::string& url, const std::string& cannedBody, bool ok) {
        platform::PlatformSettings s;
        s.http.countryLookupUrl = url;
        if (!url.empty())
            s.http.canned[url] = platform::HttpResponse{ok, ok ? 200 : 500, cannedBody, ok ? "" : "boom"};
        platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(s));
        return E().CreateObject("CountryCodeProvider").AddComponent<CountryCodeProvider>();
    }
    // A list instead of a single string, so that a callback that runs twice, or not yet, shows up
    // in the comparison.
    std::vector<std::string> answers;
};

TEST_F(CountryLookupTest, NoAddressMeansNoRequestAndTheFallbackAtOnce) {
    // No frame is run before the check: without an address the callback fires inside Get. Callers
    // must cope with both this and the delayed answer of the next test.
    Provider("", "", true).Get([&](const std::string& c) { answers.push_back(c); });
    EXPECT_EQ(answers, std::vector<std::string>{"US"});
    EXPECT_EQ(platform::PlatformSystem::Of(E()).calls->Count("Get"), 0u);
}

TEST_F(CountryLookupTest, TheAnswerComesOnALaterFrame) {
    CountryCodeProvider& ok = Provider("https://lookup.test/", R"({"countryCode":"JP"})", true);
    ok.Get([&](const std::string& c) { answers.push_back(c); });
    EXPECT_TRUE(answers.empty()) << "the lookup must not answer inside the call";
    Frames(2);
    EXPECT_EQ(answers, std::vector<std::string>{"JP"});
}

TEST_F(CountryLookupTest, AFailedRequestIsLoggedAndGivesTheFallback) {
    CountryCodeProvider& bad = Provider("https://lookup.test/", "", false);
    bad.Get([&](const std::string& c) { answers.push_back(c); });
    Frames(2);
    EXPECT_EQ(answers, std::vector<std::string>{"US"});
    bool logged = false;
    for (const auto& l : LogLines().Lines())
        logged = logged || l.text.find("Request error [https://lookup.test/, boom]") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ProfilesTest, ThePlayersPictureIsSavedOnceAndADamagedOneShowsTheAnonymousPicture) {
    // A small picture of 64 by 32, so the 512 by 512 expected below proves that saving scales it
    // to a fixed square.
    platform::Image picture(64, 32, {200, 10, 10, 255});
    const std::string sprite = generator->ConvertToSprite(picture, true);
    const std::string saved =
        foundation::PrefsStore().GetString(PlayerProfileGenerator::playerProfilePicturePath, "");
    ASSERT_FALSE(saved.empty());
    // The prefs hold text, so the picture is stored as a PNG wrapped in Base64; both layers are
    // undone here.
    const auto png = base64::Decode(saved);
    ASSERT_TRUE(png.has_value());
    const auto decoded = platform::DecodePng(*png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 512);
    EXPECT_EQ(decoded->height, 512);

    // Read back as a later run would; a damaged text is left as it is.
    foundation::PrefsStore().SetString(PlayerProfileGenerator::playerProfilePicturePath, "%%not base64%%");
    PlayerProfileGenerator* g = generator;
    // Resetting the flag and the cached sprite name makes the getter read the prefs again.
    g->isLoaded = false;
    g->profilePicture.clear();
    EXPECT_EQ(g->GetPlayerProfilePicture(), g->GetAnonymPicture());
    EXPECT_EQ(foundation::PrefsStore().GetString(PlayerProfileGenerator::playerProfilePicturePath, ""),
              "%%not base64%%");
    EXPECT_EQ(CountLines("the saved picture is not Base64"), 1u);

    // The intact text goes back in, and the same getter must now give the sprite name that
    // ConvertToSprite returned, with the decoded image behind it.
    foundation::PrefsStore().SetString(PlayerProfileGenerator::playerProfilePicturePath, saved);
    g->isLoaded = false;
    g->profilePicture.clear();
    EXPECT_EQ(g->GetPlayerProfilePicture(), sprite);
    EXPECT_EQ(g->profileImage.width, 512);
}

TEST(Base64Text, RoundTripsAndRefusesWhatIsNotBase64) {
    const std::vector<std::uint8_t> bytes{0, 1, 2, 250, 251, 252, 253};
    // Lengths 0 to 7 cover empty input and every remainder modulo 3, hence every padding: one byte
    // ends in two signs, two bytes in one, three in none.
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        const std::span<const std::uint8_t> part(bytes.data(), n);
        const auto back = base64::Decode(base64::Encode(part));
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, std::vector<std::uint8_t>(part.begin(), part.end()));
    }
    // The bits 01001101 01100001 split into 19, 22 and 4 after zero filling, which are T, W and E,
    // plus one padding sign.
    EXPECT_EQ(base64::Encode(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
    // In turn: a length that is no multiple of four, padding before data, one data character (6
    // bits, less than a byte), characters outside the alphabet, and data after padding.
    for (const char* bad : {"abc", "ab=c", "a===", "@@@@", "TWE=TWE="})
        EXPECT_FALSE(base64::Decode(bad).has_value()) << bad;
}

}  // namespace
