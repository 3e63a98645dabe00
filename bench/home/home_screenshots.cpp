// The library, the recipe path of a deep element and "Main" in dark mode on the full shipped data,
// saved as PNGs in OUT_DIR (library.png, recipe_path.png, dark_mode.png, dark_library.png).
//   el_home_screenshots OUT_DIR [--window] [--package-dir DIR]
// --window draws in a real window (half size on the desktop) instead of the headless frame.
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "bench/crafting/board/main_scene_harness.h"
#include "home/dark_mode_controller.h"
#include "home/library_popup.h"
#include "home/recipe_path_popup.h"

using namespace el;
using namespace el::bench;

// Loads the data, opens "Main" with part of the elements owned and takes the four pictures in one
// session, so each picture starts from the state the one before left. A missing OUT_DIR ends with
// 2 and a failed start with 1, while a PNG that can't be written is reported and the run goes on.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: el_home_screenshots OUT_DIR [--window] [--package-dir DIR]\n");
        return 2;
    }
    const fs::path out = argv[1];
    HarnessOptions options;
    options.packageDir = EL_PACKAGE_DIR;
    options.draw = true;
    options.keepLastFrame = true;
    // The value of --package-dir is consumed by ++i. As the last argument, without a value, the
    // flag is ignored, as is an unknown argument.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            options.window = true;
        else if (std::strcmp(argv[i], "--package-dir") == 0 && i + 1 < argc)
            options.packageDir = argv[++i];
    }
    Log::SetConsoleEnabled(false);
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
    fs::create_directories(out);
    std::vector<std::string> owned = Progress(h.loader(), 80);
    // With 80 keys in owned the second argument is 14 * 76 + 37 = 1101. The subtraction is
    // unsigned, so owned must hold at least four keys.
    h.OpenMain(owned, 14 * static_cast<int>(owned.size() - 4) + 37);
    h.Frames(20);
    Engine& engine = h.engine();
    auto* library = engine.FindObjectOfType<LibraryPopupUpdate>();
    auto* recipe = engine.FindObjectOfType<RecipePopup>();
    auto* dark = engine.FindObjectOfType<DarkModeController>();
    if (!library || !recipe || !dark) {
        std::fprintf(stderr, "\"Main\" has no library\n");
        return 1;
    }
    auto save = [&](const char* name) {
        h.Frames(40);
        const fs::path file = out / name;
        if (!h.platform()->renderer().SaveScreenshot(file))
            std::fprintf(stderr, "Could not write %s\n", file.string().c_str());
        else
            std::printf("%s\n", file.string().c_str());
    };

    library->OpenPopup();
    save("library.png");
    // The deepest of the owned elements: the longest recipe path.
    std::string deepest = owned.back();
    std::size_t rows = 0;
    for (const std::string& key : owned) {
        const std::size_t n = WalkRecipePath(h.loader().IndexTable(), key).rows.size();
        // Strictly greater, so the first of equally long paths wins. owned.back() stays the choice
        // only if no walk gives a row.
        if (n > rows) {
            rows = n;
            deepest = key;
        }
    }
    library->OnClickItem(deepest);
    save("recipe_path.png");
    // Both popups are open by now, so both are reset and the pause is lifted by hand before tiles
    // go on the board.
    recipe->SetDefault();
    library->SetDefault();
    h.manager().isPaused = false;
    h.Frames(5);

    // Dark mode with tiles on the board.
    const ui::Vector2 screen = h.ui().screen().size();
    // Scales a point of a 1080 x 1920 layout to the real screen: on 540 x 960, at(220, 1520) gives
    // (110, 760).
    auto at = [&](float x, float y) { return ui::Vector2{x / 1080 * screen.x, y / 1920 * screen.y}; };
    const ui::Vector2 spots[] = {at(220, 1520), at(500, 1640), at(820, 1500), at(320, 1180), at(700, 1240)};
    for (int i = 0; i < 5; ++i) {
        // Takes keys 0, 7, 14, 21 and 28. The modulo keeps the index in range when fewer are
        // owned.
        const std::string& key = owned[static_cast<std::size_t>(i) * 7 % owned.size()];
        auto data = h.loader().IndexTable().Get(key);
        if (DragElement* tile = h.board().SpawnNewDragElement(key, data->name, data->emoji, false))
            ui::RectOf(tile->gameObject()).SetPosition(h.gui().ScreenToBoard(spots[i]));
    }
    // With the 40 frames inside save, 120 frames pass between the swap and its picture. The mode
    // is not swapped back, so the library after it is dark too.
    dark->SwapMode();
    h.Frames(80);
    save("dark_mode.png");
    library->OpenPopup();
    save("dark_library.png");
    return 0;
}
