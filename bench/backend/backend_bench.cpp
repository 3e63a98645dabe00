// Frame times of a full-size game screen drawn through the backend: a header, a board of 60 element
// tiles, a scrolling list of about 20 rows of emoji and name, and a tab bar.
//   el_bench_backend [--renderer software|hardware|auto] [--window] [--frames N] [--fresh-rows] [--png FILE]
// --fresh-rows gives every row that scrolls in a text never drawn before (the text cache misses).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

using namespace el::backend;

namespace {

// One table entry for both a board tile and a list row. The emoji is UTF-8 and may hold several
// code points, such as a joined family, a flag pair or a skin tone, so it must reach the text
// renderer as a whole string.
struct Sample {
    const char* emoji;
    const char* name;
};

// Byte strings keep the file ASCII.
const Sample kSamples[] = {
    {"\xF0\x9F\x94\xA5", "Fire"},
    {"\xF0\x9F\x92\xA7", "Water"},
    {"\xF0\x9F\x8C\x8D", "Earth"},
    {"\xF0\x9F\x92\xA8", "Wind"},
    {"\xF0\x9F\x8C\x8B", "Volcano"},
    {"\xF0\x9F\x92\xA8\xF0\x9F\x92\xA7", "Mist"},
    {"\xE2\x9A\xA1", "Energy"},
    {"\xF0\x9F\x8C\x8A", "Wave"},
    {"\xF0\x9F\x8C\xB1", "Plant"},
    {"\xF0\x9F\x8C\xB3", "Tree"},
    {"\xF0\x9F\x8C\xB2", "Forest"},
    {"\xF0\x9F\xAA\xA8", "Stone"},
    {"\xE2\x98\x81\xEF\xB8\x8F", "Cloud"},
    {"\xF0\x9F\x8C\xA7\xEF\xB8\x8F", "Rain"},
    {"\xF0\x9F\x8C\x88", "Rainbow"},
    {"\xE2\x9D\x84\xEF\xB8\x8F", "Snow"},
    {"\xF0\x9F\xA7\x8A", "Ice"},
    {"\xF0\x9F\x8F\x94\xEF\xB8\x8F", "Mountain"},
    {"\xF0\x9F\x8F\x96\xEF\xB8\x8F", "Beach"},
    {"\xF0\x9F\x8C\x9E", "Sun"},
    {"\xF0\x9F\x8C\x99", "Moon"},
    {"\xE2\xAD\x90", "Star"},
    {"\xF0\x9F\xAA\x90", "Planet"},
    {"\xF0\x9F\x9A\x80", "Rocket"},
    {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "Family"},
    {"\xF0\x9F\x8F\xA0", "House"},
    {"\xF0\x9F\x8F\xB0", "Castle"},
    {"\xF0\x9F\x90\x89", "Dragon"},
    {"\xF0\x9F\xA6\x84", "Unicorn"},
    {"\xF0\x9F\x90\x9F", "Fish"},
    {"\xF0\x9F\x90\xA6", "Bird"},
    {"\xF0\x9F\xA6\x8B", "Butterfly"},
    {"\xF0\x9F\x8D\x84", "Mushroom"},
    {"\xF0\x9F\x8C\xB5", "Cactus"},
    {"\xF0\x9F\x8F\x9C\xEF\xB8\x8F", "Desert"},
    {"\xF0\x9F\x8C\x8B", "Eruption"},
    {"\xF0\x9F\xA7\xB1", "Brick"},
    {"\xF0\x9F\x94\xA8", "Tool"},
    {"\xE2\x9A\x99\xEF\xB8\x8F", "Machine"},
    {"\xF0\x9F\xA4\x96", "Robot"},
    {"\xF0\x9F\x92\xA1", "Idea"},
    {"\xF0\x9F\x93\x9A", "Knowledge"},
    {"\xF0\x9F\x8E\xB5", "Music"},
    {"\xF0\x9F\x8E\xA8", "Art"},
    {"\xF0\x9F\x8D\x9E", "Bread"},
    {"\xF0\x9F\x8D\xB7", "Wine"},
    {"\xF0\x9F\xA7\x80", "Cheese"},
    {"\xF0\x9F\x8D\xAF", "Honey"},
    {"\xF0\x9F\x90\x9D", "Bee"},
    {"\xF0\x9F\x8C\xBB", "Sunflower"},
    {"\xF0\x9F\x8E\x83", "Pumpkin"},
    {"\xF0\x9F\x91\xBB", "Ghost"},
    {"\xF0\x9F\xA7\x99", "Wizard"},
    {"\xF0\x9F\xAA\x84", "Magic"},
    {"\xF0\x9F\x92\x8E", "Diamond"},
    {"\xF0\x9F\x91\x91", "Crown"},
    {"\xF0\x9F\x8C\x8C", "Galaxy"},
    {"\xF0\x9F\x95\xB3\xEF\xB8\x8F", "Black hole"},
    {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "Flag"},
    {"\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD", "Greeting"},
};
// Taken from the array size, so entries can be added freely. Both the board and the list use it as
// a modulus to stay inside the table.
constexpr int kSampleCount = sizeof(kSamples) / sizeof(kSamples[0]);

// What the command line can change. The frame count covers timed frames only, since the warm-up is
// added on top, and an empty png path means no screenshot is taken.
struct Options {
    RendererKind renderer = RendererKind::Software;
    bool window = false;
    int frames = 600;
    bool freshRows = false;
    std::string png;
};

// Nearest-rank percentile, with p from 0 to 1. The vector is taken by value so sorting leaves the
// caller's frame order alone. It must not be empty, or size() - 1 wraps around. With 600 samples,
// p = 0.99 gives 0.99 * 599 + 0.5 = 593.51, so index 593, and p = 1.0 gives index 599, the
// maximum.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Options that need a value also check that one follows. An unknown option, or one whose
        // value is missing at the end, is ignored without a message.
        if (a == "--renderer" && i + 1 < argc) {
            std::string r = argv[++i];
            // A renderer name other than hardware or auto selects the software renderer.
            opt.renderer = r == "hardware" ? RendererKind::Hardware
                           : r == "auto"   ? RendererKind::Auto
                                           : RendererKind::Software;
        } else if (a == "--window") {
            opt.window = true;
        } else if (a == "--frames" && i + 1 < argc) {
            // At least 60 frames are timed, which keeps the mean and percentiles from working on
            // an empty list. atoi returns 0 for text that is not a number, so that also ends up as
            // 60.
            opt.frames = std::max(60, std::atoi(argv[++i]));
        } else if (a == "--fresh-rows") {
            opt.freshRows = true;
        } else if (a == "--png" && i + 1 < argc) {
            opt.png = argv[++i];
        }
    }
    const int W = 1080, H = 1920;
    BackendOptions bo;
    bo.window.headless = !opt.window;
    bo.window.width = W;
    bo.window.height = H;
    // With vsync on, presenting would wait for the display and the times would show its refresh
    // rate rather than the cost of drawing.
    bo.window.vsync = false;
    bo.window.renderer = opt.renderer;
    bo.audio = false;
    // The built-in package directory applies only when the environment does not name one.
    if (!std::getenv("EL_PACKAGE_DIR"))
        bo.packageRoot = EL_BENCH_PACKAGE_DIR;
    auto backend = Backend::Create(bo);
    if (!backend)
        return 1;
    Renderer& r = backend->renderer();
    TextRenderer& text = backend->text();
    TextureCache& tex = backend->textures();
    const Vec2 size = r.outputSize();  // a real window may have been fitted to the screen
    const float sx = size.x / W, sy = size.y / H;
    // Layout numbers below are written for 1080x1920, and this maps them to the real output, each
    // axis on its own. On a 540x960 output {24, 30, 300, 100} becomes {12, 15, 150, 50}.
    auto S = [&](RectF rc) { return RectF{rc.x * sx, rc.y * sy, rc.w * sx, rc.h * sy}; };

    // Rasterised at the real output size and drawn over exactly that area, so it bypasses S.
    Texture bg = tex.LoadSvg("art/bg_main.svg", static_cast<int>(size.x), static_cast<int>(size.y));
    Texture panel = tex.LoadSvg("art/panel.svg", 96, 96);
    // Sliced art is drawn at the size its borders show, so corners copy 1:1 (0.6 and 0.5 of the SVG).
    Texture tile = tex.LoadSvg("art/tile.svg", 77, 77);
    Texture row = tex.LoadSvg("art/list_row.svg", 48, 48);
    Texture tabs = tex.LoadSvg("art/tab_bar.svg", 96, 96);
    Texture coin = tex.LoadSvg("art/icon_coin.svg", 72, 72);
    Texture ticket = tex.LoadSvg("art/icon_ticket.svg", 72, 72);
    Texture icons[4] = {
        tex.LoadSvg("art/icon_settings.svg", 80, 80), tex.LoadSvg("art/icon_library.svg", 80, 80),
        tex.LoadSvg("art/icon_explore.svg", 80, 80), tex.LoadSvg("art/icon_shop.svg", 80, 80)};
    if (!bg || !tile) {
        std::fprintf(stderr, "The art is missing under %s\n", bo.packageRoot.string().c_str());
        return 1;
    }
    const Color ink = Color::Hex(0x2C3142);
    const TextStyle nameStyle{30}, tileName{24}, emojiStyle{58}, rowEmoji{44}, header{40, true};

    const RectF listArea{24, 1010, 1032, 740};
    const float rowH = 74;
    double scroll = 0;
    std::vector<double> ms;
    ms.reserve(opt.frames);
    int drawCalls = 0;
    const int warmup = 30;
    // With 600 frames requested the loop runs 630 times, and the first 30 keep first-time work,
    // such as rendering the board's texts, out of the results.
    for (int frame = 0; frame < opt.frames + warmup; ++frame) {
        auto t0 = std::chrono::steady_clock::now();
        backend->input().Poll();
        r.BeginFrame(Color::Hex(0xEEF0F8));
        r.DrawTexture(bg, {0, 0, size.x, size.y});
        // Header: coins and tickets.
        r.DrawNineSlice(panel, {}, {{32, 32, 32, 32}}, S({24, 30, 300, 100}));
        r.DrawTexture(coin, S({40, 44, 72, 72}));
        text.Draw(r, "1,250", header, ink, S({124, 30, 190, 100}), TextAlign::Left, TextVerticalAlign::Middle,
                  false);
        r.DrawNineSlice(panel, {}, {{32, 32, 32, 32}}, S({756, 30, 300, 100}));
        r.DrawTexture(ticket, S({772, 44, 72, 72}));
        text.Draw(r, "12", header, ink, S({856, 30, 190, 100}), TextAlign::Left, TextVerticalAlign::Middle,
                  false);
        // Board: 60 tiles, one of them dragged around.
        for (int i = 0; i < 60; ++i) {
            // Ten columns by six rows. Tile 59 lands at x = 28 + 9 * 103 = 955, y = 160 + 5 * 138
            // = 850 and ends at 980, above the list panel, which starts at 1002.
            float x = 28 + (i % 10) * 103.0f, y = 160 + (i / 10) * 138.0f;
            // The path depends on the frame number, not the clock, so slow and fast runs draw the
            // same pictures. Tiles are drawn in index order, so this one covers earlier tiles and
            // is covered by later ones.
            if (i == 17) {
                x += 80 * std::sin(frame * 0.05f);
                y += 60 * std::cos(frame * 0.05f);
            }
            // The table has 60 entries and 7 shares no factor with 60, so the 60 tiles show every
            // entry once, with neighbours far apart in the table.
            const Sample& s = kSamples[(i * 7) % kSampleCount];
            r.DrawNineSlice(tile, {}, {{24, 24, 24, 24}}, S({x, y, 100, 130}));
            text.Draw(r, s.emoji, emojiStyle, ink, S({x, y + 6, 100, 80}), TextAlign::Center,
                      TextVerticalAlign::Middle, false);
            text.Draw(r, s.name, tileName, ink, S({x, y + 86, 100, 36}), TextAlign::Center,
                      TextVerticalAlign::Middle, false);
        }
        // List: two columns of rows, scrolling; rows outside the viewport are not drawn.
        r.DrawNineSlice(panel, {}, {{32, 32, 32, 32}},
                        S({listArea.x - 8, listArea.y - 8, listArea.w + 16, listArea.h + 16}));
        // Cuts the partly visible rows at the list's edges. It must be matched by PopClip before
        // the tab bar, which lies outside this area.
        r.PushClip(S(listArea));
        // A fixed step per frame keeps the work the same whatever the speed. A new row comes in
        // about every 11 frames.
        scroll += 6.5;
        // Topmost row still partly in view. At scroll 201.5 this is 2, and row 2 starts at 1010 +
        // 148 - 201.5 = 956.5, so its lower part shows.
        int first = static_cast<int>(scroll / rowH);
        // Ten rows of 74 fill the 740 high area and an eleventh shows when the top one is cut. The
        // twelfth starts below the area and is left to the clip.
        for (int k = first; k < first + 12; ++k) {
            float y = listArea.y + k * rowH - static_cast<float>(scroll);
            for (int col = 0; col < 2; ++col) {
                int index = k * 2 + col;
                const Sample& s = kSamples[index % kSampleCount];
                float x = listArea.x + 8 + col * (listArea.w / 2);
                RectF cell{x, y + 4, listArea.w / 2 - 16, rowH - 8};
                r.DrawNineSlice(row, {}, {{14, 14, 14, 14}}, S(cell));
                text.Draw(r, s.emoji, rowEmoji, ink, S({cell.x + 10, cell.y, 60, cell.h}), TextAlign::Center,
                          TextVerticalAlign::Middle, false);
                // The index only grows because scroll never wraps, so each row that enters has a
                // new name, such as "Wind 63" for index 63. It keeps that name while visible, so
                // the text is new only on its first frame. Without the option, names repeat every
                // 30 rows.
                std::string name = opt.freshRows ? std::string(s.name) + " " + std::to_string(index) : s.name;
                text.Draw(r, name, nameStyle, ink, S({cell.x + 80, cell.y, cell.w - 90, cell.h}),
                          TextAlign::Left, TextVerticalAlign::Middle, false);
            }
        }
        r.PopClip();
        // Tab bar.
        r.DrawNineSlice(tabs, {}, {{36, 36, 36, 8}}, S({0, 1780, 1080, 140}));
        for (int i = 0; i < 4; ++i)
            r.DrawTexture(icons[i], S({95 + i * 250.0f, 1810, 80, 80}));
        // Overwritten each frame, so the report shows the last frame's count, read before the
        // screenshot and Present.
        drawCalls = r.stats().drawCalls;
        // The screenshot of the last frame is not part of its time.
        double shot = 0;
        // The screenshot falls inside the timed span, so its own duration is measured here and
        // subtracted below.
        if (!opt.png.empty() && frame == opt.frames + warmup - 1) {
            auto s0 = std::chrono::steady_clock::now();
            r.SaveScreenshot(opt.png);
            shot = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count();
        }
        // Presenting counts as part of the frame time.
        r.Present();
        double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() - shot;
        if (frame >= warmup)
            ms.push_back(elapsed);
    }
    double mean = 0;
    for (double v : ms)
        mean += v;
    mean /= ms.size();
    // Read once after the loop. Nothing here resets these counters after the warm-up, unlike the
    // frame times, which leave it out.
    const auto& ts = text.stats();
    std::printf("renderer=%s%s size=%dx%d frames=%zu%s\n", backend->window().rendererName().c_str(),
                opt.window ? " (window)" : " (headless)", static_cast<int>(size.x), static_cast<int>(size.y),
                ms.size(), opt.freshRows ? " fresh-rows" : "");
    std::printf("frame ms: p50=%.2f p90=%.2f p99=%.2f max=%.2f mean=%.2f\n", Percentile(ms, 0.5),
                Percentile(ms, 0.9), Percentile(ms, 0.99), Percentile(ms, 1.0), mean);
    std::printf("draw calls per frame=%d text blocks rendered=%zu cache hits=%zu cached=%zu (%.1f MB)\n",
                drawCalls, ts.rendered, ts.hits, ts.cachedEntries, ts.cachedBytes / 1048576.0);
    return 0;
}
