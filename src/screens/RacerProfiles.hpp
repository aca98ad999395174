#pragma once
// The profiles the race screens show. A bot shows the profile it was given; a bot named without
// one (no profile generator) shows a profile made from its name and flag. The player shows the
// generator's player profile, or one made from the saved nickname before any was made.
#include <memory>

#include "foundation/profiles/PlayerProfile.hpp"

class BotController;

namespace race_profiles {

std::shared_ptr<const Assets::PlayerProfiles::Source::PlayerProfile> OfBot(const BotController& bot);
std::shared_ptr<const Assets::PlayerProfiles::Source::PlayerProfile> OfPlayer();

}  // namespace race_profiles
