#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with ordered children.
// Rotations are quaternions; Euler angles in degrees follow engine::Quaternions (z, then x, then
// y; read back in [0, 360)).
//
// World pose cache: the world position, rotation and matrix are worked out from the parent chain
// the first time they are read after a change and kept until the next one, since a race reads
// every racer's and every piece's pose many times a step and moves few of them. Every write goes
// through Touch, which already visits the subtree, and drops the kept values there; the few places
// that rewire a parent pointer directly (object creation, copies, a replaced transform, destroy)
// drop them too. The kept values are exactly what the walk gives (the position is the walk up the
// chain, not a product of cached matrices), so reading a pose never depends on when it was read.
// A Transform is always the first component of its object and cannot be removed.
//
// Change tracking: every write to a pose (own or through SetParent) bumps the version of this
// transform and of every transform below it, since their world poses moved with it, and tells
// their watchers. Systems that mirror poses (physics) watch the transforms they care about and
// so visit only what moved instead of comparing every pose every step.
//
// Quiet subtrees: a racer's body carries some forty objects (its model, effects, boards) that
// nothing reads while it rides, yet the body is placed every step. A transform whose world
// values and version nobody has read since its last change, that has no watcher, is no rect and
// whose children are all quiet too, is marked quiet by the write that reached it; the next pose
// write from above skips it and its subtree, since bumping its version again or dropping a cache
// that is already empty changes nothing anyone could see. Reading its version or filling a kept
// world value ends the quiet of the transform and of its quiet ancestors (so a quiet transform
// only ever has quiet children), and so does anything that hangs a transform under another or
// gives it a watcher. Parent changes are never skipped.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Transform;

// Told when a watched transform's world pose, its parent chain or its object's layer changed.
// Calls come synchronously from inside the write; a watcher only takes note.
class TransformWatcher {
public:
    enum class Change { Pose, Parent, Layer };
    virtual void TransformChanged(Transform& t, Change change) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override = default;

    // Local pose.
    Vec3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 p) {
        m_LocalPosition = p;
        Touch();
    }
    Quat LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quat q) {
        m_LocalRotation = q;
        Touch();
    }
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 s) {
        m_LocalScale = s;
        Touch();
    }
    Vec3 LocalEulerAngles() const { return Quaternions::ToEuler(m_LocalRotation); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quaternions::Euler(degrees)); }

    // World pose.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Quaternions::ToEuler(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quaternions::Euler(degrees)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;

    // Axes of the world rotation.
    Vec3 Forward() const { return Quaternions::Rotate(Rotation(), Vectors::Forward); }
    Vec3 Right() const { return Quaternions::Rotate(Rotation(), Vectors::Right); }
    Vec3 Up() const { return Quaternions::Rotate(Rotation(), Vectors::Up); }
    void SetForward(Vec3 f) { SetRotation(Quaternions::LookRotation(f, Vectors::Up)); }
    void SetUp(Vec3 up) { SetRotation(Quaternions::FromToRotation(Vectors::Up, up)); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;  // rotation only
    Vec3 InverseTransformDirection(Vec3 world) const;
    Vec3 TransformVector(Vec3 local) const;  // rotation and scale

    void Translate(Vec3 delta, bool worldSpace = false);
    // Rotate by Euler degrees, about the local axes by default.
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void Rotate(Vec3 axis, float degrees, bool worldSpace = false);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vectors::Up);
    void LookAt(const Transform& target, Vec3 worldUp = Vectors::Up) { LookAt(target.Position(), worldUp); }

    // Hierarchy. SetParent keeps the world pose by default: a reparented object
    // stays where it is seen.
    Transform* Parent() const { return m_Parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return m_Children; }
    std::size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(std::size_t i) const { return i < m_Children.size() ? m_Children[i] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Child by name, or a path "a/b/c" of names.
    Transform* Find(std::string_view path) const;

    // Bumped by every change of this transform's world pose (see the header comment).
    std::uint32_t Version() const {
        if (m_Quiet) Unquiet();
        return m_Version;
    }
    // One watcher per transform (null to stop); it follows the object if its transform is
    // replaced by a derived one.
    TransformWatcher* Watcher() const { return m_Watcher; }
    void SetWatcher(TransformWatcher* w) {
        m_Watcher = w;
        Unquiet();
    }
    // A rect transform (canvas element): a flag, so hot paths tell without a type query.
    bool IsRect() const { return m_IsRect; }

protected:
    bool m_IsRect = false;
    // A replacement transform of the same object now holds this one's place.
    virtual void OnAttached() {}
    // A rect transform's own local pose or its parent chain changed (not only its world pose
    // through a moved parent): what it places from its anchors may be out of date. Called only
    // for rects, so the plain transforms' writes pay nothing for it.
    virtual void OnRectMoved() {}

private:
    friend class GameObject;
    friend class Engine;
    void NotifyParentChanged();
    // The world pose of this transform and its subtree changed.
    void Touch(TransformWatcher::Change change = TransformWatcher::Change::Pose, bool own = true);
    // Forgets the kept world values of this transform and its subtree, and ends their quiet and
    // that of the parent chain (called where a parent pointer is rewired by hand).
    void DropWorldCache();
    void ForgetWorldValues();
    // Someone looked at this transform: it and its quiet ancestors are quiet no more.
    void Unquiet() const;
    enum : std::uint8_t { kCachedPosition = 1, kCachedRotation = 2, kCachedMatrix = 4 };
    Vec3 m_LocalPosition{0, 0, 0};
    Quat m_LocalRotation{1, 0, 0, 0};
    Vec3 m_LocalScale{1, 1, 1};
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    TransformWatcher* m_Watcher = nullptr;
    std::uint32_t m_Version = 0;
    mutable std::uint8_t m_Cached = 0;  // which of the kept world values below are current
    mutable bool m_Quiet = false;       // see "Quiet subtrees" above
    mutable Vec3 m_WorldPosition{0, 0, 0};
    mutable Quat m_WorldRotation{1, 0, 0, 0};
    mutable Mat4 m_WorldMatrix{1.0f};
};

}  // namespace engine
