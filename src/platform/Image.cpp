/*
 * Holds RGBA pictures in memory, reads and writes them as PNG, and crops, masks and scales them.
 * Pixels lie row by row from the top, four bytes each with no padding, and the codec calls, the
 * row copies and the index sums all depend on that layout. The operations leave their input alone
 * and return a new image. Failures in decoding or encoding are logged and come back as an empty
 * optional or an empty byte list.
 */
#include "platform/Image.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <png.h>
#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.hpp"
#include "platform/JsonText.hpp"

namespace platform {

// Negative sides become 0 before the size is worked out, so they give an empty image. The sides
// are widened before multiplying, so the product is not formed in int.
Image::Image(int w, int h, Rgba fill) : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h) {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

Rgba Image::At(int x, int y) const {
    // Reading outside the picture gives a default Rgba, so callers need no bounds check of their
    // own; Set likewise ignores such a position.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// libpng's simplified interface: no setjmp, errors come back in the png_image record.
std::optional<Image> DecodePng(std::span<const std::uint8_t> data) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // The record was zeroed above, so it can be freed on this path even when no data was given and
    // libpng was never called.
    if (data.empty() || !png_image_begin_read_from_memory(&png, data.data(), data.size())) {
        engine::Log::Error("Image is not a readable PNG ({})", data.empty() ? "no data" : png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // Refuse sizes a phone gallery never gives, before allocating for them: by total pixels, since a
    // tiny file can claim 16384x16384 (a gigabyte once decoded).
    constexpr png_uint_32 kMaxSide = 16384;
    constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;
    // The product is taken in 64 bits so it cannot wrap. A 16384x1024 picture is exactly at the
    // limit of 16777216 pixels and passes; 16384x1025 does not.
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide ||
        std::uint64_t{png.width} * png.height > kMaxPixels) {
        engine::Log::Error("PNG of {}x{} pixels is not accepted (at most 4096x4096 pixels)", png.width,
                           png.height);
        png_image_free(&png);
        return std::nullopt;
    }
    // Set after the header is read, because that step fills in the file's own format. This asks
    // libpng to convert whatever the file holds to 8-bit RGBA.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 means tightly packed rows, which is how Image stores them. On success
    // libpng releases its own state, so no free follows.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        engine::Log::Error("PNG could not be decoded ({})", png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

std::optional<Image> ReadPngFile(const std::string& path) {
    auto text = ReadTextFile(path);
    if (!text) {
        engine::Log::Error("Could not read image {}", path);
        return std::nullopt;
    }
    // The span looks straight into the text's buffer, which stays alive until the decoding is
    // done.
    return DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    // The pixel count must match the sides, because libpng gets only a pointer and would read past
    // a buffer that is too short.
    if (image.Empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        engine::Log::Error("Cannot encode an empty or malformed image as PNG");
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first pass only measures the encoded size; the second one writes into a buffer of that
    // size.
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) {
        engine::Log::Error("PNG could not be encoded ({})", png.message);
        png_image_free(&png);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        engine::Log::Error("PNG could not be encoded ({})", png.message);
        png_image_free(&png);
        return {};
    }
    // The write sets size to the bytes really used, so the buffer is trimmed to them.
    out.resize(size);
    return out;
}

bool WritePngFile(const std::string& path, const Image& image) {
    std::vector<std::uint8_t> bytes = EncodePng(image);
    // Empty means the encoding failed and was logged; returning here leaves a file already at the
    // path as it was.
    if (bytes.empty()) return false;
    return WriteTextFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Image CropCentreSquare(const Image& image) {
    if (image.Empty()) return {};
    int side = std::min(image.width, image.height);
    // An odd surplus leaves the extra column on the right or row at the bottom: 101x60 gives side
    // 60 and x0 20, dropping 20 columns on the left and 21 on the right.
    int x0 = (image.width - side) / 2;
    int y0 = (image.height - side) / 2;
    Image out(side, side);
    for (int y = 0; y < side; ++y)
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * side * 4],
                    &image.pixels[(static_cast<std::size_t>(y + y0) * image.width + x0) * 4],
                    static_cast<std::size_t>(side) * 4);
    return out;
}

// Clears the pixels whose centre lies outside the ellipse that touches all four edges. An empty
// image never enters the loops, so the zero radii are not divided by.
Image ClearOutsideOval(const Image& image) {
    Image out = image;
    const float rx = static_cast<float>(image.width) / 2, ry = static_cast<float>(image.height) / 2;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Distances are measured from the pixel's centre and scaled so the edge is at 1. In a
            // 4x4 image the corner gives -0.75 both ways, a sum of 1.125, and is cleared; its
            // neighbour gives 0.625 and stays.
            const float dx = (static_cast<float>(x) + 0.5f - rx) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - ry) / ry;
            if (dx * dx + dy * dy > 1) out.Set(x, y, {});
        }
    return out;
}

namespace {
// Averages 2x2 blocks (the odd last row or column on its own): one mipmap step.
Image Halve(const Image& image) {
    // Sides round down, so 5 columns give 2, made from the first four. A side of 1 stays 1, and
    // the limits on sx and sy then read that single line twice.
    int w = std::max(1, image.width / 2), h = std::max(1, image.height / 2);
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0}, n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = std::min(2 * x + dx, image.width - 1),
                        sy = std::min(2 * y + dy, image.height - 1);
                    const std::uint8_t* p =
                        &image.pixels[(static_cast<std::size_t>(sy) * image.width + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++n;
                }
            std::uint8_t* o = &out.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            // Adding n / 2 rounds to the nearest value instead of down: a sum of 10 over 4 pixels
            // gives 3, not 2.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    return out;
}
}  // namespace

Image Resize(const Image& source, int width, int height) {
    if (source.Empty() || width <= 0 || height <= 0) return {};
    // A big reduction first goes down by halves, as a mipmapped texture would, so that bilinear
    // sampling below never skips source pixels.
    Image halved;
    const Image* from = &source;
    // Stops as soon as either side is below twice its target. From 1000x1000 to 100x100 it goes
    // through 500 and 250 to 125, and the sampling below does the rest.
    while (from->width >= 2 * width && from->height >= 2 * height) {
        // From may already point at halved. That works because Halve builds a separate image and
        // the assignment happens only once it is complete.
        halved = Halve(*from);
        from = &halved;
    }
    const Image& image = *from;
    Image out(width, height);
    const float sx = static_cast<float>(image.width) / static_cast<float>(width);
    const float sy = static_cast<float>(image.height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        // Maps the centre of the output pixel to the source. Going from 2 rows to 4, row 1 lands
        // at 1.5 * 0.5 - 0.5 = 0.25, while row 0 gives -0.25 and is held at 0. Without that limit
        // the index could leave the picture.
        float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f,
                              static_cast<float>(image.height - 1));
        int y0 = static_cast<int>(fy);
        // On the last row both samples are the same row, so nothing is read beyond the end.
        int y1 = std::min(y0 + 1, image.height - 1);
        float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f,
                                  static_cast<float>(image.width - 1));
            int x0 = static_cast<int>(fx);
            int x1 = std::min(x0 + 1, image.width - 1);
            float tx = fx - static_cast<float>(x0);
            const std::uint8_t* p00 = &image.pixels[(static_cast<std::size_t>(y0) * image.width + x0) * 4];
            const std::uint8_t* p10 = &image.pixels[(static_cast<std::size_t>(y0) * image.width + x1) * 4];
            const std::uint8_t* p01 = &image.pixels[(static_cast<std::size_t>(y1) * image.width + x0) * 4];
            const std::uint8_t* p11 = &image.pixels[(static_cast<std::size_t>(y1) * image.width + x1) * 4];
            std::uint8_t* o = &out.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                // Blends along x on the upper and the lower row, then between the two along y.
                // Alpha is treated like the colours, each channel on its own.
                float top = static_cast<float>(p00[c]) +
                            (static_cast<float>(p10[c]) - static_cast<float>(p00[c])) * tx;
                float bottom = static_cast<float>(p01[c]) +
                               (static_cast<float>(p11[c]) - static_cast<float>(p01[c])) * tx;
                float v = top + (bottom - top) * ty;
                o[c] = static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
            }
        }
    }
    return out;
}

// Only ever shrinks: an image that already fits, an empty one, or a limit of 0 or less gives back
// an unchanged copy.
Image FitWithin(const Image& image, int maxSide) {
    if (image.Empty() || maxSide <= 0) return image;
    int longer = std::max(image.width, image.height);
    if (longer <= maxSide) return image;
    // Round the shorter side, keeping at least one pixel.
    auto scaled = [&](int side) {
        // For 4000x3000 and a limit of 1000 the shorter side becomes 750. For 5000x2 and a limit
        // of 100 it would round to 0, which Resize answers with an empty image, so it is raised to
        // 1.
        return std::max(
            1, static_cast<int>(std::nearbyint(static_cast<float>(side) * static_cast<float>(maxSide) /
                                               static_cast<float>(longer))));
    };
    // The longer side takes maxSide directly, free of rounding. For a square the height goes
    // through scaled, which gives maxSide as well.
    return Resize(image, image.width >= image.height ? maxSide : scaled(image.width),
                  image.height > image.width ? maxSide : scaled(image.height));
}

std::string Describe(const Image& image) {
    return fmt::format("image {}x{}", image.width, image.height);
}

}  // namespace platform
