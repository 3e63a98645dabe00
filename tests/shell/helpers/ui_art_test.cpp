// The art loader's nine-slice borders: a damaged entry is refused with an error line and that art
// draws stretched whole, while the good entries beside it keep their borders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/internal/sdl_core.h"
#include "platform/backend/texture_cache.h"
#include "platform/core/log.h"
#include "shell/helpers/ui_art.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

namespace fs = std::filesystem;

TEST(UiArt, RefusesADamagedSlicesEntryWithALineAndKeepsTheOthers) {
    test::TempFolder package;
    fs::create_directories(package / "art");
    // EL_SOURCE_DIR must be set in the environment. The pictures are real ones from the source
    // tree; only the slices table is made up here.
    const fs::path art = fs::path(std::getenv("EL_SOURCE_DIR")) / "assets" / "art";
    for (const char* name : {"panel", "tile", "list_row", "search_field", "button_green", "popup_header"})
        fs::copy_file(art / (std::string(name) + ".svg"), package / ("art/" + std::string(name) + ".svg"));
    package.Write("art/slices.json", R"({
        "_about": "notes for the artist",
        "tile": [40, 40, 40, 40],
        "panel": [32, "wide", 32, 32],
        "list_row": [28, 28, 28],
        "search_field": [36, -4, 36, 36],
        "button_green": "36",
        "popup_header": [32, null, 32, 32]
    })");
    // The package folder is the backend's root, so it has to be filled before the loader looks for
    // art in it.
    auto backend = backend::Backend::CreateHeadless(64, 64, package.Path());
    ASSERT_NE(backend, nullptr);
    // Capturing starts before the loader exists, so the refusal lines are caught whether it reads
    // the table when built or at the first request.
    LogCapture log;
    Log::SetConsoleEnabled(false);
    UiArt loader(&backend->textures());

    struct Case {
        const char* name;
        bool kept;
    };
    // Only tile has four numbers of zero or more. The others hold a word, three numbers, a
    // negative number, a string in place of a list, and a null.
    for (const Case& c :
         {Case{"tile", true}, Case{"panel", false}, Case{"list_row", false}, Case{"search_field", false},
          Case{"button_green", false}, Case{"popup_header", false}}) {
        // Both ways of asking for bordered art must agree on whether the entry was kept.
        for (const ui::Sprite& sprite : {loader.Sized(c.name, {96, 96}), loader.Sliced(c.name)}) {
            // A refused entry costs the art its border, not the picture: the sprite is still
            // valid.
            ASSERT_TRUE(sprite.valid()) << c.name;
            EXPECT_EQ(sprite.border != backend::Insets{}, c.kept) << c.name;
        }
        // The line ends with the name of the art, so every refused entry needs a line of its own
        // and the good one must have none.
        EXPECT_EQ(log.Contains(std::string("Art slices entry is not four numbers of zero or more, the art "
                                           "stretches whole: ") +
                                   c.name,
                               LogLevel::Error),
                  !c.kept)
            << c.name;
    }
    // The 40 from the table comes back as 80, in pixels of the drawn texture: the same request
    // gives a texture 256 wide for 128 units in the deferral test below.
    EXPECT_EQ(loader.Sized("tile", {128, 128}).border, (backend::Insets{80, 80, 80, 80}));
    // The note is text and not four numbers, yet it is passed over without a line in the log.
    EXPECT_FALSE(log.Contains("_about"));
    Log::SetConsoleEnabled(true);
}

TEST(UiArtSlices, KeepsFourSizesPerPictureAndLeavesOutTheRest) {
    // Fractions and zeros are allowed, so "half" stays. 1e39 is more than a float can hold, and
    // the list inside "nested" is not lifted out to the top level.
    const auto slices = UiArt::ParseSlices(R"({"_about": "borders", "panel": [32, 32, 32, 8],
        "half": [0.5, 0, 1, 2], "three": [1, 2, 3], "text": [1, "2", 3, 4], "negative": [-1, 0, 0, 0],
        "huge": [1e39, 0, 0, 0], "nested": {"a": [1, 1, 1, 1]}})");
    ASSERT_TRUE(slices.has_value());
    ASSERT_EQ(slices->size(), 2u);
    EXPECT_EQ(slices->at("panel"), (backend::Insets{32, 32, 32, 8}));
    EXPECT_EQ(slices->at("half"), (backend::Insets{0.5f, 0, 1, 2}));
}

TEST(UiArtSlices, TextThatIsNoObjectGivesNothing) {
    for (const char* text : {"", "[1, 2, 3, 4]", "{\"panel\": [1, 2, 3, 4]", "null", "\xff"})
        EXPECT_FALSE(UiArt::ParseSlices(text).has_value()) << text;
    // An empty object is a valid table without entries, which callers can tell from text that
    // could not be read.
    EXPECT_TRUE(UiArt::ParseSlices("{}").has_value());
}

// Art asked for while a DrawLater lives is drawn on workers and sized at once; art asked for
// outside it is drawn at once, as a page opened later asks for it.
TEST(UiArt, DrawLaterDefersOnlyTheArtAskedForInItsScope) {
    auto backend =
        backend::Backend::CreateHeadless(64, 64, fs::path(std::getenv("EL_SOURCE_DIR")) / "assets");
    ASSERT_NE(backend, nullptr);
    UiArt art(&backend->textures());
    ui::Sprite tile, sliced, nested, picture;
    {
        UiArt::DrawLater later(&art);
        tile = art.Sized("tile", {128, 128});
        {
            // The end of this inner scope must not end the outer one: the panel and the picture
            // asked for after it are still deferred.
            UiArt::DrawLater again(&art);
            nested = art.Sized("icon_coin", {48, 48});
        }
        sliced = art.Sliced("panel");
        picture = art.Picture("icon_coin", 150);
        EXPECT_TRUE(art.ArtPending());
    }
    // Leaving the scope does not wait for the workers. The sprites are valid, but their textures
    // have no SDL texture behind them yet.
    for (const ui::Sprite* sprite : {&tile, &sliced, &nested, &picture}) {
        ASSERT_TRUE(sprite->valid());
        EXPECT_EQ(backend::internal::Sdl(sprite->texture), nullptr) << "still being drawn";
    }
    // The size in pixels is known before anything is drawn, at two pixels to a unit: 128 gives 256
    // and 150 gives 300.
    EXPECT_EQ(tile.width(), 256);
    EXPECT_EQ(picture.width(), 300);
    EXPECT_EQ(tile.border, (backend::Insets{80, 80, 80, 80}));
    // A size not asked for above, so the request cannot be met by the tile that is still pending.
    ui::Sprite now = art.Sized("tile", {64, 64});
    EXPECT_NE(backend::internal::Sdl(now.texture), nullptr) << "outside the scope art is drawn at once";
    art.FinishArt();
    EXPECT_FALSE(art.ArtPending());
    // The same sprites, held since before the drawing, now have their textures; nobody had to ask
    // for them again.
    for (const ui::Sprite* sprite : {&tile, &sliced, &nested, &picture})
        EXPECT_NE(backend::internal::Sdl(sprite->texture), nullptr);
    // Asking again for the same art and size gives the texture that was deferred, not a second
    // drawing.
    EXPECT_TRUE(art.Sized("tile", {128, 128}).texture.SameAs(tile.texture));
}

}  // namespace
}  // namespace el
