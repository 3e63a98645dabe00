// Frame times of a full game screen built on the UI canvas: a header with counters, a board of 60
// element tiles (sliced card, emoji, name) in a grid, a list of rows in a clipped scroll view that
// moves every frame, and a tab bar. Each frame runs the whole engine frame: input, layout check,
// the draw walk and the renderer.
//   el_bench_ui [--renderer software|hardware|auto] [--window] [--frames N] [--png FILE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/masks.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

using namespace el;
using namespace el::ui;

namespace {

// Entry i here belongs with entry i of kNames: the tiles and the rows index both with i % 12, so
// both tables must keep twelve entries in the same order.
const char* kEmoji[] = {"\xF0\x9F\x94\xA5", "\xF0\x9F\x92\xA7", "\xF0\x9F\x8C\x8D", "\xF0\x9F\x92\xA8",
                        "\xF0\x9F\x8C\x8B", "\xE2\x9A\xA1",     "\xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\xB1",
                        "\xF0\x9F\x8C\xB3", "\xF0\x9F\xAA\xA8", "\xF0\x9F\x8C\x88", "\xF0\x9F\xA7\x8A"};
const char* kNames[] = {"Fire", "Water", "Earth", "Wind",  "Volcano", "Energy",
                        "Wave", "Plant", "Tree",  "Stone", "Rainbow", "Ice"};

// Sorts its own copy and picks the sample nearest the rank p * (n - 1), with no interpolation. For
// 600 samples p = 0.9 gives 539.1 + 0.5, cut to index 539, and p = 1.0 gives the last, the
// maximum. At least one sample is needed, since size() - 1 wraps on an empty vector.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// The label fills its parent, so `align` alone decides where the text sits; that is how two labels
// can share the header or a tile. With raycastTarget off the text takes no part in pointer hit
// tests.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Color color,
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

}  // namespace

int main(int argc, char** argv) {
    backend::RendererKind kind = backend::RendererKind::Software;
    bool window = false;
    int frames = 600;
    std::string png;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The i + 1 < argc test keeps ++i inside argv. An option given last without its value
        // matches no branch and is passed over, like an unknown one.
        if (a == "--renderer" && i + 1 < argc) {
            std::string r = argv[++i];
            kind = r == "hardware" ? backend::RendererKind::Hardware
                   : r == "auto"   ? backend::RendererKind::Auto
                                   : backend::RendererKind::Software;
        } else if (a == "--window") {
            window = true;
        } else if (a == "--frames" && i + 1 < argc) {
            // At least ten frames are timed whatever is asked (--frames 3 runs 10), so the
            // percentiles and the mean have samples to work on.
            frames = std::max(10, std::stoi(argv[++i]));
        } else if (a == "--png" && i + 1 < argc) {
            png = argv[++i];
        }
    }
    backend::BackendOptions bo;
    bo.window.headless = !window;
    bo.window.width = 1080;
    bo.window.height = 1920;
    // With vsync on, Present could wait for the display, and the times would show its refresh rate
    // instead of the cost of a frame.
    bo.window.vsync = false;
    bo.window.resizable = false;
    bo.window.renderer = kind;
    bo.packageRoot = EL_BENCH_PACKAGE_DIR;
    bo.audio = false;
    auto be = backend::Backend::Create(bo);
    if (!be)
        return 1;

    Engine engine(EngineOptions{1, 60});
    UiSystem& ui = UiSystem::Install(engine);
    // Undone by DisconnectBackend at the end of main. `be` is declared before `engine`, so on
    // return the engine is destroyed first and the backend after it.
    ConnectBackend(ui, *be);
    auto& canvasObject = engine.activeScene().CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>().referenceResolution = {1080, 1920};

    // One border width serves all four edges of the slice. It has to stay below half the size to
    // leave a middle to stretch: 128 with 40 leaves 48, 84 with 28 leaves 28, 96 with 32 leaves
    // 32.
    auto svg = [&](const char* path, int size, float border) {
        return Sprite::FromTexture(be->textures().LoadSvg(path, size, size),
                                   {border, border, border, border});
    };
    Sprite tile = svg("art/tile.svg", 128, 40), row = svg("art/list_row.svg", 84, 28),
           panel = svg("art/panel.svg", 96, 32);

    auto& bg = CreateUiObject(canvasObject, "Background");
    bg.Stretch();
    bg.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(232, 238, 250));

    // Header with two counters.
    auto& header = CreateUiObject(canvasObject, "Header");
    // Anchored along the canvas's top edge with the pivot on top, so the 160 units of height hang
    // downwards and a width delta of 0 means full width.
    header.SetAnchors({0, 1}, {1, 1});
    header.SetPivot({0.5f, 1});
    header.SetSizeDelta({0, 160});
    auto& headerImage = header.gameObject().AddComponent<Image>();
    headerImage.SetSprite(panel);
    headerImage.type = Image::Type::Sliced;
    Label(header.gameObject(), "Coins", "\xF0\x9F\xAA\x99 1250", 56, Color::FromRgba8(40, 40, 60),
          TextAnchor::MiddleLeft);
    Label(header.gameObject(), "Tickets", "\xF0\x9F\x8E\x9F\xEF\xB8\x8F 12", 56, Color::FromRgba8(40, 40, 60),
          TextAnchor::MiddleRight);

    // Board: 60 tiles in a 6-column grid.
    auto& board = CreateUiObject(canvasObject, "Board");
    board.SetAnchors({0, 1}, {1, 1});
    board.SetPivot({0.5f, 1});
    // 180 down leaves a gap of 20 below the header's 160.
    board.SetAnchoredPosition({0, -180});
    // The grid has to fit in here: six columns take 6 * 160 + 5 * 12 = 1020 of the 1040 units of
    // width, ten rows take 10 * 100 + 9 * 5 = 1045 of the 1050 of height. Check both sums when
    // changing the cell size, spacing or tile count.
    board.SetSizeDelta({-40, 1050});
    auto& grid = board.gameObject().AddComponent<GridLayoutGroup>();
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.SetConstraintCount(6);
    grid.cellSize = {160, 100};
    grid.spacing = {12, 5};
    grid.childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 60; ++i) {
        auto& cell = CreateUiObject(board.gameObject(), "Tile");
        auto& image = cell.gameObject().AddComponent<Image>();
        image.SetSprite(tile);
        image.type = Image::Type::Sliced;
        image.pixelsPerUnitMultiplier = 2;
        Label(cell.gameObject(), "Emoji", kEmoji[i % 12], 44, Color::White(), TextAnchor::UpperCenter);
        Label(cell.gameObject(), "Name", kNames[i % 12], 24, Color::FromRgba8(40, 40, 60),
              TextAnchor::LowerCenter);
    }

    // List: a clipped scroll view of 40 rows that scrolls every frame.
    auto& view = CreateUiObject(canvasObject, "List");
    view.SetAnchors({0, 0}, {1, 0});
    view.SetPivot({0.5f, 0});
    // 200 up from the bottom clears the 180 units of the tab bar.
    view.SetAnchoredPosition({0, 200});
    view.SetSizeDelta({-40, 500});
    view.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(210, 220, 240));
    view.gameObject().AddComponent<RectMask2D>();
    auto& content = CreateUiObject(view.gameObject(), "Content");
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    // One row is 100 high plus 10 of spacing, hence 110 for each of the 40. It must follow the
    // preferred height, the spacing and the row count below.
    content.SetSizeDelta({0, 40 * 110});
    auto& rows = content.gameObject().AddComponent<VerticalLayoutGroup>();
    rows.spacing = 10;
    rows.childForceExpandHeight = false;
    for (int i = 0; i < 40; ++i) {
        auto& r = CreateUiObject(content.gameObject(), "Row");
        r.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(100);
        auto& image = r.gameObject().AddComponent<Image>();
        image.SetSprite(row);
        image.type = Image::Type::Sliced;
        Label(r.gameObject(), "Entry",
              std::string(kEmoji[i % 12]) + "  " + kNames[i % 12] + " " + std::to_string(i), 44,
              Color::FromRgba8(40, 40, 60), TextAnchor::MiddleLeft);
    }
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = content.SelfRef<RectTransform>();
    scroll.horizontal = false;

    // Tab bar.
    auto& tabs = CreateUiObject(canvasObject, "Tabs");
    tabs.SetAnchors({0, 0}, {1, 0});
    tabs.SetPivot({0.5f, 0});
    tabs.SetSizeDelta({0, 180});
    auto& tabLayout = tabs.gameObject().AddComponent<HorizontalLayoutGroup>();
    tabLayout.padding = {20, 20, 20, 20};
    tabLayout.spacing = 20;
    for (const char* name : {"Home", "Library", "Explore", "Shop"}) {
        auto& t = CreateUiObject(tabs.gameObject(), name);
        auto& image = t.gameObject().AddComponent<Image>();
        image.SetSprite(panel);
        image.type = Image::Type::Sliced;
        Label(t.gameObject(), "Title", name, 40, Color::FromRgba8(40, 40, 60), TextAnchor::MiddleCenter);
    }

    backend::Renderer& renderer = be->renderer();
    std::vector<double> ms;
    // Step draws through the renderer, so it has to run between BeginFrame and Present; the
    // content moves first so that this frame's layout and drawing see the new position.
    auto frame = [&](int i) {
        // Moves 13 units a frame and starts over at 3900, the content's 4400 less the view's 500,
        // so the list never scrolls past its end. Frame 299 stands at 3887, frame 300 is back at
        // 0.
        float y = static_cast<float>((i * 13) % 3900);
        content.SetAnchoredPosition({0, y});
        renderer.BeginFrame(backend::Color::Black());
        // A fixed step instead of the measured time keeps the engine's clock the same from run to
        // run, however slow the renderer is.
        engine.Step(1.0 / 60.0);
        renderer.Present();
    };
    for (int i = 0; i < 30; ++i)
        frame(i);  // warm the text and picture caches
    // Counts from 0 again, so the first thirty timed frames repeat the positions of the warm-up.
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        frame(i);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double mean = 0;
    for (double v : ms)
        mean += v / ms.size();
    std::printf("renderer=%s size=%dx%d frames=%d\n", be->window().rendererName().c_str(),
                be->window().pixelWidth(), be->window().pixelHeight(), frames);
    std::printf("frame ms: p50=%.2f p90=%.2f p99=%.2f max=%.2f mean=%.2f\n", Percentile(ms, 0.5),
                Percentile(ms, 0.9), Percentile(ms, 0.99), Percentile(ms, 1.0), mean);
    std::printf("draw calls per frame=%d culled=%d\n", renderer.stats().drawCalls, renderer.stats().culled);
    // Read back after the timed loop, so saving the picture adds nothing to the numbers.
    if (!png.empty())
        renderer.ReadPixels().SavePng(png);
    DisconnectBackend(ui);
    return 0;
}
