/*
 * Converts between bottom-up RGBA pixels in memory and PNG files, whose rows run top down, so both
 * directions flip the picture. Writing goes row by row through libpng's low-level interface, which
 * reports errors by jumping back; reading uses its simplified interface, which returns a status
 * and a message.
 */
#include "render_gl/PngFile.hpp"

#include <png.h>

#include <cstdio>
#include <memory>

namespace render_gl {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool PngFile::Write(const std::string& path, const PngImage& image, std::string& error) {
    // The buffer must match the size exactly, as the row loop reads it unchecked: 2 x 3 pixels
    // need 24 bytes. Widening before multiplying keeps large sizes from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "no picture to write to " + path;
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        error = "libpng does not start";
        return false;
    }
    // A libpng error in any later call jumps back here with a nonzero value. The file is opened
    // before this point, so the return still closes it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "writing " + path + " failed";
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    // The last row in memory is the picture's top: with height 3, rows go out as 2, 1, 0.
    for (int row = image.height - 1; row >= 0; --row)
        png_write_row(png, image.rgba.data() + static_cast<std::size_t>(row) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool PngFile::Read(const std::string& path, PngImage& image, std::string& error) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        error = "cannot read " + path + ": " + img.message;
        return false;
    }
    // Must be set before the size and stride macros below, which derive their bytes per pixel from
    // it.
    img.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(img.width);
    image.height = static_cast<int>(img.height);
    image.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    // A negative stride stores the rows bottom first.
    if (!png_image_finish_read(&img, nullptr, image.rgba.data(),
                               -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(img)), nullptr)) {
        // By now the caller's image already has the new size, so its old contents are lost even on
        // failure.
        error = "cannot read " + path + ": " + img.message;
        png_image_free(&img);
        return false;
    }
    return true;
}

}  // namespace render_gl
