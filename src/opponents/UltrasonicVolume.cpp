// A sensor group's trigger volume: what it holds, placed in the group's sensors.
#include "opponents/UltrasonicVolume.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "opponents/UltrasonicCollider.hpp"

namespace {

using engine::Quat;
using engine::Vec3;

// The volumes that hold something, placed after every physics step (the physics world's step
// comes first: its order is lower).
class HeldVolumes : public engine::EngineSystem {
public:
    explicit HeldVolumes(engine::Engine&) {}
    std::vector<engine::Ref<UltrasonicVolume>> volumes;
    std::size_t made = 0;  // volumes alive: the list has room for all of them

    void FixedStep(float) override {
        // Index walk: a placement's reports may start or end another volume's holding.
        for (std::size_t i = 0; i < volumes.size(); ++i)
            if (UltrasonicVolume* v = volumes[i].Get(); v && v->Held() > 0) v->Place();
        std::erase_if(volumes, [](const engine::Ref<UltrasonicVolume>& v) { return !v || v->Held() == 0; });
    }
    int Order() const override { return -90; }
};

struct Pose {
    Vec3 centre;
    glm::mat3 axes;  // columns: the box's axes
    Vec3 half;
};

bool SphereTouchesBox(Vec3 centre, float radius, const Pose& box) {
    const Vec3 d = glm::transpose(box.axes) * (centre - box.centre);
    const Vec3 outside = d - glm::clamp(d, -box.half, box.half);
    return glm::dot(outside, outside) <= radius * radius;
}

// Separating axes of two boxes: the 3 + 3 face normals and the 9 edge cross products.
bool BoxesTouch(const Pose& a, const Pose& b) {
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[j][i] = glm::dot(a.axes[i], b.axes[j]);
            absR[j][i] = std::fabs(r[j][i]) + 1e-6f;
        }
    const Vec3 d = b.centre - a.centre;
    const Vec3 t{glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    for (int i = 0; i < 3; ++i) {
        const float rb = b.half[0] * absR[0][i] + b.half[1] * absR[1][i] + b.half[2] * absR[2][i];
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absR[j][0] + a.half[1] * absR[j][1] + a.half[2] * absR[j][2];
        const float tj = t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2];
        if (std::fabs(tj) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a.half[i1] * absR[j][i2] + a.half[i2] * absR[j][i1];
            const float rb = b.half[j1] * absR[j2][i] + b.half[j2] * absR[j1][i];
            const float tl = t[i2] * r[j][i1] - t[i1] * r[j][i2];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

void UltrasonicVolume::AddSensor(UltrasonicCollider& sensor, Vec3 centre, Quat rotation, Vec3 size) {
    const Vec3 half = size * 0.5f;
    m_Sensors.push_back({&sensor, centre, glm::mat3_cast(rotation), half});
    // The sensor box's corners, in this object's space.
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const Vec3 reach = Abs(axes[0]) * half.x + Abs(axes[1]) * half.y + Abs(axes[2]) * half.z;
    if (m_Sensors.size() == 1) {
        m_Min = centre - reach;
        m_Max = centre + reach;
    } else {
        m_Min = glm::min(m_Min, centre - reach);
        m_Max = glm::max(m_Max, centre + reach);
    }
    if (engine::BoxCollider* b = box.Get()) {
        b->SetCenter((m_Min + m_Max) * 0.5f);
        b->SetSize(m_Max - m_Min);
    }
}

std::uint32_t UltrasonicVolume::Touched(const engine::Collider& c) const {
    const std::uint32_t all = m_Sensors.size() >= 32 ? ~0u : (1u << m_Sensors.size()) - 1;
    const auto kind = c.ShapeKind();
    if (kind != engine::Collider::Shape::Sphere && kind != engine::Collider::Shape::Box) return all;
    // Everything in this object's space (its scale is 1: a sensor root is never scaled).
    const engine::Transform& self = GetTransform();
    const Quat toLocal = glm::conjugate(self.Rotation());
    const Vec3 origin = self.Position();
    const engine::Transform& t = c.GetTransform();
    const Vec3 scale = Abs(t.LossyScale());
    const Quat q = t.Rotation();
    const Vec3 centre = toLocal * (t.Position() + q * (c.Center() * t.LossyScale()) - origin);
    std::uint32_t inside = 0;
    if (kind == engine::Collider::Shape::Sphere) {
        const float r =
            static_cast<const engine::SphereCollider&>(c).Radius() * std::max({scale.x, scale.y, scale.z});
        for (std::size_t i = 0; i < m_Sensors.size(); ++i) {
            const Sensor& s = m_Sensors[i];
            if (SphereTouchesBox(centre, r, {s.centre, s.axes, s.half})) inside |= 1u << i;
        }
        return inside;
    }
    const Pose other{centre, glm::mat3_cast(toLocal * q),
                     static_cast<const engine::BoxCollider&>(c).Size() * scale * 0.5f};
    for (std::size_t i = 0; i < m_Sensors.size(); ++i) {
        const Sensor& s = m_Sensors[i];
        if (BoxesTouch({s.centre, s.axes, s.half}, other)) inside |= 1u << i;
    }
    return inside;
}

void UltrasonicVolume::Update(Occupant& o, std::uint32_t now) {
    const std::uint32_t left = o.inside & ~now, entered = now & ~o.inside;
    o.inside = now;
    engine::Collider* c = o.collider.Get();
    if (!c) return;
    for (std::size_t i = 0; i < m_Sensors.size() && left; ++i)
        if (left >> i & 1u)
            if (UltrasonicCollider* s = m_Sensors[i].sensor.Get()) s->OnTriggerExit(*c);
    for (std::size_t i = 0; i < m_Sensors.size() && entered; ++i)
        if (entered >> i & 1u)
            if (UltrasonicCollider* s = m_Sensors[i].sensor.Get()) s->OnTriggerEnter(*c);
}

void UltrasonicVolume::Place() {
    // Index walk: a sensor's report may change what the volume holds.
    for (std::size_t i = 0; i < m_Held.size();) {
        engine::Collider* c = m_Held[i].collider.Get();
        if (!c || !c->IsActiveAndEnabled()) {
            m_Held.erase(m_Held.begin() + static_cast<std::ptrdiff_t>(i));  // leaves silently
            continue;
        }
        Update(m_Held[i], Touched(*c));
        ++i;
    }
}

void UltrasonicVolume::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (&go == characterGO.Get() || m_Sensors.empty()) return;
    const UltrasonicCollider* first = m_Sensors.front().sensor.Get();
    if (!first) return;
    const std::string& tag = go.Tag();
    if (tag != first->charTag && tag != first->obstacleTag && tag != first->jetStreamTag) return;
    for (const Occupant& o : m_Held)
        if (o.collider.Get() == &other) return;
    if (m_Held.empty()) {
        auto& list = GetEngine().GetSystem<HeldVolumes>().volumes;
        if (std::find(list.begin(), list.end(), engine::Ref<UltrasonicVolume>(this)) == list.end())
            list.emplace_back(this);
    }
    m_Held.push_back({&other, 0});
    Update(m_Held.back(), Touched(other));
}

void UltrasonicVolume::OnTriggerExit(engine::Collider& other) {
    for (std::size_t i = 0; i < m_Held.size(); ++i) {
        if (m_Held[i].collider.Get() != &other) continue;
        Update(m_Held[i], 0);
        // The exit reports may have changed the list.
        if (i < m_Held.size() && m_Held[i].collider.Get() == &other)
            m_Held.erase(m_Held.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// A bot's volumes meet the racers and obstacles round it all race long, and most in the pool
// at its end: the room for what they hold is taken as they are made.
constexpr std::size_t kHeldRoom = 32;

void UltrasonicVolume::Awake() {
    m_Held.reserve(kHeldRoom);
    HeldVolumes& held = GetEngine().GetSystem<HeldVolumes>();
    if (held.volumes.capacity() < ++held.made) held.volumes.reserve(2 * held.made);
}

void UltrasonicVolume::OnDisable() {
    m_Held.clear();
}

void UltrasonicVolume::OnDestroy() {
    if (HeldVolumes* held = GetEngine().FindSystem<HeldVolumes>(); held && held->made > 0) --held->made;
}
