#pragma once
// A camera as presentation state: projection settings and the conversions between world,
// viewport and screen points that game code uses to anchor UI to 3D objects and to pick.
//
// Conventions, as the game was written for: the camera looks along its transform's +z with +y
// up (left-handed), the field of view is vertical in degrees, viewport points run 0..1 from the
// bottom-left corner, screen points are pixels from the bottom-left corner, and the z of a
// screen or viewport point is the distance in world units in front of the camera along its
// forward axis. The camera's scale is ignored. The conversions take the screen size explicitly;
// the overloads without it use the target texture's size when there is one, else the engine's
// input screen size. A camera with a target texture draws into it instead of the screen.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/DrawSpan.hpp"
#include "engine/render/Ray.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// The part of the screen a camera draws to, as fractions of the screen.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

class Camera : public Component {
public:
    std::string DumpState() const override;  // for the scene dump
    static constexpr std::string_view MainCameraTag = "MainCamera";

    // The first enabled camera, on an active object tagged "MainCamera", in the order cameras
    // were enabled; null when there is none.
    static Camera* Main(Engine& engine);
    static Camera* Main();  // of Engine::Current()
    // Every enabled camera on an active object, by depth (lowest first), then enable order, into
    // the caller's list (cleared first; a list kept across frames keeps its room, so drawing a
    // frame asks nothing of the heap).
    static void AllCameras(Engine& engine, std::vector<Camera*>& into);

    Camera() = default;
    Camera(const Camera& other) = default;

    // ---- projection ----
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);  // clamped to [0.00001, 179]
    float NearClipPlane() const { return m_Near; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return m_Far; }
    void SetFarClipPlane(float distance);
    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool on) { m_Orthographic = on; }
    // Half the vertical size of the view in world units, for orthographic cameras.
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    // Width over height; follows the pixel rect unless set.
    float Aspect(Vec2 screenSize) const;
    void SetAspect(float aspect);
    void ResetAspect() { m_Aspect = 0; }

    // ---- drawing ----
    float Depth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    Color BackgroundColor() const { return m_Background; }
    void SetBackgroundColor(Color c) { m_Background = c; }
    CameraClearFlags ClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(CameraClearFlags f) { m_ClearFlags = f; }
    int CullingMask() const { return m_CullingMask; }
    void SetCullingMask(int mask) { m_CullingMask = mask; }
    bool Renders(int layer) const { return layer >= 0 && layer < 32 && (m_CullingMask & (1 << layer)) != 0; }
    ViewportRect Rect() const { return m_Rect; }
    void SetRect(ViewportRect r) { m_Rect = r; }
    // How far along the game's line this camera sees (DrawSpan.hpp): renderers whose span misses
    // it are not drawn where `walls` hide them (by default everywhere). The whole line unless
    // set; a reach with a NaN end or its ends the wrong way round is refused with a warning.
    const DrawSpan& Reach() const { return m_Reach; }
    const DrawWalls& ReachWalls() const { return m_Walls; }
    void SetReach(DrawSpan reach, const DrawWalls& walls = DrawWalls::Closed());
    bool Reaches(const DrawSpan& span) const { return m_Reach.Overlaps(span); }
    const std::shared_ptr<Texture>& TargetTexture() const { return m_Target; }
    void SetTargetTexture(std::shared_ptr<Texture> t) { m_Target = std::move(t); }

    // The size conversions use when none is given.
    Vec2 DefaultScreenSize() const;
    // The camera's area of the screen in pixels: (x, y, width, height).
    Vec4 PixelRect(Vec2 screenSize) const;

    // ---- conversions ----
    Vec3 WorldToViewportPoint(Vec3 world, Vec2 screenSize) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport, Vec2 screenSize) const;
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport, Vec2 screenSize) const;
    Vec3 ScreenToViewportPoint(Vec3 screen, Vec2 screenSize) const;
    // From the near plane through the point (along the forward axis when orthographic).
    Ray ScreenPointToRay(Vec2 screen, Vec2 screenSize) const;
    Ray ViewportPointToRay(Vec2 viewport, Vec2 screenSize) const;

    Vec3 WorldToViewportPoint(Vec3 world) const { return WorldToViewportPoint(world, DefaultScreenSize()); }
    Vec3 ViewportToWorldPoint(Vec3 vp) const { return ViewportToWorldPoint(vp, DefaultScreenSize()); }
    Vec3 WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world, DefaultScreenSize()); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return ScreenToWorldPoint(screen, DefaultScreenSize()); }
    Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(screen, DefaultScreenSize()); }
    Ray ViewportPointToRay(Vec2 vp) const { return ViewportPointToRay(vp, DefaultScreenSize()); }

    // Matrices in the usual graphics-API convention (view space looks down -z, clip depth
    // -1..1), for the window's drawing.
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix(Vec2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half sizes of the view at distance 1 (perspective) or absolute (orthographic).
    Vec2 HalfExtents(float aspect) const;
    Vec2 CheckedSize(Vec2 screenSize) const;

    float m_FieldOfView = 60;
    float m_Near = 0.3f;
    float m_Far = 1000;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5;
    float m_Aspect = 0;  // 0: from the pixel rect
    float m_Depth = 0;
    Color m_Background{0.19f, 0.3f, 0.47f, 0};
    CameraClearFlags m_ClearFlags = CameraClearFlags::Skybox;
    int m_CullingMask = -1;
    ViewportRect m_Rect;
    DrawSpan m_Reach;
    DrawWalls m_Walls;
    std::shared_ptr<Texture> m_Target;
};

}  // namespace engine
