#pragma once
// What lies on the track, authored in code: the lane walls and the water jet that line the track,
// the booster pad and the race gem that ride ahead of the player, the mid-air glider pick-up and
// the finish highlight, with the managers that place and bind them (one scene object,
// "TrackObjects"). The generator gets the pad and glider templates; the finish template gets its
// highlight.
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace Lirrow {
class SceneManager;
}

namespace content {

struct TrackObjectTemplates {
    engine::Ref<engine::GameObject> leftWall, centreWall, rightWall, jetStream;
    engine::Ref<engine::GameObject> boosterPad, raceGem, midAirGlider;
};

TrackObjectTemplates BuildTrackObjectTemplates(engine::Engine& engine);

// The managers on "TrackObjects", configured with `templates`; the generator takes the pad and
// glider templates and `finishTemplate` (the finish piece) its highlight.
engine::GameObject& CreateTrackObjects(engine::Engine& engine, const TrackObjectTemplates& templates,
                                       Lirrow::SceneManager& generator, engine::GameObject* finishTemplate);

}  // namespace content
