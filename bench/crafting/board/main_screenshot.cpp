// "Main" mid-game on the full shipped data, saved as a PNG: a player some forty elements in, tiles
// on the board, two merges played through injected input (the second makes something new and
// shines), and a third element being pulled out of the list.
//   el_main_screenshot OUT.png [--window] [--search TEXT] [--sort] [--package-dir DIR]
// --window draws in a real window (half size on the desktop) instead of the headless frame; --search
// types TEXT into the list's search field, --sort taps the sort button, --time N draws N more frames
// of the final screen and prints their wall times.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_set>

#include "bench/crafting/board/main_scene_harness.h"

using namespace el;
using namespace el::bench;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: el_main_screenshot OUT.png [--window] [--search TEXT] [--sort] [--time N] "
                     "[--package-dir DIR]\n");
        return 2;
    }
    HarnessOptions options;
    options.packageDir = EL_PACKAGE_DIR;
    options.draw = true;
    options.keepLastFrame = true;
    std::string typed;
    bool sort = false;
    int timed = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            options.window = true;
        else if (std::strcmp(argv[i], "--search") == 0 && i + 1 < argc)
            typed = argv[++i];
        else if (std::strcmp(argv[i], "--sort") == 0)
            sort = true;
        else if (std::strcmp(argv[i], "--time") == 0 && i + 1 < argc)
            timed = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--package-dir") == 0 && i + 1 < argc)
            options.packageDir = argv[++i];
    }
    Harness h(options);
    if (!h.platform()) {
        std::fprintf(stderr, "No backend: no window or renderer could start\n");
        return 1;
    }
    double seconds = 0;
    if (!h.LoadData(seconds)) {
        std::fprintf(stderr, "The recipe data did not load from %s\n", options.packageDir.string().c_str());
        return 1;
    }
    DataLoader& loader = h.loader();
    std::vector<std::string> owned = Progress(loader, 42);
    // Keep back two results so the merges below make something new.
    std::vector<std::string> fresh;
    for (std::size_t i = owned.size(); i-- > 20 && fresh.size() < 1;)
        fresh.push_back(owned[i]);
    std::vector<std::string> start;
    for (const std::string& key : owned)
        if (key != fresh[0])
            start.push_back(key);
    h.OpenMain(start, 14 * static_cast<int>(start.size() - 4) + 37);
    h.Frames(10);

    // The screen's size in pixels (the window may be scaled down from the layout).
    const ui::Vector2 screen = h.ui().screen().size();
    auto at = [&](float x, float y) { return ui::Vector2{x / 1080 * screen.x, y / 1920 * screen.y}; };
    GameController& board = h.board();
    auto place = [&](const std::string& key, ui::Vector2 point) {
        auto data = loader.IndexTable().Get(key);
        if (!data)
            return;
        DragElement* tile = board.SpawnNewDragElement(key, data->name, data->emoji, false);
        ui::RectOf(tile->gameObject()).SetPosition(h.gui().ScreenToBoard(point));
    };
    auto drag = [&](ui::Vector2 from, ui::Vector2 to, bool release) {
        h.ui().InjectPointerDown(from, 0);
        h.Frame();
        ui::Vector2 side = from + ui::Vector2{30 * screen.x / 1080, 0};
        for (int i = 1; i <= 4; ++i) {
            h.ui().InjectPointerMove(from + (side - from) * (i / 4.0f), 0);
            h.Frame();
        }
        for (int i = 1; i <= 16; ++i) {
            h.ui().InjectPointerMove(side + (to - side) * (i / 16.0f), 0);
            h.Frame();
        }
        if (release) {
            h.ui().InjectPointerUp(to, 0);
            h.Frame();
        }
    };

    // Tiles the player left lying around.
    const char* scattered[] = {"B", "C", "D", "E"};
    const ui::Vector2 spots[] = {at(190, 1560), at(420, 1640), at(880, 1590), at(700, 1230),
                                 at(230, 1150), at(900, 1000), at(560, 960),  at(340, 1380)};
    for (int i = 0; i < 8; ++i)
        place(i < 4 ? scattered[i] : start[static_cast<std::size_t>(10 + i)], spots[i]);
    h.Frames(30);

    // A merge of an owned result, then one that makes the element held back.
    auto entryOf = [&](const std::string& key) -> std::optional<ui::Vector2> {
        for (RecyclingCell* cell : h.gui().listView()->ActiveCellViews())
            if (auto* row = dynamic_cast<ScrollElement*>(cell))
                for (ElementGUI* e : {row->firstElement.get(), row->secondElement.get()})
                    if (e && e->gameObject().activeInHierarchy() && e->Key == key)
                        return ui::RectOf(e->gameObject()).ScreenBounds().center();
        return std::nullopt;
    };
    // Find the parents of the held-back element among the owned.
    std::string first, second;
    for (const std::string& a : start)
        for (const std::string& b : start)
            if (first.empty() && loader.Lookup(a, b).result == fresh[0]) {
                first = a;
                second = b;
            }
    if (!first.empty()) {
        place(second, at(640, 1420));
        h.Frames(20);
        if (auto entry = entryOf(first))
            drag(*entry, at(640, 1420), true);
    }
    h.Frames(20);
    auto tap = [&](const char* path) {
        GameObject* object = h.engine().Find(path);
        if (!object)
            return;
        ui::Vector2 point = ui::RectOf(*object).ScreenBounds().center();
        h.ui().InjectPointerDown(point, 0);
        h.Frame();
        h.ui().InjectPointerUp(point, 0);
        h.Frame();
    };
    if (sort)
        tap("Canvas/List/Sort");
    if (!typed.empty()) {
        tap("Canvas/List/Search");
        h.ui().InjectText(typed);
        h.Frames(3);
    }
    // A third element on its way out of the list, held over the board.
    if (auto entry = entryOf(start[2]))
        drag(*entry, at(300, 1000), false);
    h.Frames(6);
    if (timed > 0) {
        std::vector<double> ms;
        for (int i = 0; i < timed; ++i)
            ms.push_back(h.Frame());
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) {
            return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
        };
        std::printf("Frame of Main over %d frames: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", timed, at(0.5),
                    at(0.99), ms.back());
    }
    const fs::path out = argv[1];
    if (!h.platform()->renderer().SaveScreenshot(out)) {
        std::fprintf(stderr, "The screenshot could not be written: %s\n", out.string().c_str());
        return 1;
    }
    std::printf("Main mid-game: %zu owned, %d coins, %zu tiles; written to %s\n", board.model().Count(),
                h.manager().userData.currentCoin, board.GetAllDragElement().size(), out.string().c_str());
    return 0;
}
