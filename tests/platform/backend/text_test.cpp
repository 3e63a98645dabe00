/*
 * Exercises the text renderer of a headless backend: measuring, wrapping, aligning, caching and
 * falling back to other fonts. Layout checks compare measured sizes with each other, while drawing
 * checks paint on a white frame, read the pixels back and look for ink. Tests on the fixture share
 * one setup with the default fonts, and those that need other fonts or a small cache fill in
 * BackendOptions themselves, since these are passed to Backend::Create. Where a font is made to be
 * missing, the console log is switched off around the creation and the messages are checked
 * through a LogCapture where they matter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/backend/backend_fixture.h"

namespace el::backend {
namespace {

using namespace testing;

const std::string kFire = "\xF0\x9F\x94\xA5";
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kFlag = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";

// GoogleTest builds a new fixture object for each test, so every test here gets a backend of its
// own. A fatal failure in SetUp keeps the test body from running, so the bodies can use the
// backend and both fonts without checking them again.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = MakeHeadless(400, 400);
        ASSERT_TRUE(backend);
        ASSERT_TRUE(backend->text().ready());
        ASSERT_TRUE(backend->text().emojiReady());
    }
    // The renderer belongs to the backend, so the reference is good only as long as the backend
    // lives.
    TextRenderer& text() { return backend->text(); }
    std::unique_ptr<Backend> backend;
};

TEST_F(TextTest, MeasuresGrowWithTextAndSize) {
    TextStyle small{20}, big{40};
    TextMetrics a = text().Measure("Water", small);
    TextMetrics b = text().Measure("Water Water", small);
    TextMetrics c = text().Measure("Water", big);
    EXPECT_GT(a.width, 20);
    // Two words and a space should come to more than twice one word; the factor 1.9 leaves some
    // slack for rounding.
    EXPECT_GT(b.width, a.width * 1.9f);
    // Widths need not scale exactly with the size, so the tolerance is relative: a word 50 wide at
    // size 20 may be 92.5 to 107.5 wide at size 40.
    EXPECT_NEAR(c.width, a.width * 2, a.width * 0.15f);
    EXPECT_NEAR(c.height, a.height * 2, 3);
    EXPECT_EQ(a.lines, 1);
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(text().Measure("", small).lines, 0);
    EXPECT_EQ(text().Measure("", small).width, 0);
}

TEST_F(TextTest, EmojiAreScaledToTheTextSizeNotTheFontsFixedStrike) {
    // The emoji font has one 136x128 strike; at size 32 an emoji must be about a line tall.
    TextStyle style{32};
    TextMetrics e = text().Measure(kFire, style);
    float line = text().LineHeight(style);
    EXPECT_NEAR(e.height, line, 1);
    // Evaluated from left to right in float, so a line of 40 gives 42.5. Written as line * (136 /
    // 128) the integer division would yield 1 and lose the aspect of the strike.
    EXPECT_NEAR(e.width, line * 136 / 128, 3);
    // A whole sequence is one emoji wide, not three.
    TextMetrics family = text().Measure(kFamily, style);
    EXPECT_NEAR(family.width, e.width, 3);
    EXPECT_NEAR(text().Measure(kFlag, style).width, e.width, 3);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksLongWords) {
    TextStyle style{24};
    float word = text().Measure("Volcano", style).width;
    // Room for two words and the space between them, but not for three. The space at the break
    // belongs to neither line, as the exact comparisons below show.
    auto lines = text().WrapLines("Volcano Volcano Volcano", style, word * 2.2f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Volcano Volcano");
    EXPECT_EQ(lines[1], "Volcano");
    // A word wider than the box breaks between characters, and no line is wider than the box.
    auto broken = text().WrapLines("Supercalifragilistic", style, word);
    EXPECT_GE(broken.size(), 2u);
    for (const auto& l : broken)
        EXPECT_LE(text().Measure(l, style).width, word + 1) << l;
    // Newlines always break; the metrics count the lines.
    TextMetrics m = text().Measure("a\nb\nc", style);
    EXPECT_EQ(m.lines, 3);
    // Three lines must be taller than two line heights, so the later lines really add to the
    // block.
    EXPECT_GT(m.height, 2 * text().LineHeight(style));
}

TEST_F(TextTest, GapsBetweenWordsStayOneSpaceWide) {
    // Each gap between words must be one space plus the glyphs' own margins, however many words
    // came before it, with emoji between the words too.
    const TextStyle style{32};
    const float space = text().Measure(" ", style).width;
    // The gaps below are compared with a tolerance of 2 pixels. If a space were no wider than
    // that, a lost space would go unnoticed.
    ASSERT_GT(space, 2);
    Renderer& r = backend->renderer();
    // Inked column ranges of a drawn line.
    auto inkRuns = [&](const std::string& s) {
        r.BeginFrame(Color::White());
        text().Draw(r, s, style, Color::Black(), {0, 0, 400, 100}, TextAlign::Left, TextVerticalAlign::Top,
                    false);
        PixelImage img = r.ReadPixels();
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < img.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < 100 && !ink; ++y) {
                Rgba8 p = img.At(x, y);
                // Testing the darkest channel catches coloured emoji as well as black letters: a
                // pixel of 255, 180, 0 counts as ink because of its 0. Faint edge pixels with all
                // channels at 200 or above count as blank.
                ink = std::min({p.r, p.g, p.b}) < 200;
            }
            if (!ink)
                continue;
            // Runs include both ends, and a column next to the last one extends it. Ink in columns
            // 3, 4, 5 and 9 gives the runs 3 to 5 and 9 to 9.
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        return runs;
    };
    // Each word is a single letter or emoji that inks one unbroken range of columns. A word of
    // several letters could give several runs, and then runs and words would no longer match by
    // index.
    const std::vector<std::vector<std::string>> cases = {
        {"a", "b", "c", "d", "e", "f"},
        {"a", "b", kFire, "c", "d", kFire, "e"},
        {kFire, kFire, kFire, kFire},
    };
    for (const auto& words : cases) {
        std::string line;
        for (const std::string& w : words)
            line += (line.empty() ? "" : " ") + w;
        auto runs = inkRuns(line);
        // Once the counts agree, runs[i] is the ink of words[i]; the gap checks below depend on
        // that.
        ASSERT_EQ(runs.size(), words.size()) << line;
        for (std::size_t i = 1; i < words.size(); ++i) {
            // The blank a word leaves after its ink, and before it, drawn alone.
            auto before = inkRuns(words[i - 1]), after = inkRuns(words[i]);
            ASSERT_EQ(before.size(), 1u);
            ASSERT_EQ(after.size(), 1u);
            // The last ink column is inclusive, hence the extra 1: a word 18 wide whose ink ends
            // at column 15 leaves 2 blank columns.
            float trailing = text().Measure(words[i - 1], style).width - before[0].second - 1;
            float expected = trailing + space + after[0].first;
            // Counts only the blank columns between the two runs. Ink ending at 15 and starting
            // again at 20 leaves columns 16 to 19, so 4.
            int gap = runs[i].first - runs[i - 1].second - 1;
            EXPECT_NEAR(gap, expected, 2) << line << ", gap " << i;
        }
        // An error that adds up from word to word would show here. The tolerance is wider because
        // the blank after the last glyph is part of the measured width but not of the ink.
        EXPECT_NEAR(text().Measure(line, style).width, runs.back().second + 1, 12) << line;
    }
}

TEST_F(TextTest, AlignmentPlacesShortLinesInsideTheBlock) {
    TextStyle style{24};
    Renderer& r = backend->renderer();
    // Gives the first and last dark column of the second line, the lone "i", or -1 for both if
    // nothing dark is found there.
    auto inkColumns = [&](TextAlign align) {
        r.BeginFrame(Color::White());
        text().Draw(r, "WWWWWWWW\ni", style, Color::Black(), {0, 0, 400, 200}, align);
        PixelImage img = r.ReadPixels();
        // Used to look only at rows of the second line. With a line height of 30 these are rows 33
        // to 59; starting a tenth of a line late keeps ink of the wide first line out of the
        // result.
        float line = text().LineHeight(style);
        int first = -1, last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = static_cast<int>(line * 1.1f); y < static_cast<int>(line * 2); ++y)
                if (img.At(x, y).r < 128) {
                    // Columns are visited from left to right, so first is set once while last
                    // keeps moving.
                    first = first < 0 ? x : first;
                    last = x;
                }
        return std::pair{first, last};
    };
    auto [leftA, leftB] = inkColumns(TextAlign::Left);
    auto [centerA, centerB] = inkColumns(TextAlign::Center);
    auto [rightA, rightB] = inkColumns(TextAlign::Right);
    float block = text().Measure("WWWWWWWW", style).width;
    EXPECT_LT(leftA, 10);
    EXPECT_NEAR((centerA + centerB) / 2.0, 200, 6);  // the block is centred in the box, the "i" in the block
    EXPECT_GT(rightB, 400 - 10);
    // The "i" also has to end in the left half of its own block, not just start near the edge of
    // the box.
    EXPECT_LT(leftB, block / 2);
}

TEST_F(TextTest, EmojiKeepTheirColoursWhateverTheTextColour) {
    TextImage img = text().Render(kFire, TextStyle{48}, Color::Black());
    ASSERT_TRUE(img.texture);
    Renderer& r = backend->renderer();
    r.BeginFrame(Color::White());
    r.DrawTexture(img.texture, {0, 0, img.width, img.height});
    // The image size is kept in floats, while the area to read back is given in whole pixels.
    PixelImage px = r.ReadPixels({0, 0, static_cast<int>(img.width), static_cast<int>(img.height)});
    int coloured = 0;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x)
            coloured += Chroma(px.At(x, y)) > 100;
    // The limit grows with the picture: for 60 by 56 pixels, more than 672 must be strongly
    // coloured. An emoji tinted with the black passed to Render would not get there.
    EXPECT_GT(coloured, px.width() * px.height() / 5);
}

TEST_F(TextTest, ZwjSequenceRendersAsOnePicture) {
    // Drawn as one glyph the family fills about one emoji cell; as loose pieces it would be three.
    TextImage img = text().Render(kFamily, TextStyle{48}, Color::Black());
    ASSERT_TRUE(img.texture);
    EXPECT_NEAR(img.width, text().Measure(kFire, TextStyle{48}).width, 3);
}

TEST_F(TextTest, RenderedBlocksAreCachedByTextSizeStyleAndColour) {
    TextStyle style{30};
    TextImage a = text().Render("Steam " + kFire, style, Color::Black());
    // Taken after the first Render, so the comparison below shows whether the second one had to
    // draw the block again.
    std::size_t rendered = text().stats().rendered;
    TextImage b = text().Render("Steam " + kFire, style, Color::Black());
    EXPECT_TRUE(a.texture.SameAs(b.texture));
    EXPECT_EQ(text().stats().rendered, rendered);
    EXPECT_GE(text().stats().hits, 1u);
    // Alpha is applied when drawing, so a fade reuses the block too.
    TextImage faded = text().Render("Steam " + kFire, style, Color{0, 0, 0, 0.3f});
    // The handle returned for the faded text is the one for the opaque text, so the caller has to
    // apply the alpha when it draws the block.
    EXPECT_TRUE(faded.texture.SameAs(a.texture));
    // Another colour, size or style is another block.
    EXPECT_FALSE(text().Render("Steam " + kFire, style, Color::White()).texture.SameAs(a.texture));
    EXPECT_FALSE(text().Render("Steam " + kFire, TextStyle{31}, Color::Black()).texture.SameAs(a.texture));
    EXPECT_FALSE(
        text().Render("Steam " + kFire, TextStyle{30, true}, Color::Black()).texture.SameAs(a.texture));
}

TEST(TextCache, LeastRecentlyUsedBlocksAreDroppedAtTheBound) {
    BackendOptions options;
    options.window.headless = true;
    options.window.width = 64;
    options.window.height = 64;
    options.audio = false;
    // With room for three blocks, "four" pushes out "two", because "one" was asked for again just
    // before. That leaves "three", "one" and "four".
    options.fonts.cacheEntries = 3;
    auto backend = Backend::Create(options);
    ASSERT_TRUE(backend);
    TextRenderer& text = backend->text();
    TextStyle style{16};
    for (const char* s : {"one", "two", "three"})
        text.Render(s, style, Color::Black());
    text.Render("one", style, Color::Black());  // "one" is fresh again, "two" is the oldest
    text.Render("four", style, Color::Black());
    EXPECT_EQ(text.stats().cachedEntries, 3u);
    std::size_t before = text.stats().rendered;
    // A cached block leaves the rendered counter unchanged, while a dropped one raises it by one.
    // This tells the two apart without looking inside the cache.
    text.Render("one", style, Color::Black());
    EXPECT_EQ(text.stats().rendered, before) << "a recently used block was dropped";
    text.Render("two", style, Color::Black());
    EXPECT_EQ(text.stats().rendered, before + 1) << "the oldest block was kept";
}

// Counts dark and coloured pixels of a block drawn on white.
struct Ink {
    int dark = 0;
    int coloured = 0;
};
// Starts a new frame and so wipes whatever the backend had drawn before. An image without a
// texture gives zero counts, so callers fail on a number instead of drawing nothing and reading
// back an empty area.
Ink InkOf(Backend& backend, const TextImage& img) {
    Ink ink;
    if (!img.texture)
        return ink;
    Renderer& r = backend.renderer();
    r.BeginFrame(Color::White());
    r.DrawTexture(img.texture, {0, 0, img.width, img.height});
    PixelImage px = r.ReadPixels({0, 0, static_cast<int>(img.width), static_cast<int>(img.height)});
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x) {
            const Rgba8 c = px.At(x, y);
            // Each comparison adds 0 or 1. The two counts are separate, so one pixel may add to
            // either, both or neither.
            ink.dark += c.r < 128 && c.g < 128 && c.b < 128;
            ink.coloured += Chroma(c) > 100;
        }
    return ink;
}

TEST(TextFonts, AMissingRegularFontFallsBackThroughTheChain) {
    const std::filesystem::path none = "/nonexistent/font.ttf";
    // Read from the default options, since the first case expects the log to name exactly this
    // font as the replacement.
    const std::filesystem::path bold = FontOptions{}.bold;
    struct Case {
        const char* what;
        // Changes the font options before the backend is created from them.
        std::function<void(FontOptions&)> lose;
        std::string logged;  // the one line saying which font carries the texts
        bool latin;          // plain letters still show
    };
    // The cases go one step further down the chain each time: regular falls back to bold, four
    // missing styles to the fallback list, and an empty list to the emoji font. The second case
    // checks only the start of the path, so it doesn't depend on which fallback file is found.
    const Case cases[] = {
        {"regular", [&](FontOptions& f) { f.regular = none; }, "texts use " + bold.string(), true},
        {"every text style", [&](FontOptions& f) { f.regular = f.bold = f.italic = f.boldItalic = none; },
         "texts use /usr/share/fonts", true},
        {"every text font",
         [&](FontOptions& f) {
             f.regular = f.bold = f.italic = f.boldItalic = none;
             f.fallbacks.clear();
         },
         "only the emoji font is left", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to exist before Backend::Create, because the font messages are expected from the
        // creation itself.
        LogCapture log;
        Log::SetConsoleEnabled(false);
        BackendOptions options;
        options.window.headless = true;
        options.window.width = 400;
        options.window.height = 200;
        options.audio = false;
        c.lose(options.fonts);
        auto backend = Backend::Create(options);
        // Switched on again before the ASSERT below, which returns from the test on failure and
        // would otherwise leave the console off for the tests that follow.
        Log::SetConsoleEnabled(true);
        ASSERT_TRUE(backend);
        TextRenderer& text = backend->text();
        EXPECT_TRUE(text.ready());
        int said = 0;
        for (const auto& line : log.Lines())
            said += line.text.find("Text font could not be opened") != std::string::npos;
        EXPECT_EQ(said, 1) << "said once, not per text";
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));

        const TextStyle style{32};
        EXPECT_GT(text.LineHeight(style), 20);
        // Rules out a line height taken unscaled from the emoji font's 128 pixel strike in the
        // case where no other font is left.
        EXPECT_LT(text.LineHeight(style), 80);
        const Ink emoji = InkOf(*backend, text.Render(kFire, style, Color::Black()));
        EXPECT_GT(emoji.coloured, 50) << "emoji must not blank with the text font";
        const TextImage word = text.Render("Water", style, Color::Black());
        // With only the emoji font left, plain letters can't be expected to show, so the word is
        // checked only where a text font remains.
        if (c.latin) {
            EXPECT_GT(word.width, 40);
            EXPECT_GT(InkOf(*backend, word).dark, 50);
        }
        // Line breaks have to work whichever font carries the text.
        EXPECT_EQ(text.Measure("a\nb", style).lines, 2);
    }
}

TEST(TextFonts, WithNoFontAtAllTextsDrawNothing) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    BackendOptions options;
    options.window.headless = true;
    options.window.width = 64;
    options.window.height = 64;
    options.audio = false;
    options.fonts.regular = options.fonts.bold = options.fonts.italic = options.fonts.boldItalic =
        "/nonexistent/font.ttf";
    options.fonts.fallbacks.clear();
    options.fonts.emoji = "/nonexistent/emoji.ttf";
    auto backend = Backend::Create(options);
    Log::SetConsoleEnabled(true);
    // Missing fonts do not make the creation fail; the backend comes up and only its text part
    // reports that it isn't ready.
    ASSERT_TRUE(backend);
    EXPECT_FALSE(backend->text().ready());
    // The two messages differ in level: losing the text fonts is an error, losing the emoji font
    // only a warning.
    EXPECT_TRUE(log.Contains("Text font could not be opened", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Emoji font could not be opened", LogLevel::Warning));
    EXPECT_EQ(backend->text().Measure("abc", TextStyle{}).width, 0);
    EXPECT_FALSE(backend->text().Render("abc", TextStyle{}, Color::Black()).texture);
}

TEST(TextFonts, EmojiFallBackToTextFontWhenTheEmojiFontIsMissing) {
    BackendOptions options;
    options.window.headless = true;
    options.window.width = 64;
    options.window.height = 64;
    options.audio = false;
    // Only the emoji font is taken away; the text fonts keep their defaults.
    options.fonts.emoji = "/nonexistent/emoji.ttf";
    Log::SetConsoleEnabled(false);
    auto backend = Backend::Create(options);
    Log::SetConsoleEnabled(true);
    ASSERT_TRUE(backend);
    TextImage img = backend->text().Render("Fire " + kFire, TextStyle{20}, Color::Black());
    EXPECT_TRUE(img.texture);  // a missing-glyph box, but no crash and the word still shows
}

}  // namespace
}  // namespace el::backend

namespace el::backend {
namespace {

using namespace testing;

TEST(TextInput, OddTextsNeitherCrashNorVanish) {
    auto backend = MakeHeadless(200, 200);
    ASSERT_TRUE(backend);
    TextRenderer& text = backend->text();
    // Malformed UTF-8 from a damaged language file still draws the readable part.
    TextImage bad = text.Render(std::string("Wa\xFFter\xC3", 7), TextStyle{20}, Color::Black());
    EXPECT_TRUE(bad.texture);
    // Compared with the clean word at 80 percent, so the test doesn't fix what is drawn in place
    // of the broken bytes, only that the letters are there.
    EXPECT_GT(bad.width, text.Measure("Water", TextStyle{20}).width * 0.8f);
    // Sizes out of range are clamped; control characters are dropped, tabs become spaces.
    EXPECT_GT(text.Measure("x", TextStyle{0}).width, 0);
    EXPECT_EQ(text.Measure("a\tb", TextStyle{20}).width, text.Measure("a b", TextStyle{20}).width);
    // The literal is split because b is a hex digit: written together, the escape would take it in
    // and the text would lose its second letter.
    EXPECT_EQ(text.Measure("a\x01"
                           "b",
                           TextStyle{20})
                  .width,
              text.Measure("ab", TextStyle{20}).width);
    // Only spaces: kept as width, nothing to ink.
    EXPECT_GT(text.Measure("   ", TextStyle{20}).width, 0);
    // A zero-width wrap box means no wrapping, not an endless loop.
    EXPECT_EQ(text.Measure("one two three", TextStyle{20}, 0).lines, 1);
    // At a width of 1 no two characters fit on a line, so each letter gets its own: 3 + 3 + 5 =
    // 11. The two spaces are used up by the breaks and add no lines.
    EXPECT_EQ(text.Measure("one two three", TextStyle{20}, 1).lines, 11);
}

}  // namespace
}  // namespace el::backend
