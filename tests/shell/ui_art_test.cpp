/*
 * Feeds ParseSlices small JSON texts and checks which entries come back as border sizes and which
 * texts are refused outright.
 */
#include "shell/ui_art.h"

#include <gtest/gtest.h>

namespace el {
namespace {

TEST(UiArtSlices, KeepsFourSizesPerPictureAndLeavesOutTheRest) {
    // An entry that does not fit is skipped without failing the rest: of eight names only "panel"
    // and "half" survive. 1e39 is a valid JSON number but too large for a float.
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
    EXPECT_TRUE(UiArt::ParseSlices("{}").has_value());
}

}  // namespace
}  // namespace el
