#pragma once
// An image in memory as 8-bit RGBA rows, top row first, and the few things the profile picture
// needs of it: PNG decode and encode (libpng), a centre-square crop and a bilinear resize.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h, Rgba fill = {});
    bool Empty() const { return width <= 0 || height <= 0; }
    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba c);
};

// None (logged) for data that is not a PNG or is damaged.
std::optional<Image> DecodePng(std::span<const std::uint8_t> data);
std::optional<Image> ReadPngFile(const std::string& path);
// Empty (logged) for an empty image.
std::vector<std::uint8_t> EncodePng(const Image& image);
bool WritePngFile(const std::string& path, const Image& image);

// The largest centred square; a landscape image loses equal columns left and right (the odd one
// on the right), a portrait one equal rows top and bottom (the odd one at the bottom).
Image CropCentreSquare(const Image& image);
// The pixels outside the ellipse inscribed in the image (tested at pixel centres) made
// transparent black, as an oval crop on a transparent background leaves them.
Image ClearOutsideOval(const Image& image);
// Bilinear, sampling pixel centres; an empty source or size gives an empty image.
Image Resize(const Image& image, int width, int height);
// Shrunk so its longer side is at most maxSide, keeping its shape; never enlarged.
Image FitWithin(const Image& image, int maxSide);

std::string Describe(const Image& image);

}  // namespace platform
