// Every picture of the game's art renders, and a contact sheet of all of them is written to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/backend/backend_fixture.h"

namespace el::backend {
namespace {

using namespace testing;

TEST(Art, EverySvgRendersWithVisiblePixels) {
    // Nine cells of 120 fit this width: the last one starts at 10 + 8 * 120 = 970 and ends at
    // 1070.
    auto backend = MakeHeadless(1080, 1500);
    ASSERT_TRUE(backend);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(PackageDir() / "art"))
        if (entry.path().extension() == ".svg")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps each picture in the same place on the sheet
    // from run to run.
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 20u);

    Renderer& r = backend->renderer();
    r.BeginFrame(Color::Hex(0xCCD3E0));
    const float cell = 120;
    int column = 0, row = 0;
    for (const auto& file : files) {
        std::string rel = "art/" + file.filename().string();
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test.
        bool background = file.filename().string().rfind("bg_", 0) == 0;
        Texture t = backend->textures().LoadSvg(rel, background ? 0 : 96, background ? 100 : 0);
        ASSERT_TRUE(t.valid()) << rel;
        RectF box{10 + column * cell, 10 + row * cell, 100, 100};
        float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
        // Fits the picture into the box without distortion. One of 96 by 48 gets s = 100 / 96, is
        // drawn 100 by 50, and moves down by 25 to sit in the middle.
        float s = std::min(100 / w, 100 / h);
        r.DrawTexture(t, {box.x + (100 - w * s) / 2, box.y + (100 - h * s) / 2, w * s, h * s});
        PixelImage drawn = r.ReadPixels(box.Snapped());
        int changed = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                changed += !Near(drawn.At(x, y), Color::Hex(0xCCD3E0).ToRgba8(), 6);
        // A pixel counts when it differs from the background by more than 6 in some channel. More
        // than 100 of the 10000 in the box must do so, that is over 1 percent.
        EXPECT_GT(changed, 100) << rel << " draws almost nothing";
        if (++column == 9) {
            column = 0;
            ++row;
        }
    }
    // Sliced panels and buttons stretched wide, as the game uses them.
    float y = 10 + (row + 1) * cell;
    // Edges of 32 on a picture 96 wide leave the middle 32 to stretch, so the corners keep their
    // shape.
    NineSlice panel{{32, 32, 32, 32}};
    r.DrawNineSlice(backend->textures().LoadSvg("art/panel.svg", 96, 96), {}, panel, {20, y, 500, 180});
    NineSlice button{{36, 36, 36, 36}};
    r.DrawNineSlice(backend->textures().LoadSvg("art/button_green.svg", 96, 96), {}, button,
                    {560, y, 300, 110});
    r.DrawNineSlice(backend->textures().LoadSvg("art/button_orange.svg", 96, 96), {}, button,
                    {560, y + 130, 220, 90});
    NineSlice tile{{40, 40, 40, 40}};
    r.DrawNineSlice(backend->textures().LoadSvg("art/tile.svg", 128, 128), {}, tile, {880, y, 150, 150});
    backend->text().Draw(r, "Play \xF0\x9F\x94\xA5", {44, true}, Color::White(), {560, y, 300, 100},
                         TextAlign::Center, TextVerticalAlign::Middle);
    EXPECT_TRUE(r.ReadPixels().SavePng(OutputDir() / "art_sheet.png"));
}

}  // namespace
}  // namespace el::backend
