#include "engine/core/Transform.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

namespace {

// Most of a race's parent chains pass through unturned transforms (a racer's root, the track's
// containers): their rotation is exactly the identity. Turning a vector by it adds only signed
// zeros to each component (the cross products of a zero axis), which leaves a finite non-zero
// number exactly as it is, so the turn can be left out. Where a zero component meets another zero
// the sign of the result depends on the whole product, and a non-finite component spreads into
// the others, so those points still take the full turn: either way the result is the same to the
// bit.
// The checks read the bits (magnitude: the bits without the sign), so a turned transform pays one
// comparison and an unturned one a few integer tests.
std::uint32_t Magnitude(float f) {
    return std::bit_cast<std::uint32_t>(f) & 0x7fffffffu;
}
constexpr std::uint32_t kInfinity = 0x7f800000u;

bool Unturned(Quat q) {
    return q.w == 1.0f && (Magnitude(q.x) | Magnitude(q.y) | Magnitude(q.z)) == 0;
}

// Finite and not zero.
bool Plain(float f) {
    return Magnitude(f) - 1u < kInfinity - 1u;
}

// `offset + v turned by an unturned rotation` is `offset + v`: the zeros the turn adds change
// nothing unless a zero of `v` meets a zero of `offset`, where the sum's sign would follow them.
bool TurnLeavesSum(Vec3 offset, Vec3 v) {
    return Magnitude(v.x) < kInfinity && Magnitude(v.y) < kInfinity && Magnitude(v.z) < kInfinity &&
           (Magnitude(v.x) | Magnitude(offset.x)) != 0 && (Magnitude(v.y) | Magnitude(offset.y)) != 0 &&
           (Magnitude(v.z) | Magnitude(offset.z)) != 0;
}

// `v turned by an unturned rotation` is `v` when every component is finite and not zero.
bool TurnLeaves(Vec3 v) {
    return Plain(v.x) && Plain(v.y) && Plain(v.z);
}

// `turn * q`; for an unturned `turn` that is `q` when every component of `q` is finite and not
// zero.
[[gnu::always_inline]] inline Quat Turned(Quat turn, Quat q) {
    if (turn.w == 1.0f && Unturned(turn) && Plain(q.w) && Plain(q.x) && Plain(q.y) && Plain(q.z)) [[unlikely]]
        return q;
    return turn * q;
}

}  // namespace

Transform::Transform(const Transform& other)
    : Component(other),
      m_LocalPosition(other.m_LocalPosition),
      m_LocalRotation(other.m_LocalRotation),
      m_LocalScale(other.m_LocalScale) {
    m_IsRect = other.m_IsRect;
}

void Transform::Touch(TransformWatcher::Change change, bool own) {
    m_Cached = 0;
    ++m_Version;
    if (m_Watcher) m_Watcher->TransformChanged(*this, change);
    if (m_IsRect && (own || change == TransformWatcher::Change::Parent)) OnRectMoved();
    const bool pose = change == TransformWatcher::Change::Pose;
    bool quiet = pose && !m_Watcher && !m_IsRect;
    for (Transform* child : m_Children) {
        if (pose && child->m_Quiet) continue;  // nobody looked since the last write reached it
        child->Touch(change, false);
        quiet = quiet && child->m_Quiet;
    }
    m_Quiet = quiet;
    // A write from below may leave a quiet parent over a transform that is no longer quiet.
    if (own && !quiet && m_Parent && m_Parent->m_Quiet) m_Parent->Unquiet();
}

void Transform::Unquiet() const {
    for (const Transform* t = this; t && t->m_Quiet; t = t->m_Parent) t->m_Quiet = false;
}

void Transform::ForgetWorldValues() {
    m_Cached = 0;
    m_Quiet = false;
    for (Transform* child : m_Children) child->ForgetWorldValues();
}

void Transform::DropWorldCache() {
    ForgetWorldValues();
    if (m_Parent) m_Parent->Unquiet();
}

Vec3 Transform::Position() const {
    if (!m_Parent) return m_LocalPosition;
    if (!(m_Cached & kCachedPosition)) {
        m_WorldPosition = m_Parent->TransformPoint(m_LocalPosition);
        m_Cached |= kCachedPosition;
        Unquiet();
    }
    return m_WorldPosition;
}

void Transform::SetPosition(Vec3 p) {
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    Touch();
}

Quat Transform::Rotation() const {
    if (!m_Parent) return m_LocalRotation;
    if (!(m_Cached & kCachedRotation)) {
        m_WorldRotation = Turned(m_Parent->Rotation(), m_LocalRotation);
        m_Cached |= kCachedRotation;
        Unquiet();
    }
    return m_WorldRotation;
}

void Transform::SetRotation(Quat q) {
    m_LocalRotation = m_Parent ? Turned(Quaternions::Inverse(m_Parent->Rotation()), q) : q;
    Touch();
}

Vec3 Transform::LossyScale() const {
    Vec3 s = m_LocalScale;
    for (const Transform* p = m_Parent; p; p = p->m_Parent) s *= p->m_LocalScale;
    return s;
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    // Both locals first, then one change: the subtree and its watchers hear of it once, not twice
    // (racers place their pivots and bodies this way in every physics step).
    if (m_Parent) {
        m_LocalPosition = m_Parent->InverseTransformPoint(p);
        m_LocalRotation = Turned(Quaternions::Inverse(m_Parent->Rotation()), q);
    } else {
        m_LocalPosition = p;
        m_LocalRotation = q;
    }
    Touch();
}

Mat4 Transform::LocalToWorldMatrix() const {
    if (!(m_Cached & kCachedMatrix)) {
        Mat4 local = glm::translate(Mat4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                     glm::scale(Mat4(1.0f), m_LocalScale);
        m_WorldMatrix = m_Parent ? m_Parent->LocalToWorldMatrix() * local : local;
        m_Cached |= kCachedMatrix;
        Unquiet();
    }
    return m_WorldMatrix;
}

Mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 scaled = local * m_LocalScale;
    Vec3 p;
    if (m_LocalRotation.w == 1.0f && Unturned(m_LocalRotation) && TurnLeavesSum(m_LocalPosition, scaled))
        p = m_LocalPosition + scaled;
    else
        p = m_LocalPosition + Quaternions::Rotate(m_LocalRotation, scaled);
    return m_Parent ? m_Parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    const Vec3 d = p - m_LocalPosition;
    // The inverse of an unturned rotation is its conjugate, unturned too.
    Vec3 r;
    if (m_LocalRotation.w == 1.0f && Unturned(m_LocalRotation) && TurnLeaves(d))
        r = d;
    else
        r = Quaternions::Rotate(Quaternions::Inverse(m_LocalRotation), d);
    // Most objects are not scaled: a division by one is the number itself.
    auto safeDiv = [](float a, float s) { return s == 1.0f ? a : s != 0.0f ? a / s : 0.0f; };
    return {safeDiv(r.x, m_LocalScale.x), safeDiv(r.y, m_LocalScale.y), safeDiv(r.z, m_LocalScale.z)};
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    return Quaternions::Rotate(Rotation(), local);
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const {
    return Quaternions::Rotate(Quaternions::Inverse(Rotation()), world);
}

Vec3 Transform::TransformVector(Vec3 local) const {
    return TransformPoint(local) - TransformPoint(Vec3(0.0f));
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat q = Quaternions::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(m_LocalRotation * q);
}

void Transform::Rotate(Vec3 axis, float degrees, bool worldSpace) {
    if (worldSpace)
        SetRotation(Quaternions::AngleAxis(degrees, axis) * Rotation());
    else
        SetLocalRotation(m_LocalRotation * Quaternions::AngleAxis(degrees, axis));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quaternions::AngleAxis(degrees, axis);
    SetPosition(point + Quaternions::Rotate(q, Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - Position();
    if (Vector3f::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Quaternions::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    if (IsAlive()) GetEngine().TouchScene();
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    bool wasActive = GetGameObject().ActiveInHierarchy();
    if (m_Parent) std::erase(m_Parent->m_Children, this);
    m_Parent = parent;
    if (parent) parent->m_Children.push_back(this);
    DropWorldCache();  // the hooks below may read the pose under the new parent
    GetGameObject().OnParentChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
        auto safeDiv = [](float a, float s) { return s != 0.0f ? a / s : a; };
        m_LocalScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    Touch(TransformWatcher::Change::Parent);
    NotifyParentChanged();
    bool nowActive = GetGameObject().ActiveInHierarchy();
    if (wasActive != nowActive) GetGameObject().PropagateActive(nowActive);
}

void Transform::NotifyParentChanged() {
    for (const auto& c : GetGameObject().Components())
        if (c->IsAlive()) c->OnTransformParentChanged();
    for (Transform* child : m_Children) child->NotifyParentChanged();
}

int Transform::SiblingIndex() const {
    if (!m_Parent) return 0;
    auto& s = m_Parent->m_Children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    if (IsAlive()) GetEngine().TouchScene();
    auto& s = m_Parent->m_Children;
    std::erase(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Transform* c : m_Children) {
        if (!c->IsAlive() || c->GetGameObject().Name() != head) continue;
        if (rest.empty()) return c;
        if (Transform* found = c->Find(rest)) return found;
    }
    return nullptr;
}

}  // namespace engine
