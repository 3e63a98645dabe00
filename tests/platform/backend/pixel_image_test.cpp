// PNG bytes from outside: decoded when they are a PNG within the size bound, refused otherwise, on
// any thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/pixel_image.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el::backend {
namespace {

std::vector<std::byte> Bytes(const std::string& text) {
    std::vector<std::byte> bytes(text.size());
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (!text.empty())
        std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

TEST(PixelImage, DecodesABoundedPngAndRefusesTheRest) {
    test::TempFolder folder;
    PixelImage picture(8, 6, {10, 200, 30, 255});
    // One odd pixel in the far corner, with its own alpha, shows up swapped axes, a wrong row
    // length or lost transparency.
    picture.Set(7, 5, {250, 1, 2, 128});
    ASSERT_TRUE(picture.SavePng(folder / "p.png"));
    const std::string png = test::ReadFile(folder / "p.png");
    std::optional<PixelImage> decoded;
    std::string error;
    // The bound is inclusive: a side of 8 passes with 8 and is refused with 7 below. The join must
    // come before decoded and error are read.
    std::thread worker([&] { decoded = PixelImage::DecodePng(Bytes(png), 8, &error); });
    worker.join();
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 8);
    EXPECT_EQ(decoded->height(), 6);
    EXPECT_EQ(decoded->At(0, 0), (Rgba8{10, 200, 30, 255}));
    EXPECT_EQ(decoded->At(7, 5), (Rgba8{250, 1, 2, 128}));

    std::string wide = png;  // a header that claims 100000 pixels across: refused before decoding
    // A PNG's width is four big-endian bytes at offset 16, after the signature and the header
    // chunk's length and type: 0x000186A0 is 100000. The chunk's checksum no longer fits, yet the
    // size must be what is reported.
    wide[16] = 0, wide[17] = 1, wide[18] = char(0x86), wide[19] = char(0xA0);
    struct Case {
        const char* what;
        std::string bytes;
        int maxSide;
        const char* error;
    };
    const Case cases[] = {
        {"larger than the bound", png, 7, "too large: 8 x 6"},
        {"a header claiming a huge picture", wide, 1024, "too large: 100000 x 6"},
        {"cut short", png.substr(0, 40), 1024, "damaged"},
        {"another format", "GIF89a" + std::string(40, '\0'), 1024, "not a PNG"},
        {"nothing", "", 1024, "not a PNG"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(PixelImage::DecodePng(Bytes(c.bytes), c.maxSide, &error)) << c.what;
        // rfind from position 0 matches only at the start, so the message may go on after the
        // expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace el::backend
