/*
 * Gives layout the size an image would like and builds the single quad it is drawn with. Sprite
 * data is looked up by name on each call, not kept here. When no size is found, SpriteSize returns
 * zero, and the other methods take that as unknown: SetNativeSize warns and changes nothing, and
 * the mesh skips aspect fitting.
 */
#include "engine/canvas/Image.hpp"

#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

const SpriteLibrary* Library(const Component& c) {
    return c.GetEngine().FindSystem<SpriteLibrary>();
}

}  // namespace

Vec2 Image::SpriteSize() const {
    if (m_Sprite.empty()) return Vec2(0.0f);
    if (const SpriteLibrary* lib = Library(*this))
        if (const SpriteInfo* info = lib->Find(m_Sprite)) return info->size;
    return Vec2(0.0f);
}

void Image::SetNativeSize() {
    const Vec2 size = SpriteSize();
    if (size == Vec2(0.0f)) {
        Log::Warning("Image \"{}\" has no sprite size to take its native size from (sprite \"{}\").", Name(),
                     m_Sprite);
        return;
    }
    RectTransform& rt = GetRectTransform();
    // Brings the anchors together first, since the size delta equals the full size only when they
    // don't stretch the rectangle.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta(size);
}

LayoutValues Image::GetLayoutValues(int axis) const {
    const int a = axis == 0 ? 0 : 1;
    float preferred = 0;
    if (!m_Sprite.empty()) {
        // Sliced and tiled images ask only for room for their borders, not the whole picture: left
        // and right borders of 8 give a preferred width of 16.
        if (m_Type == Type::Sliced || m_Type == Type::Tiled) {
            if (const SpriteLibrary* lib = Library(*this))
                if (const SpriteInfo* info = lib->Find(m_Sprite))
                    preferred = a == 0 ? info->border.x + info->border.z : info->border.y + info->border.w;
        } else {
            preferred = SpriteSize()[a];
        }
    }
    return LayoutValues{0, preferred, -1};
}

void Image::OnPopulateMesh(VertexBuffer& vb) {
    vb.Clear();
    UiRect r = GetRectTransform().Rect();
    const Vec2 sprite = SpriteSize();
    // The checks for sizes above zero protect the divisions below.
    if (m_PreserveAspect && (m_Type == Type::Simple || m_Type == Type::Filled) && sprite.x > 0 &&
        sprite.y > 0 && r.width > 0 && r.height > 0) {
        // Fit inside the rectangle around the pivot, the picture whole and unstretched.
        const float spriteRatio = sprite.x / sprite.y;
        const float rectRatio = r.width / r.height;
        const Vec2 pivot = GetRectTransform().Pivot();
        // A sprite wider in proportion than the rectangle keeps the full width and loses height:
        // 200 by 100 in a 100 by 100 rectangle becomes 100 by 50, raised by 25 with the pivot at
        // the middle.
        if (spriteRatio > rectRatio) {
            const float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            const float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    Vec2 uvMin(0, 0), uvMax(1, 1);
    if (m_Type == Type::Filled &&
        (m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical)) {
        // Leaves the mesh empty, as the buffer was cleared above.
        if (m_FillAmount <= 0) return;
        const int axis = m_FillMethod == FillMethod::Horizontal ? 0 : 1;
        const float size = axis == 0 ? r.width : r.height;
        // Cuts the quad and its texture range by the same share, so the picture is cropped, not
        // squeezed. A fill of 0.25 on a width of 200 cuts 150: origin 0 keeps u from 0 to 0.25,
        // origin 1 moves x by 150 and keeps 0.75 to 1. This works on the rectangle already fitted
        // to the aspect.
        const float cut = size * (1.0f - m_FillAmount);
        const float uvCut = 1.0f - m_FillAmount;
        // Origin 0 keeps the low side (left or bottom), origin 1 the high side.
        if (m_FillOrigin == 1) {
            if (axis == 0)
                r.x += cut;
            else
                r.y += cut;
            uvMin[axis] += uvCut;
        } else {
            uvMax[axis] -= uvCut;
        }
        if (axis == 0)
            r.width -= cut;
        else
            r.height -= cut;
    }
    // Radial fills, slicing and tiling are drawn by the window from these values; the mesh
    // here is their bounding quad.
    const Color32 c = Color32::FromColor(GetColor());
    vb.AddVert(Vec3(r.XMin(), r.YMin(), 0), c, Vec2(uvMin.x, uvMin.y));
    vb.AddVert(Vec3(r.XMin(), r.YMax(), 0), c, Vec2(uvMin.x, uvMax.y));
    vb.AddVert(Vec3(r.XMax(), r.YMax(), 0), c, Vec2(uvMax.x, uvMax.y));
    vb.AddVert(Vec3(r.XMax(), r.YMin(), 0), c, Vec2(uvMax.x, uvMin.y));
    vb.AddTriangle(0, 1, 2);
    vb.AddTriangle(2, 3, 0);
}

}  // namespace engine
