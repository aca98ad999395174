#pragma once
// The way out of a race shared by the in-race back button and the revive screen's restart: the
// level is marked unloaded, the loading curtain covers the screen, an interstitial advert is
// asked for with the given placement, and when it is over (shown or not) the player's bubble is
// hidden and the race flow leaves the race for the menu; the curtain lifts when the next race is
// loaded. Without game services the leaving comes at once, so a race is never stuck behind the
// curtain.
#include <string>

void LeaveRace(std::string placement);
