// Images for the profile picture: PNG round trip through libpng, damaged data, the centre-square
// crop and the shrinking of big pictures.
#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "platform/DesktopGallery.hpp"
#include "platform/Image.hpp"
#include "support/EngineFixture.hpp"

namespace {

using platform::Image;
using platform::Rgba;

// Each pixel says where it is, so a crop or a copy that is off by one shows.
Image Gradient(int w, int h) {
    // Red holds the column, green the row, blue a constant and alpha falls as the column rises:
    // pixel (3, 5) is {3, 5, 7, 252}. The casts wrap at 256, so positions stay unique only up to
    // 256 pixels a side.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y,
                    Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7,
                         static_cast<std::uint8_t>(255 - x)});
    return img;
}

class ImageTest : public testing_support::EngineTest {};

// Goes through memory first and then through a file, comparing whole pixel buffers. The varying
// alpha of the gradient means that a codec which dropped or premultiplied alpha would change the
// bytes.
TEST_F(ImageTest, PngRoundTripKeepsEveryPixelAndItsAlpha) {
    Image original = Gradient(37, 19);
    std::vector<std::uint8_t> png = platform::EncodePng(original);
    // A PNG starts with an eight-byte signature whose second byte is the letter P. The size is
    // asserted first so that indexing png[1] is valid.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto decoded = platform::DecodePng(png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 37);
    EXPECT_EQ(decoded->height, 19);
    EXPECT_EQ(decoded->pixels, original.pixels);

    platform_test::ScratchDir dir;
    ASSERT_TRUE(platform::WritePngFile(dir.File("pic.png"), original));
    auto read = platform::ReadPngFile(dir.File("pic.png"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pixels, original.pixels);
}

TEST_F(ImageTest, DamagedOrMissingDataIsLoggedNotDecoded) {
    std::vector<std::uint8_t> png = platform::EncodePng(Gradient(8, 8));
    // Half the file keeps a valid signature but loses its end, so the decoder fails later than it
    // does for the plain text or the empty buffer.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    for (const auto& bytes : {truncated, text, std::vector<std::uint8_t>{}}) {
        // Cleared for each input, so that an error logged for an earlier one cannot satisfy the
        // check for this one.
        LogLines().Clear();
        EXPECT_FALSE(platform::DecodePng(bytes).has_value());
        EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "PNG"));
    }
    EXPECT_FALSE(platform::ReadPngFile("/nonexistent/pic.png").has_value());
    // An image without pixels encodes to no bytes at all rather than to a PNG of size zero.
    EXPECT_TRUE(platform::EncodePng(Image{}).empty());
}

// The PNG with its header claiming another size (the pixel data stays that of the small image).
std::vector<std::uint8_t> Claiming(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
    // Writes a 32-bit value with the high byte first, as PNG stores its integers: 4097 is 0x1001
    // and becomes 00 00 10 01.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w);  // signature 8, length 4, "IHDR" 4
    put(20, h);
    // The header's checksum has to match the new size, otherwise the decoder would fail on the
    // checksum and the size limit would not be tested. Bytes 12 to 28 are covered: 4 of type and
    // 13 of data.
    std::uint32_t crc = 0xffffffffu;  // over "IHDR" and its 13 bytes
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        // One bit of the reflected CRC-32 per turn. The subtraction gives all ones when the low
        // bit is set and zero otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // The checksum follows the header data, at 8 + 4 + 4 + 13 = 29, and is stored inverted.
    put(29, crc ^ 0xffffffffu);
    return png;
}

TEST_F(ImageTest, PicturesAreBoundedByTotalPixelsBeforeDecoding) {
    const std::vector<std::uint8_t> small = platform::EncodePng(Gradient(8, 8));
    struct Case {
        std::uint32_t w, h;
        bool refused;
    };
    // The limit is on the product, not on a side: 16384 x 1024 and 4096 x 4096 are both 16,777,216
    // pixels and pass, while 4097 x 4096 is 16,781,312 and is refused.
    for (const Case c : {Case{16384, 16384, true}, Case{4097, 4096, true}, Case{16384, 1024, false},
                         Case{4096, 4096, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        LogLines().Clear();
        EXPECT_FALSE(platform::DecodePng(Claiming(small, c.w, c.h)).has_value());  // the data is too short
        // Every case fails to decode, so only the message tells a refusal by size from a failure
        // on the short data. Exactly one line may be logged either way.
        EXPECT_EQ(LogLines().Contains(engine::LogLevel::Error, "is not accepted"), c.refused);
        EXPECT_EQ(LogLines().Lines().size(), 1u);
    }
}

TEST_F(ImageTest, CropTakesTheCentreSquare) {
    struct Case {
        int w, h, side, x0, y0;
    };
    // The offset is half the surplus, rounded down: 11 x 6 leaves 5 spare columns, so the crop
    // starts at column 2. A picture that is already square comes back from offset 0.
    for (const Case& c : {Case{10, 6, 6, 2, 0}, Case{11, 6, 6, 2, 0}, Case{6, 10, 6, 0, 2},
                          Case{6, 9, 6, 0, 1}, Case{5, 5, 5, 0, 0}, Case{1, 4, 1, 0, 1}}) {
        Image src = Gradient(c.w, c.h);
        Image sq = platform::CropCentreSquare(src);
        ASSERT_EQ(sq.width, c.side) << c.w << "x" << c.h;
        ASSERT_EQ(sq.height, c.side);
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x)
                ASSERT_EQ(sq.At(x, y), src.At(x + c.x0, y + c.y0)) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(platform::CropCentreSquare(Image{}).Empty());
}

TEST_F(ImageTest, BigPicturesShrinkToTheirLimitKeepingTheirShape) {
    Image flat(300, 100, Rgba{200, 100, 50, 255});
    // The longer side is brought to the limit and the other follows: 300 becomes 120, a factor of
    // 0.4, so 100 becomes 40.
    Image fit = platform::FitWithin(flat, 120);
    EXPECT_EQ(fit.width, 120);
    EXPECT_EQ(fit.height, 40);
    EXPECT_EQ(fit.At(60, 20), (Rgba{200, 100, 50, 255}));
    EXPECT_EQ(platform::FitWithin(flat, 400).width, 300);  // never enlarged

    // A half-black, half-white picture keeps its halves when halved.
    Image halves(8, 2, Rgba{0, 0, 0, 255});
    for (int x = 4; x < 8; ++x)
        for (int y = 0; y < 2; ++y) halves.Set(x, y, Rgba{255, 255, 255, 255});
    // Each target pixel stands for a 2 x 2 block of the source. The colour edge at column 4 lies
    // between target pixels 1 and 2, so no pixel should mix black and white.
    Image small = platform::Resize(halves, 4, 1);
    EXPECT_EQ(small.At(0, 0).r, 0);
    EXPECT_EQ(small.At(1, 0).r, 0);
    EXPECT_EQ(small.At(2, 0).r, 255);
    EXPECT_EQ(small.At(3, 0).r, 255);
}

TEST_F(ImageTest, GalleryPicksTheConfiguredFileAndCropsItsCentre) {
    platform_test::ScratchDir dir;
    ASSERT_TRUE(platform::WritePngFile(dir.File("photo.png"), Gradient(40, 20)));
    // The settings are shared with the gallery, so the changes made further down reach it without
    // building a new one.
    auto settings = std::make_shared<platform::PlatformSettings>();
    platform::DesktopGallery gallery(settings);

    std::vector<std::optional<std::string>> picks;
    gallery.PickImage("", "image/*", [&](const std::optional<std::string>& p) { picks.push_back(p); });
    EXPECT_TRUE(gallery.IsPickerBusy());
    // Delivers the first pick while the configured path is still empty. The path is set only after
    // this tick, so the two picks see different settings.
    gallery.Tick();
    settings->gallery.pickedImagePath = dir.File("photo.png");
    gallery.PickImage("", "image/*", [&](const std::optional<std::string>& p) { picks.push_back(p); });
    gallery.Tick();
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_FALSE(picks[0].has_value());  // no file configured: the player cancelled
    ASSERT_EQ(picks[1], dir.File("photo.png"));

    // The second argument limits the longer side, so the 40 x 20 photo loads as 30 x 15 and its
    // centre square has a side of 15.
    auto loaded = gallery.LoadImage(*picks[1], 30);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 30);
    EXPECT_EQ(loaded->height, 15);

    std::vector<platform::CropResult> done, finished;
    // The listener and the callback given to OpenCropper must each hear the same crop once, and
    // only on the tick after opening.
    gallery.AddCropFinishedListener([&](const platform::CropResult& r) { finished.push_back(r); });
    gallery.OpenCropper(*loaded, {}, [&](const platform::CropResult& r) { done.push_back(r); });
    EXPECT_TRUE(gallery.IsCropperOpen());
    gallery.Tick();
    EXPECT_FALSE(gallery.IsCropperOpen());
    ASSERT_EQ(done.size(), 1u);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(done[0].success);
    EXPECT_EQ(done[0].cropped.width, 15);
    // An oval crop on a transparent background: the centre square, its corners cleared.
    EXPECT_EQ(done[0].cropped.pixels, platform::ClearOutsideOval(platform::CropCentreSquare(*loaded)).pixels);
    EXPECT_EQ(done[0].cropped.At(0, 0).a, 0);

    settings->gallery.cropSucceeds = false;
    gallery.OpenCropper(*loaded, {}, [&](const platform::CropResult& r) { done.push_back(r); });
    // Shutdown must answer the open crop itself. The tick after it would show a second answer as a
    // third entry in done.
    gallery.Shutdown();  // pending: cancelled, once
    gallery.Tick();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_FALSE(done[1].success);
    EXPECT_TRUE(done[1].cropped.Empty());
}

}  // namespace
