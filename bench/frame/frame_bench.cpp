// Frame times of the main screen at phone size: a board of 60 tiles (card, emoji, name) above a
// recycling list of every element (165,741 rows of emoji and name) that scrolls a few rows each
// frame, so new rows are filled and their texts drawn every frame. Each frame is a whole engine
// frame: tweens, layout, the draw walk and the renderer.
//   el_bench_frame [--window] [--renderer software|hardware|auto] [--frames N] [--rows-per-frame N]
//                  [--without board|list] [--png FILE]
// Without --window it draws headless in the software renderer; with --window (under a display,
// e.g. xvfb-run) it opens a real window and by default takes the hardware renderer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/masks.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

using namespace el;
using namespace el::ui;

namespace {

constexpr int kRows = 165741;
// In layout units. The list's view is 680 high, so about eight rows show at a time.
constexpr float kRowHeight = 86;

const char* kEmoji[] = {
    "\xF0\x9F\x94\xA5",         "\xF0\x9F\x92\xA7", "\xF0\x9F\x8C\x8D", "\xF0\x9F\x92\xA8",
    "\xF0\x9F\x8C\x8B",         "\xE2\x9A\xA1",     "\xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\xB1",
    "\xF0\x9F\x8C\xB3",         "\xF0\x9F\xAA\xA8", "\xF0\x9F\x8C\x88", "\xF0\x9F\xA7\x8A",
    "\xF0\x9F\x90\x89",         "\xF0\x9F\x8D\x84", "\xF0\x9F\x92\x8E", "\xF0\x9F\x8C\x99",
    "\xE2\x98\x81\xEF\xB8\x8F", "\xF0\x9F\xA6\x8B", "\xF0\x9F\x8F\xB0", "\xF0\x9F\xA7\xAA"};
// Counted from the array, so the table can grow without another change. Both users wrap around it
// with a modulo.
constexpr int kEmojiCount = sizeof(kEmoji) / sizeof(kEmoji[0]);

// Made-up names, one per row and all different, as the real element names are: syllables picked by
// the row's digits in base 24.
std::string NameOf(int row) {
    // Must keep exactly 24 entries to match the base below. No syllable is the beginning of
    // another, so two different sequences of four can never spell the same name.
    static const char* kSyllables[] = {"ka",  "lo",  "mi",  "ren", "su",  "tor", "va",  "el",
                                       "qui", "dar", "no",  "sha", "bel", "fi",  "gor", "hu",
                                       "ix",  "jen", "mor", "pa",  "ru",  "sel", "ty",  "zan"};
    std::string name;
    // Digits come out lowest first, so neighbouring rows differ in their first syllable: row 25
    // has the digits 1, 1, 0, 0 and becomes "Lolokaka", row 26 becomes "Milokaka". Four digits
    // reach 331,776 combinations, more than the list has rows.
    int n = row;
    for (int i = 0; i < 4; ++i) {
        name += kSyllables[n % 24];
        n /= 24;
    }
    // Plain ASCII arithmetic, which holds because every syllable starts with a lower-case letter.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Picks the nearest rank on a scale from 0 to size - 1. For 600 frames, p = 0.5 gives index 300, p
// = 0.99 index 593 and p = 1 index 599, the maximum. The vector must not be empty; main ensures
// that by timing at least ten frames.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// The label is stretched over its whole parent, so `align` alone decides where the text sits. That
// is how a tile holds two labels: one aligned to the top, one to the bottom.
Text& Label(GameObject& parent, const char* name, const std::string& text, int size, Color color,
            TextAnchor align) {
    auto& r = CreateUiObject(parent, name);
    r.Stretch();
    auto& t = r.gameObject().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

// Keeps the label at hand, so refilling a recycled cell needs no search through its children.
class ElementRow : public RecyclingCell {
public:
    Text* label = nullptr;  // a child of this cell, which is recycled, never destroyed
};

// Makes up each row from its number when the list asks for it, so no table of 165,741 rows is
// held. The list is given a plain pointer to this component, which therefore has to live as long
// as the list uses it.
class ElementRows : public Component, public RecyclingListDataSource {
public:
    // Has to be set before the list first loads, because a cell takes the sprite when it is built
    // and is not given it again on reuse.
    Sprite background;
    // Counts every call of GetCellView, for new and reused cells alike. main reports the
    // difference over the timed frames.
    int filled = 0;

    int GetNumberOfCells(RecyclingListView&) override { return kRows; }
    float GetCellViewSize(RecyclingListView&, int) override { return kRowHeight; }
    RecyclingCell& GetCellView(RecyclingListView& list, int row, int) override {
        // The lambda holds what is done once per cell: the card, its sprite and the empty label.
        // Anything that depends on the row must stay outside it.
        auto& cell = list.GetCellView<ElementRow>("element", [this](GameObject& content) -> ElementRow& {
            auto& object = CreateUiObject(content, "Row").gameObject();
            auto& image = object.AddComponent<Image>();
            image.SetSprite(background);
            image.type = Image::Type::Sliced;
            auto& made = object.AddComponent<ElementRow>();
            made.label =
                &Label(object, "Entry", {}, 40, Color::FromRgba8(40, 40, 60), TextAnchor::MiddleLeft);
            return made;
        });
        // Set on every call, since a reused cell still carries the text of the row it showed
        // before.
        cell.label->SetText(std::string(kEmoji[row % kEmojiCount]) + "  " + NameOf(row));
        ++filled;
        return cell;
    }
};

}  // namespace

int main(int argc, char** argv) {
    backend::RendererKind kind = backend::RendererKind::Software;
    bool window = false, kindGiven = false;
    int frames = 600, rowsPerFrame = 3;
    std::string png, without;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--renderer" && i + 1 < argc) {
            std::string r = argv[++i];
            // Any word other than "hardware" and "auto" selects the software renderer.
            kind = r == "hardware" ? backend::RendererKind::Hardware
                   : r == "auto"   ? backend::RendererKind::Auto
                                   : backend::RendererKind::Software;
            kindGiven = true;
        } else if (a == "--window") {
            window = true;
        } else if (a == "--frames" && i + 1 < argc) {
            // Text that is not a number reads as 0 and is raised to 10, so the percentiles and
            // averages below always have samples.
            frames = std::max(10, std::atoi(argv[++i]));
        } else if (a == "--rows-per-frame" && i + 1 < argc) {
            // 0 is allowed and keeps the list still, which leaves the cost of drawing without the
            // cost of filling rows.
            rowsPerFrame = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--without" && i + 1 < argc) {
            without = argv[++i];
        } else if (a == "--png" && i + 1 < argc) {
            png = argv[++i];
        } else {
            // An option that needs a value but comes last on the command line ends up here too,
            // because its test for a following argument fails.
            std::fprintf(stderr, "Unknown argument: %s\n", a.c_str());
            return 2;
        }
    }
    // Decided after all arguments are read, so an explicit --renderer wins whether it stands
    // before or after --window.
    if (window && !kindGiven)
        kind = backend::RendererKind::Hardware;
    backend::BackendOptions bo;
    bo.window.headless = !window;
    bo.window.width = 1080;
    bo.window.height = 1920;
    // With vsync on, Present could wait for the display, and the times would show its refresh rate
    // instead of the work.
    bo.window.vsync = false;
    bo.window.resizable = false;
    bo.window.renderer = kind;
    bo.packageRoot = EL_BENCH_PACKAGE_DIR;
    bo.audio = false;
    auto be = backend::Backend::Create(bo);
    if (!be)
        return 1;

    // Declared after the backend, so it is destroyed first, while the textures and renderer its
    // scene relies on still exist.
    Engine engine(EngineOptions{1, 60});
    UiSystem& ui = UiSystem::Install(engine);
    ConnectBackend(ui, *be);
    TweenSystem::Of(engine);
    auto& canvasObject = engine.activeScene().CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>().referenceResolution = {1080, 1920};

    // Uses one border width on all four sides, for images drawn as Sliced: the corners keep their
    // shape while the middle stretches. The border has to stay below half the size; 40 of 128
    // leaves a middle of 48.
    auto svg = [&](const char* path, int size, float border) {
        return Sprite::FromTexture(be->textures().LoadSvg(path, size, size),
                                   {border, border, border, border});
    };
    Sprite tile = svg("art/tile.svg", 128, 40), rowArt = svg("art/list_row.svg", 84, 28);

    auto& bg = CreateUiObject(canvasObject, "Background");
    bg.Stretch();
    bg.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(232, 238, 250));

    // Board: 60 tiles in a 6-column grid at the top; a few of them pulse as merge hints do.
    auto& board = CreateUiObject(canvasObject, "Board");
    // Hangs from the top edge over the full width, 20 units in on each side. It covers 40 to 1170
    // from the top, and the list starts at 1200, so the two do not overlap.
    board.SetAnchors({0, 1}, {1, 1});
    board.SetPivot({0.5f, 1});
    board.SetAnchoredPosition({0, -40});
    board.SetSizeDelta({-40, 1130});
    auto& grid = board.gameObject().AddComponent<GridLayoutGroup>();
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.SetConstraintCount(6);
    // Six columns take 6 * 160 + 5 * 12 = 1020 of the 1040 units of width, and ten rows take 10 *
    // 105 + 9 * 8 = 1122 of the 1130 in height. Larger cells or more tiles would run out of the
    // board.
    grid.cellSize = {160, 105};
    grid.spacing = {12, 8};
    grid.childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 60; ++i) {
        auto& cell = CreateUiObject(board.gameObject(), "Tile");
        auto& image = cell.gameObject().AddComponent<Image>();
        image.SetSprite(tile);
        image.type = Image::Type::Sliced;
        image.pixelsPerUnitMultiplier = 2;
        // Steps of 7 through the 20 pictures visit each one before any repeats, so neighbouring
        // tiles differ.
        Label(cell.gameObject(), "Emoji", kEmoji[(i * 7) % kEmojiCount], 44, Color::White(),
              TextAnchor::UpperCenter);
        // The largest number is 59 * 2713 = 160,067, still within the range of the list's rows.
        Label(cell.gameObject(), "Name", NameOf(i * 2713), 22, Color::FromRgba8(40, 40, 60),
              TextAnchor::LowerCenter);
        // Picks tiles 0, 9, 18 and so on up to 54, seven in all. The endless loop keeps tweens
        // running through every timed frame; at 1/60 s a step, each 0.4 s direction lasts 24
        // frames.
        if (i % 9 == 0)
            DOScale(cell, 1.08f, 0.4).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    }

    // The list of every element in a clipped view at the bottom.
    auto& view = CreateUiObject(canvasObject, "List");
    view.SetAnchors({0, 0}, {1, 0});
    view.SetPivot({0.5f, 0});
    view.SetAnchoredPosition({0, 40});
    view.SetSizeDelta({-40, 680});
    view.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(210, 220, 240));
    view.gameObject().AddComponent<RectMask2D>();
    auto& content = CreateUiObject(view.gameObject(), "Content");
    // Pinned to the view's top edge with the pivot there as well, so extra height extends
    // downwards and row 0 stays at the top.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = content.SelfRef<RectTransform>();
    scroll.horizontal = false;
    auto& list = view.gameObject().AddComponent<RecyclingListView>();
    // Sits on an object of its own outside the canvas, so switching the list off does not touch
    // the data source.
    auto& rows = engine.activeScene().CreateObject("Elements").AddComponent<ElementRows>();
    rows.background = rowArt;
    list.SetDataSource(&rows);
    // Comes after the sprite and the data source are set, since loading asks the source for its
    // rows.
    list.ReloadData();

    // Leaving a part out shows what it costs.
    if (without == "board")
        board.gameObject().SetActive(false);
    // Leaves only the canvas and its background: the base cost that the other runs can be compared
    // with.
    if (without == "both") {
        board.gameObject().SetActive(false);
        view.gameObject().SetActive(false);
    }
    if (without == "list")
        view.gameObject().SetActive(false);

    backend::Renderer& renderer = be->renderer();
    // A double, because the full list is 165,741 * 86 = 14,253,726 units long, and at that size a
    // float can only tell whole units apart.
    double position = 0;
    auto frame = [&]() {
        // With the default of three rows, each frame moves 258 units. The 630 frames of a default
        // run cover 1,890 rows and never reach the end; longer or faster runs start again from the
        // top.
        position += rowsPerFrame * kRowHeight;
        if (position > list.ScrollSize())
            position = 0;
        // The scroll is set before Step so that the same frame lays out and draws the new rows.
        // Step does the drawing, so it has to stand between BeginFrame and Present.
        list.SetScrollPosition(position);
        renderer.BeginFrame(backend::Color::Black());
        engine.Step(1.0 / 60.0);
        renderer.Present();
    };
    for (int i = 0; i < 30; ++i)
        frame();  // the board's texts and the pictures reach their caches
    // Both counters run from the start of the program. Their values after the warm-up are
    // subtracted later, so the first fill of the screen does not count as work of the timed
    // frames.
    const auto textsBefore = be->text().stats().rendered;
    const int filledBefore = rows.filled;
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        // The span covers the whole frame, Present included; storing the sample falls outside it.
        auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double mean = 0;
    for (double v : ms)
        mean += v / static_cast<double>(ms.size());
    // Prints the renderer the window reports, which matters with "auto", where the argument does
    // not tell which one was taken.
    std::printf("renderer=%s size=%dx%d frames=%d rows=%d rows-per-frame=%d\n",
                be->window().rendererName().c_str(), be->window().pixelWidth(), be->window().pixelHeight(),
                frames, list.NumberOfCells(), rowsPerFrame);
    std::printf("frame ms: p50=%.2f p90=%.2f p99=%.2f max=%.2f mean=%.2f\n", Percentile(ms, 0.5),
                Percentile(ms, 0.9), Percentile(ms, 0.99), Percentile(ms, 1.0), mean);
    // The first two figures are averages over the timed frames; draw calls and cells are read
    // once, after the last frame.
    std::printf("per frame: rows filled=%.1f text blocks drawn=%.1f draw calls=%d cells=%d\n",
                static_cast<double>(rows.filled - filledBefore) / frames,
                static_cast<double>(be->text().stats().rendered - textsBefore) / frames,
                renderer.stats().drawCalls, list.TotalCellCount());
    // Reading the pixels back and writing the file come after the last sample, so --png does not
    // change the reported times.
    if (!png.empty())
        renderer.ReadPixels().SavePng(png);
    // Done while both the UI system and the backend still exist; they are destroyed only when main
    // returns.
    DisconnectBackend(ui);
    return 0;
}
