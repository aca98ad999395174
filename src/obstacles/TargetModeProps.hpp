#pragma once
// The props of the target modes: a concentric landing target whose rings score a racer's landing
// (ConcentricTarget with its ScoreRing records and the rings' score labels), a spinning coin that
// a racer collects (CoinTarget), and a carousel whose capsules stay upright while it turns
// (karusselController, karuselCapsule).
//
// Rules kept here:
// - A landing scores the first ring, highest priority first, whose centre lies within its radius
//   (scaled by the target's own x scale) of the point straight below the racer, measured on the
//   ground plane; a racer outside every ring, or an object that is not a racer, scores 1.
// - The rings' labels show only while the main camera is within hideDistance of the target on
//   the ground plane; without a main camera they stay as they are.
// - A collected coin shrinks away and removes itself once its particles are spent.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Lirrow::UI::View {
class TargetModeScoreIndicator;
}

struct ScoreRing {
    int Priority = 0;
    engine::Vec3 LocalPosition{0, 0, 0};  // the ring's centre in the target's space
    float Radius = 0;
    int Score = 0;
    std::vector<engine::Ref<Lirrow::UI::View::TargetModeScoreIndicator>> Labels;
};

class ConcentricTarget : public engine::Component {
public:
    static constexpr const char* kCharacterTag = "character";

    std::vector<ScoreRing> scoreRings;
    float hideDistance = 0;  // metres
    std::vector<ScoreRing> orderedScoreRings;
    float topPositionY = 0;
    bool hasCamera = false;
    engine::Ref<engine::Transform> mainCameraTransform;

    // The score of `character` landing here; hitPosition is where it lands on the target's top.
    int CalculateScore(const engine::GameObject& character, engine::Vec3& hitPosition) const;

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void Awake() override;

private:
    void Update() override;
    void ShowLabels(bool show);
};

class CoinTarget : public engine::Component {
public:
    static constexpr float kShrinkPerFrame = 0.3f;

    float rotationSpeed = 0;  // degrees per second
    engine::Ref<engine::Transform> inner;
    engine::Ref<engine::ParticleSystem> collectParticles;
    int amount = 0;
    bool collected = false;
    engine::Ref<engine::Collider> collider;

    int Amount() const { return amount; }
    void Collect();

    void VisitRefs(engine::RefVisitor& visit) override;

private:
    void Update() override;
};

class karusselController : public engine::Component {
public:
    float Speed = 0;  // degrees per second about the local up axis
    engine::RoutineHandle KarusseleRoutineC;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine KarusseleRoutine();
};

// A carousel's seat: it keeps the world orientation it started with while the carousel turns.
class karuselCapsule : public engine::Component {
protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine KeepUpright();
    engine::Vec3 m_Euler{0, 0, 0};
    bool m_Recorded = false;
    engine::RoutineHandle m_Routine;
};
