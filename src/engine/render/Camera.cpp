/*
 * Keeps a camera's view settings and converts points between world, viewport and screen. The
 * conversions share one chain: PixelRect turns the rect into pixels, Aspect takes its shape unless
 * one was set, and HalfExtents turns that into the size of the view. The world, screen and ray
 * versions are built from the viewport ones, so a change there reaches them all. Enabled cameras
 * enrol with the PresentationSystem, which is where Main and AllCameras look for them.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/PresentationSystem.hpp"

namespace engine {

Camera* Camera::Main(Engine& engine) {
    auto* system = engine.FindSystem<PresentationSystem>();
    if (!system) return nullptr;
    // FindFirst walks in enrol order and stops at the first match, so with two tagged cameras the
    // one enabled earlier wins.
    return system->Cameras().FindFirst(
        [](const Camera& c) { return c.IsActiveAndEnabled() && c.GetGameObject().CompareTag(MainCameraTag); });
}

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    return e ? Main(*e) : nullptr;
}

void Camera::AllCameras(Engine& engine, std::vector<Camera*>& into) {
    into.clear();
    if (auto* system = engine.FindSystem<PresentationSystem>())
        system->Cameras().ForEach([&into](Camera& c) {
            if (c.IsActiveAndEnabled()) into.push_back(&c);
        });
    // An insertion sort: it keeps enable order among equal depths, as a stable sort does, without
    // the stable sort's buffer (a handful of cameras).
    for (std::size_t i = 1; i < into.size(); ++i)
        for (std::size_t j = i; j > 0 && into[j]->m_Depth < into[j - 1]->m_Depth; --j) std::swap(into[j], into[j - 1]);
}

void Camera::OnEnable() {
    GetEngine().GetSystem<PresentationSystem>().Cameras().Add(*this);
}

void Camera::OnDisable() {
    GetEngine().GetSystem<PresentationSystem>().Cameras().Remove(*this);
}

void Camera::SetFieldOfView(float degrees) {
    // Tested before the clamp because std::clamp hands a NaN straight back; infinities are refused
    // here too rather than clamped.
    if (!std::isfinite(degrees)) {
        Log::Warning("Camera '{}': field of view {} is not a number; kept {}", Name(), degrees,
                     m_FieldOfView);
        return;
    }
    m_FieldOfView = std::clamp(degrees, 0.00001f, 179.0f);
}

void Camera::SetReach(DrawSpan reach, const DrawWalls& walls) {
    // A refused reach leaves the old walls in place as well, so reach and walls change only as a
    // pair.
    if (!reach.IsValid()) {
        Log::Warning("Camera '{}': reach {}..{} refused; kept {}..{}", Name(), reach.from, reach.to, m_Reach.from,
                     m_Reach.to);
        return;
    }
    m_Reach = reach;
    m_Walls = walls;
}

void Camera::SetNearClipPlane(float distance) {
    // Written as !(distance > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negatives.
    if (!(distance > 0) || !std::isfinite(distance)) {
        Log::Warning("Camera '{}': near clip plane {} must be positive; kept {}", Name(), distance, m_Near);
        return;
    }
    m_Near = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > 0) || !std::isfinite(distance)) {
        Log::Warning("Camera '{}': far clip plane {} must be positive; kept {}", Name(), distance, m_Far);
        return;
    }
    m_Far = distance;
}

void Camera::SetAspect(float aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        Log::Warning("Camera '{}': aspect {} must be positive; following the screen", Name(), aspect);
        // Unlike the clip planes, a bad value does not keep the old one: 0 makes Aspect() follow
        // the pixel rect again.
        m_Aspect = 0;
        return;
    }
    m_Aspect = aspect;
}

Vec2 Camera::DefaultScreenSize() const {
    if (m_Target) return Vec2(static_cast<float>(m_Target->Width()), static_cast<float>(m_Target->Height()));
    const Input& in = GetEngine().GetInput();
    return Vec2(static_cast<float>(in.ScreenWidth()), static_cast<float>(in.ScreenHeight()));
}

Vec2 Camera::CheckedSize(Vec2 screenSize) const {
    if (screenSize.x > 0 && screenSize.y > 0) return screenSize;
    Log::Warning("Camera '{}': screen size {}x{} is empty; using 1x1", Name(), screenSize.x, screenSize.y);
    return Vec2(1, 1);
}

Vec4 Camera::PixelRect(Vec2 screenSize) const {
    const Vec2 s = CheckedSize(screenSize);
    // The rect is clipped to the screen, as a viewport that hangs off an edge draws only its inside.
    const float x0 = std::clamp(m_Rect.x, 0.0f, 1.0f), y0 = std::clamp(m_Rect.y, 0.0f, 1.0f);
    // The far edges are clamped, not the width, so a rect that hangs off loses only its outer
    // part: x 0.75 and width 0.5 on a 1920 pixel screen run from 0.75 to 1, giving a left edge of
    // 1440 and a width of 480.
    const float x1 = std::clamp(m_Rect.x + m_Rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(m_Rect.y + m_Rect.height, 0.0f, 1.0f);
    Vec4 r{x0 * s.x, y0 * s.y, (x1 - x0) * s.x, (y1 - y0) * s.y};
    // A rect of no area keeps one pixel so the conversions stay finite.
    r.z = std::max(r.z, 1.0f);
    r.w = std::max(r.w, 1.0f);
    return r;
}

float Camera::Aspect(Vec2 screenSize) const {
    if (m_Aspect > 0) return m_Aspect;
    const Vec4 r = PixelRect(screenSize);
    return r.z / r.w;
}

Vec2 Camera::HalfExtents(float aspect) const {
    if (m_Orthographic) return Vec2(m_OrthographicSize * aspect, m_OrthographicSize);
    // The tangent of half the vertical angle is the half height at distance 1: 60 degrees gives
    // about 0.577, and an aspect of 2 makes the half width about 1.155.
    const float tanHalf = std::tan(m_FieldOfView * Mathf::Deg2Rad * 0.5f);
    return Vec2(tanHalf * aspect, tanHalf);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, Vec2 screenSize) const {
    const Transform& t = GetTransform();
    const Vec3 local = Quaternions::Rotate(Quaternions::Inverse(t.Rotation()), world - t.Position());
    const Vec2 half = HalfExtents(Aspect(screenSize));
    float scale = 1;
    if (!m_Orthographic) {
        // A point in the camera's plane projects to infinity; keep it finite and on its side.
        float z = local.z;
        if (std::fabs(z) < 1e-7f) z = z < 0 ? -1e-7f : 1e-7f;
        scale = 1.0f / z;
    }
    // The depth goes out undivided, since ViewportToWorldPoint needs it to undo the perspective.
    // With a half extent of 1, a local point (1, 0, 2) lands at x 0.5 + 0.5 * 1 / 2 = 0.75, and
    // the way back gives (0.75 * 2 - 1) * 1 * 2 = 1.
    return Vec3(0.5f + 0.5f * local.x * scale / half.x, 0.5f + 0.5f * local.y * scale / half.y, local.z);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport, Vec2 screenSize) const {
    const Transform& t = GetTransform();
    const Vec2 half = HalfExtents(Aspect(screenSize));
    // Orthographic half extents are already in world units, so only a perspective view widens with
    // depth.
    const float depth = m_Orthographic ? 1.0f : viewport.z;
    const Vec3 local{(viewport.x * 2 - 1) * half.x * depth, (viewport.y * 2 - 1) * half.y * depth,
                     viewport.z};
    return t.Position() + Quaternions::Rotate(t.Rotation(), local);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 vp, Vec2 screenSize) const {
    const Vec4 r = PixelRect(screenSize);
    return Vec3(r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen, Vec2 screenSize) const {
    const Vec4 r = PixelRect(screenSize);
    return Vec3((screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world, screenSize), screenSize);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen, screenSize), screenSize);
}

Ray Camera::ViewportPointToRay(Vec2 vp, Vec2 screenSize) const {
    // The near distance serves as the viewport depth, which puts the origin on the near plane.
    // Perspective rays fan out from the camera's position through that point; orthographic ones
    // all run parallel to forward.
    const Vec3 origin = ViewportToWorldPoint(Vec3(vp, m_Near), screenSize);
    const Vec3 dir = m_Orthographic ? GetTransform().Forward() : origin - GetTransform().Position();
    return Ray{origin, Vector3f::Normalized(dir)};
}

Ray Camera::ScreenPointToRay(Vec2 screen, Vec2 screenSize) const {
    // The zero depth is dropped again below, as ViewportPointToRay supplies its own.
    const Vec3 vp = ScreenToViewportPoint(Vec3(screen, 0), screenSize);
    return ViewportPointToRay(Vec2(vp), screenSize);
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Mat4 pose = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The product applies right to left: the inverse pose brings a point into camera space, then
    // the z flip turns the camera's +z forward into the -z that view space looks down. A point 5
    // units ahead ends at z -5.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(Vec2 screenSize) const {
    const float aspect = Aspect(screenSize);
    if (m_Orthographic) {
        const float h = m_OrthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, m_Near, m_Far);
    }
    return glm::perspective(m_FieldOfView * Mathf::Deg2Rad, aspect, m_Near, m_Far);
}

}  // namespace engine
