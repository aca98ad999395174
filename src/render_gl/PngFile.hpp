#pragma once
// PNG files of RGBA pixels through libpng: the window's screenshots, and what the window tests
// read back. Pixels are held as the engine's textures hold them, rows from the bottom up.
#include <cstdint>
#include <string>
#include <vector>

namespace render_gl {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first
};

class PngFile {
public:
    // False with a sentence in `error` when the file cannot be written.
    static bool Write(const std::string& path, const PngImage& image, std::string& error);
    // False with a sentence in `error` when the file is missing or not a PNG.
    static bool Read(const std::string& path, PngImage& image, std::string& error);
};

}  // namespace render_gl
