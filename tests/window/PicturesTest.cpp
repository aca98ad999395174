// Every picture the game registers, drawn by the window under Xvfb: each sprite name shows a
// picture of its own (not an empty cell, not one flat colour), the currencies look unlike each
// other, and names made from data (flags, cards, worlds, profile pictures) get theirs too.
// FLOATRACE_KEEP_SCREENSHOT=<file> keeps the sheet as a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/WindowRunner.hpp"
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "render_gl/PngFile.hpp"
#include "ui/UiStyle.hpp"

namespace {

// Lays the sprite names out as a grid of 80-pixel cells on a mid-grey sheet, has the window draw
// one frame, and judges each cell by its pixels. The test places the images from the top left, and
// Measure finds the same cells again in the captured bytes, so both must agree on cell size,
// column count and order of names. The resulting cells share their indices with the names, which
// lets two pictures be compared by name.
constexpr int kWidth = 960, kHeight = 900, kCell = 80, kColumns = kWidth / kCell;

struct Sheet {
    std::vector<std::uint8_t> rgba;  // rows from the bottom up
    // The row stride is kWidth and nothing is bounds-checked, so the capture must have exactly the
    // expected size and x and y must lie inside it.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
    }
};

struct Cell {
    int painted = 0;             // pixels unlike the background
    std::set<int> colours;       // coarse colours of those pixels
    double r = 0, g = 0, b = 0;  // their mean colour
};

// Layout counts rows from the top while the bytes start at the bottom, hence the flip: index 13 is
// column 1, row 1, so cx = 80 and cy = 900 - 160 = 740.
Cell Measure(const Sheet& sheet, int index) {
    const int cx = (index % kColumns) * kCell, cy = kHeight - (index / kColumns + 1) * kCell;
    Cell cell;
    for (int y = cy; y < cy + kCell; ++y)
        for (int x = cx; x < cx + kCell; ++x) {
            const std::uint8_t* p = sheet.At(x, y);
            // The tolerance is summed over the channels: (128,128,150) differs by 22 and passes as
            // background, (140,140,128) differs by 24 and counts as painted.
            if (std::abs(p[0] - 128) + std::abs(p[1] - 128) + std::abs(p[2] - 128) < 24) continue;
            ++cell.painted;
            // Three top bits per channel, so slight shading within a 32-wide step does not count
            // as another colour.
            cell.colours.insert((p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5));
            cell.r += p[0], cell.g += p[1], cell.b += p[2];
        }
    // An empty cell skips the division and keeps a mean of zero.
    if (cell.painted) cell.r /= cell.painted, cell.g /= cell.painted, cell.b /= cell.painted;
    return cell;
}

TEST(Pictures, EverySpriteNameDrawsAPictureOfItsOwn) {
    app::WindowRunOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.fixedClock = true;
    o.vsync = false;
    std::string error;
    auto window = app::WindowRunner::Open(o, error);
    ASSERT_NE(window, nullptr) << error;
    auto game = std::make_unique<engine::Engine>(engine::EngineOptions{});
    window->Attach(*game);
    Pelmar::UISystem::Style::RegisterPictures(*game);

    auto& camera = game->CreateObject("Camera").AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    engine::GameObject& canvasObj = engine::CreateUiObject(*game, "Sheet");
    canvasObj.AddComponent<engine::Canvas>();

    std::vector<std::string> names = game->GetSystem<engine::SpriteLibrary>().Names();
    const std::vector<std::string> fromData = {"flag_FR", "flag_JP", "flag_BR",       "world_beach",
                                               "world_jungle", "icon_char_rookie", "card_floatie_duck",
                                               "card_glider_dragon", "ProfilePicture0", "ProfilePicture11"};
    names.insert(names.end(), fromData.begin(), fromData.end());
    // 12 columns by 11 rows hold 132 names; one more would give Measure a negative cy and a read
    // outside the buffer.
    ASSERT_LE(names.size(), static_cast<std::size_t>(kColumns * (kHeight / kCell)));
    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::GameObject& cell = engine::CreateUiObject(*game, names[i], &canvasObj.GetTransform());
        auto& rect = static_cast<engine::RectTransform&>(cell.GetTransform());
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({kCell - 8, kCell - 8});
        // Four pixels of margin on each side keep neighbours apart; anchored at the top left, y
        // goes negative downwards, so index 13 sits at (84, -84).
        rect.SetAnchoredPosition({static_cast<float>(i % kColumns) * kCell + 4,
                                  -static_cast<float>(i / kColumns) * kCell - 4});
        cell.AddComponent<engine::Image>().SetSprite(names[i]);
    }
    ASSERT_TRUE(window->Frame(*game));
    int w = 0, h = 0;
    Sheet sheet{window->CaptureFrame(*game, w, h)};
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    if (const char* keep = std::getenv("FLOATRACE_KEEP_SCREENSHOT"))
        render_gl::PngFile::Write(keep, render_gl::PngImage{w, h, sheet.rgba}, error);

    std::vector<Cell> cells;
    for (std::size_t i = 0; i < names.size(); ++i) {
        cells.push_back(Measure(sheet, static_cast<int>(i)));
        // The integer limit is 457 pixels, roughly 9% of the 72 by 72 image.
        EXPECT_GT(cells.back().painted, kCell * kCell / 14) << names[i] << " draws next to nothing";
        EXPECT_GE(cells.back().colours.size(), 2u) << names[i] << " is one flat colour";
    }
    // An unknown name fails the test but still yields a static empty cell, so the returned
    // reference stays valid.
    auto cellOf = [&](const std::string& name) -> const Cell& {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return cells[i];
        static const Cell none;
        ADD_FAILURE() << name << " is not on the sheet";
        return none;
    };
    auto unlike = [&](const std::string& a, const std::string& b) {
        const Cell& x = cellOf(a);
        const Cell& y = cellOf(b);
        return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 60;
    };
    EXPECT_TRUE(unlike("icon_Coins", "icon_Gems"));
    EXPECT_TRUE(unlike("icon_Coins", "icon_SkipIts"));
    EXPECT_TRUE(unlike("icon_Gems", "icon_SkipIts"));
    EXPECT_TRUE(unlike("flag_FR", "flag_JP")) << "flags come from the country's code";
}

}  // namespace
