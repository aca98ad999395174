#pragma once
// A lane wall or a water jet placed on the track by ObstacleTrampManager (the component at the
// root of every wall and jet template). A wall breaks when a racer rides into it: its colliders
// go off, its visual hides and its break particles show. A jet never breaks; it throws racers up
// (the racer's "jetstream" contact).
//
// What a template carries, and what the bots' sensors can rely on:
// - The root is tagged "obstacleContainer" (the race flow destroys those at each build).
// - Every collider is a trigger on kLayer: wall parts tagged "obstacle", near-miss volumes beside
//   a wall tagged "WallAvoid", jet water tagged "jetstream". A trigger-detecting sensor finds them
//   by tag or by layer; rays that ignore triggers never see them, so the racers' wall rays are
//   not disturbed.
// - obstaclePos is the lane blocked; trackDistance and roll say where the obstacle stands (metres
//   along the track, FollowerDistancePassed's measure, and degrees around the tube in the racers'
//   steering convention, 0 at the bottom). ObstacleTrampManager::Placed() lists every live one in
//   track order, so a sensor can look ahead without any physics query.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"
#include "characters/RacerLayers.hpp"
#include "engine/physics/Collider.hpp"

enum class ObstaclePos { Left = 0, Center = 1, Right = 2, Left_Right = 3 };

class ObstacleController : public engine::Component {
public:
    // The racers' obstacle layer: the bots' proximity sensors meet it (and racers' bodies).
    static constexpr int kLayer = racer_layers::Obstacle;

    ObstaclePos obstaclePos = ObstaclePos::Center;
    engine::Vec2 minMaxAngle{0, 0};  // roll range at placement, degrees
    engine::Ref<engine::GameObject> VisualContainer;
    engine::Ref<engine::GameObject> BreakParticles;
    std::vector<engine::Ref<engine::Collider>> boxColliders;
    bool isJetstream = false;

    // Where the lining put it (see the header comment).
    float trackDistance = 0;
    float roll = 0;

    bool IsBroken() const { return m_Broken; }
    // Colliders off, visual hidden, break particles shown; the racer's body is not used.
    void BreakObstacle(engine::Transform* body);

    void VisitRefs(engine::RefVisitor& visit) override;
private:
    bool m_Broken = false;
};
