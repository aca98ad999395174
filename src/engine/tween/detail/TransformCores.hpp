#pragma once
// Inside the tween library: the transform tweens that are more than a value through a getter
// and a setter (rotations, punches, shakes, paths). Each holds a weak handle to its transform;
// the manager checks the target before every update, so Apply may use it directly.
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/detail/TweenCore.hpp"

namespace engine::detail {

class RotateCore : public TweenerCore {
public:
    RotateCore(Ref<Transform> t, bool local, Vec3 endEuler, RotateMode mode);
    RotateCore(Ref<Transform> t, bool local, Quat end);

protected:
    void Begin() override;
    void Apply(float x, int increments) override;

private:
    enum class Blend { Slerp, Euler, WorldAdd, LocalAdd };
    Quat Read() const;
    void Write(Quat q);

    Ref<Transform> m_Transform;
    bool m_Local;
    bool m_QuatEnd;
    RotateMode m_Mode = RotateMode::Fast;
    Vec3 m_EndEuler{0, 0, 0};
    Quat m_EndQuat{1, 0, 0, 0};
    Blend m_Blend = Blend::Slerp;
    Quat m_FromQ{1, 0, 0, 0}, m_ToQ{1, 0, 0, 0};
    Vec3 m_FromE{0, 0, 0}, m_ToE{0, 0, 0};
};

enum class PoseChannel { Position, Rotation, Scale };

// Shared by punches and shakes: the local pose channel they offset and its start value.
class OffsetCore : public TweenerCore {
public:
    OffsetCore(Ref<Transform> t, PoseChannel channel) : m_Transform(t), m_Channel(channel) {}

protected:
    void Begin() override;
    void Write(Vec3 offset);

private:
    Ref<Transform> m_Transform;
    PoseChannel m_Channel;
    Vec3 m_From{0, 0, 0};
    Quat m_FromQ{1, 0, 0, 0};
};

class PunchCore : public OffsetCore {
public:
    PunchCore(Ref<Transform> t, PoseChannel channel, Vec3 punch, float vibrato, float elasticity);

protected:
    void Apply(float x, int increments) override;

private:
    Vec3 m_Punch;
    float m_Vibrato;
    float m_Elasticity;
};

class ShakeCore : public OffsetCore {
public:
    ShakeCore(Ref<Transform> t, PoseChannel channel, Vec3 strength, float vibrato, float randomness,
              bool fadeOut);

protected:
    void Begin() override;
    void Apply(float x, int increments) override;

private:
    Vec3 m_Strength;
    float m_Vibrato;
    float m_Randomness;
    bool m_FadeOut;
    std::vector<Vec3> m_Points;  // offsets: 0, the jolts, 0
};

class PathCore : public TweenerCore {
public:
    PathCore(Ref<Transform> t, std::vector<Vec3> waypoints, PathOptions options);

protected:
    void Begin() override;
    void Apply(float x, int increments) override;

private:
    Vec3 Point(std::size_t segment, float u) const;
    Vec3 Tangent(std::size_t segment, float u) const;
    Vec3 Control(long i) const;

    Ref<Transform> m_Transform;
    std::vector<Vec3> m_Waypoints;
    PathOptions m_Options;
    std::vector<Vec3> m_Points;      // start, waypoints (and the start again when closed)
    std::vector<float> m_Distances;  // arc length at each sample, resolution samples per segment
};

}  // namespace engine::detail
