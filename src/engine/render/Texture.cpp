/*
 * Stores a texture's CPU pixels in one flat byte array and converts between those bytes and float
 * colours. The array starts empty and is filled whole, either by SetPixels taking over a caller's
 * buffer or by AllocatePixels writing one colour; until then, GetPixel and SetPixel log and do
 * nothing else but return clear black or leave. Both single-pixel calls go through InRange before
 * computing a byte offset.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
// Clamps first so out-of-range colours saturate instead of wrapping, then rounds: 0.5 gives 127.5,
// stored as 128 in the default rounding mode and read back as about 0.502.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : m_Name(std::move(name)), m_Width(std::max(0, width)), m_Height(std::max(0, height)) {
    if (width < 0 || height < 0)
        Log::Warning("Texture '{}' was given a negative size {}x{}; using {}x{}", m_Name, width, height,
                     m_Width, m_Height);
}

bool Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    // Each side is widened before multiplying, so a large texture does not overflow int.
    const std::size_t expected = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) * 4;
    if (rgba.size() != expected) {
        Log::Error("Texture '{}' ({}x{}) expects {} bytes of pixels, got {}", m_Name, m_Width, m_Height,
                   expected, rgba.size());
        return false;
    }
    m_Pixels = std::move(rgba);
    return true;
}

void Texture::AllocatePixels(Color clear) {
    m_Pixels.resize(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) * 4);
    for (std::size_t i = 0; i < m_Pixels.size(); i += 4) {
        m_Pixels[i] = ToByte(clear.r);
        m_Pixels[i + 1] = ToByte(clear.g);
        m_Pixels[i + 2] = ToByte(clear.b);
        m_Pixels[i + 3] = ToByte(clear.a);
    }
}

bool Texture::InRange(int x, int y, const char* what) const {
    // Checked first: a sized texture can still have an empty array, which valid coordinates would
    // index past.
    if (!HasPixels()) {
        Log::Warning("Texture '{}' has no pixels to {}", m_Name, what);
        return false;
    }
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        Log::Warning("Texture '{}': pixel ({}, {}) is outside {}x{}", m_Name, x, y, m_Width, m_Height);
        return false;
    }
    return true;
}

Color Texture::GetPixel(int x, int y) const {
    if (!InRange(x, y, "read")) return Color{0, 0, 0, 0};
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4;
    return Color{m_Pixels[i] / 255.0f, m_Pixels[i + 1] / 255.0f, m_Pixels[i + 2] / 255.0f,
                 m_Pixels[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (!InRange(x, y, "write")) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4;
    m_Pixels[i] = ToByte(c.r);
    m_Pixels[i + 1] = ToByte(c.g);
    m_Pixels[i + 2] = ToByte(c.b);
    m_Pixels[i + 3] = ToByte(c.a);
}

}  // namespace engine
