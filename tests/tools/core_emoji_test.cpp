// Every picture of the hand-made core is one emoji the game's emoji font draws: a sequence the
// font does not join falls apart into several pictures and measures wider than one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/platform/backend/backend_fixture.h"
#include "tools/recipe_maker/recipe_set.h"

namespace el::tools {
namespace {

TEST(CoreEmoji, EveryPictureIsOneEmojiOfTheFont) {
    auto backend = backend::testing::MakeHeadless(200, 200);
    ASSERT_TRUE(backend);
    auto& text = backend->text();
    ASSERT_TRUE(text.emojiReady());
    std::ifstream in(std::string(std::getenv("EL_SOURCE_DIR")) + "/tools/recipe_maker/core_elements.txt");
    std::stringstream core;
    core << in.rdbuf();
    std::string error;
    const auto set = ReadCore(core.str(), &error);
    ASSERT_TRUE(set) << error;

    const backend::TextStyle style{32};
    const float one = text.Measure("\xF0\x9F\x94\xA5", style).width;  // fire
    ASSERT_GT(one, 20);
    // Pictures the font lacks and sequences it does not join, as the check sees them.
    for (const char* wrong : {"\xF0\x9F\xAA\x8F" /* shovel, newer than the font */,
                              "\xF0\x9F\x94\xA5\xE2\x80\x8D\xF0\x9F\x90\x9F" /* fire, joiner, fish */}) {
        EXPECT_GT(std::abs(text.Measure(wrong, style).width - one), 3) << wrong;
    }
    for (const auto& e : set->elements)
        EXPECT_NEAR(text.Measure(e.emoji, style).width, one, 3) << e.name << " " << e.emoji;
}

}  // namespace
}  // namespace el::tools
