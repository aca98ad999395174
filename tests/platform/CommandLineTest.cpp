// The platform's command-line options fill the settings; a bad outcome text is refused by the parser.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/CommandLine.hpp"

namespace {

// Feeds argument lists to a CLI11 parser whose options write into a settings object, then reads
// the fields back. Each parser is paired with its own settings, which must stay alive until the
// parse is done. One long list covers the accepted forms, three short ones must be refused, and a
// last one covers a store that does not answer.
TEST(PlatformCommandLine, OptionsFillTheSettings) {
    CLI::App app;
    platform::PlatformSettings s;
    platform::AddPlatformOptions(app, s);
    std::vector<std::string> args = {"--remote-config",
                                     "remote.json",
                                     "--analytics-out",
                                     "out.jsonl",
                                     "--advert-outcome",
                                     "after:30",
                                     "--rewarded-outcome",
                                     "failure",
                                     "--placement-outcome",
                                     "revive=success:2",
                                     "--store-price",
                                     "gems_small=$1.99",
                                     "--store-outcome",
                                     "failure:4",
                                     "--opened-from-notification",
                                     "200",
                                     "--api-level",
                                     "25",
                                     "--no-rewarded-video",
                                     "--offline"};
    std::reverse(args.begin(), args.end());  // CLI11 takes a reversed vector
    app.parse(args);
    EXPECT_EQ(s.gameServices.remoteConfigPath, "remote.json");
    EXPECT_EQ(s.gameServices.analyticsOutPath, "out.jsonl");
    // "after:30" fills two fields, a wait of 30 frames and success. It applies to rewarded videos
    // as well unless they have an outcome of their own, as they do here.
    EXPECT_EQ(s.gameServices.interstitialOutcome.frames, 30);
    EXPECT_TRUE(s.gameServices.interstitialOutcome.success);
    EXPECT_FALSE(s.gameServices.rewardedOutcome.success);  // the narrower option wins
    // The text is split at the equals sign: "revive" becomes the key and "success:2" the outcome.
    // Prices are split the same way and stay text, currency sign included.
    EXPECT_EQ(s.gameServices.placementOutcomes.at("revive").frames, 2);
    EXPECT_EQ(s.store.prices.at("gems_small"), "$1.99");
    EXPECT_FALSE(s.store.purchasesSucceed);
    EXPECT_EQ(s.store.purchaseFrames, 4);
    EXPECT_EQ(s.notifications.openedFromNotification, 200);
    EXPECT_EQ(s.application.apiLevel, 25);
    EXPECT_FALSE(s.gameServices.rewardedAvailable);
    EXPECT_FALSE(s.http.networkAllowed);

    // Written value first, since the vector is read from its end. The first has an unknown word,
    // the second no equals sign, and the third uses "after:", which adverts accept but the store
    // does not.
    for (std::vector<std::string> bad : {std::vector<std::string>{"sometimes", "--advert-outcome"},
                                         std::vector<std::string>{"revive", "--placement-outcome"},
                                         std::vector<std::string>{"after:3", "--store-outcome"}}) {
        // A new parser for each case keeps a failed parse from affecting the next.
        CLI::App again;
        platform::PlatformSettings t;
        platform::AddPlatformOptions(again, t);
        EXPECT_THROW(again.parse(bad), CLI::ParseError) << bad.back();
    }

    CLI::App never;
    platform::PlatformSettings n;
    platform::AddPlatformOptions(never, n);
    // "never" is a third answer beside success and failure: the purchase gets no reply.
    std::vector<std::string> neverArgs = {"never", "--store-outcome"};
    never.parse(neverArgs);
    EXPECT_FALSE(n.store.purchasesAnswered);
}

}  // namespace
