#pragma once
// A bot's proximity sensors: a frontal fan of cells that rides on the bot's path follower (one
// cell per deltaFrontalAngle of roll round the tube, ahead of the bot) and a local ring that
// rides on its body (centre, left, front and right of it). Each group shares one trigger volume
// (UltrasonicVolume) that the physics step reports entries and exits of, and that places what it
// holds in the group's sensors; nothing searches the world per frame. Entries of racers and
// obstacles reach the bot's decisions (BotLogic), and the frontal cells' obstacle flags are kept
// in BotLogic::frontalCells for its free-lane search.
//
// Rules kept here:
// - Only a rig with a bot logic reports; the player's racer carries none.
// - The frontal fan is read only by the obstacle routine's free-lane search, so it sits out of
//   the physics world until the bot first avoids an obstacle (BotLogic switches it on; what it
//   already overlaps then enters at once). Twenty packed fans would otherwise cost the broad
//   phase more than all the racers' riding.
// - When an obstacle leaves a frontal cell and no frontal cell still holds one, the logic hears
//   NoObstacleAtFront; two obstacles in a cell keep it occupied until both have left.
// - The volumes sit on their own physics layer, which meets only racers' bodies and obstacle
//   volumes (characters/RacerLayers.hpp), so the tube's walls and volumes cost them nothing.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "opponents/UltrasonicCollider.hpp"

class BotLogic;
class CharController;

class CharUltrasonicController : public engine::Component {
public:
    // The layout of the rig BuildRig makes (sizes in metres, the tube's radius being 2.5).
    static constexpr int FrontalCells = 10;
    static constexpr float FrontalDistance = 7;  // ahead of the follower, to the cells' centre

    engine::Ref<BotLogic> botLogic;
    engine::Ref<CharController> charController;
    engine::Ref<engine::GameObject> SplineFollowerGO, CharRigid, Frontal, Local;
    std::vector<UltrasonicCollider*> FrontalUltrasonicColliders;
    std::vector<UltrasonicCollider*> LocalUltrasonicColliders;

    // Adds the rig to a bot's racer: the frontal fan under its follower, the ring under its
    // body, and the sensor layer's collision rules in its engine.
    static CharUltrasonicController& BuildRig(CharController& racer, BotLogic& logic);

    void SetFrontalActive(bool on);

    void CharTriggerEnter(CharController* other, UltrasonicColliderType type, int index);
    void CharTriggerExit(CharController* other, UltrasonicColliderType type, int index);
    void ObstacleTriggerEnter(engine::GameObject* obstacle, UltrasonicColliderType type, int index);
    void ObstacleTriggerExit(engine::GameObject* obstacle, UltrasonicColliderType type, int index);
};
