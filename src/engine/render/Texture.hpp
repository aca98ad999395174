#pragma once
// A texture as presentation state: a name and a size, with optional RGBA8 pixels for the few
// textures the game reads or writes on the CPU (pictures, screenshots). Textures are shared
// between materials through std::shared_ptr. A RenderTexture is one a camera draws into.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height);
    virtual ~Texture() = default;
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    // True for a RenderTexture: its pixels are drawn by a camera, not given by the game.
    virtual bool IsRenderTarget() const { return false; }

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Pixels are row by row from the bottom row up, four bytes each (r, g, b, a).
    bool HasPixels() const { return !m_Pixels.empty(); }
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }
    // Rejects (with a log line) a buffer whose size is not width * height * 4.
    bool SetPixels(std::vector<std::uint8_t> rgba);
    // Allocate a cleared buffer so single pixels can be written.
    void AllocatePixels(Color clear = Color{0, 0, 0, 0});
    // Out-of-range coordinates or a texture without pixels log and read as clear black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

private:
    bool InRange(int x, int y, const char* what) const;

    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint8_t> m_Pixels;
};

}  // namespace engine
