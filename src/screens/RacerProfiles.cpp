#include "screens/RacerProfiles.hpp"

#include "foundation/save/DataManager.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "opponents/BotController.hpp"

namespace race_profiles {

using Assets::PlayerProfiles::Data::CountryData;
using Assets::PlayerProfiles::Source::PlayerProfile;
using Assets::PlayerProfiles::Source::PlayerProfileGenerator;

std::shared_ptr<const PlayerProfile> OfBot(const BotController& bot) {
    if (bot._profile) return bot._profile;
    std::optional<CountryData> country;
    // A bot with no flag gets no country at all, rather than a country with an empty flag.
    if (!bot.flag.empty()) country = CountryData{"", "", bot.flag, false};
    PlayerProfileGenerator* g = PlayerProfileGenerator::Instance();
    return std::make_shared<PlayerProfile>(bot.nickname, std::move(country), g ? g->GetAnonymPicture() : "");
}

std::shared_ptr<const PlayerProfile> OfPlayer() {
    PlayerProfileGenerator* g = PlayerProfileGenerator::Instance();
    if (g && g->playerProfile) return g->playerProfile;
    return std::make_shared<PlayerProfile>(DataManager::GetNickName(), std::nullopt,
                                           g ? g->GetPlayerProfilePicture() : "");
}

}  // namespace race_profiles
