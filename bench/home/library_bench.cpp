// The library and the recipe path with every one of the 165,741 elements owned, on the full shipped
// data: opening the library, sorting it by name and by unlock order, a one-letter search, and the
// recipe path of the deepest element (the walk alone and the popup showing it).
//   el_library_bench [--short] [--package-dir DIR]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "bench/crafting/board/main_scene_harness.h"
#include "home/library_popup.h"
#include "home/recipe_path_popup.h"
#include "home/recipe_path_walk.h"

using namespace el;
using namespace el::bench;

namespace {

// The element with the longest chain of made ancestors (a chain through a loop stops at the loop).
std::string Deepest(const IndexTable& index, int& depthOut) {
    // Walks the recipes depth first with its own stack, so a long chain can't exhaust the call
    // stack. A depth of -1 means not reached yet and 0 or more means finished. Each stack is
    // emptied before the next start, so no -2 is left over between starts.
    std::vector<int> depth(index.Count(), -1);  // -2: being walked
    int best = -1;
    std::size_t bestAt = 0;
    for (std::size_t start = 0; start < index.Count(); ++start) {
        if (depth[start] >= 0)
            continue;
        // Each entry holds a position and how many of its two parents have been tried. An entry is
        // finished only after both, so its parents' depths are known by then.
        std::vector<std::pair<std::size_t, int>> stack{{start, 0}};
        depth[start] = -2;
        while (!stack.empty()) {
            auto& [at, next] = stack.back();
            const ElementView e = index.At(at);
            if (!e.IsBase() && next < 2) {
                const ElementKey parent = next++ == 0 ? e.r1 : e.r2;
                // A parent that isn't in the index, is finished or is still being walked is not
                // pushed. Skipping those being walked is what ends a loop. The push may move the
                // stack's memory and leave at and next dangling, so the continue has to follow and
                // fetch them again.
                if (auto p = index.PositionOf(parent); p && depth[*p] == -1) {
                    depth[*p] = -2;
                    stack.push_back({*p, 0});
                }
                continue;
            }
            // One more than the deeper finished parent. With A and B as base elements at 0, C = A
            // + B gets 1 and D = C + A gets 2. A parent still at -2 adds nothing, so within a loop
            // the depths depend on which element was entered first.
            int d = 0;
            if (!e.IsBase())
                for (ElementKey parent : {e.r1, e.r2})
                    if (auto p = index.PositionOf(parent); p && depth[*p] >= 0)
                        d = std::max(d, depth[*p] + 1);
            depth[at] = d;
            // On a tie the element finished first stays. at refers into the stack, so it has to be
            // read before the pop.
            if (d > best) {
                best = d;
                bestAt = at;
            }
            stack.pop_back();
        }
    }
    depthOut = best;
    return index.At(bestAt).key.Text();
}

}  // namespace

int main(int argc, char** argv) {
    HarnessOptions options;
    options.packageDir = EL_PACKAGE_DIR;
    const bool quick = ReadBenchFlags(argc, argv, options);
    const int samples = quick ? 5 : 20;
    Log::SetConsoleEnabled(false);
    Harness h(options);
    double loadSeconds = 0;
    if (!h.LoadData(loadSeconds)) {
        std::fprintf(stderr, "The recipe data did not load from %s\n", options.packageDir.string().c_str());
        return 1;
    }
    std::vector<std::string> all = h.AllKeys();
    std::printf("Recipe data: %zu elements, loaded in %.2f s (logic only, frames not drawn)\n", all.size(),
                loadSeconds);
    h.OpenMain(all, 1000);
    int frames = 0;
    // Gives the name table at most 6000 frames to arrive, so the sorts below are timed with it
    // ready. The check after the loop tells a timeout from success.
    while (!h.gui().nameTableReady() && frames++ < 6000)
        h.Frame();
    auto* library = h.engine().FindObjectOfType<LibraryPopupUpdate>();
    auto* recipe = h.engine().FindObjectOfType<RecipePopup>();
    if (!library || !recipe || !h.gui().nameTableReady()) {
        std::fprintf(stderr, "No library on \"Main\", or the name table never came\n");
        return 1;
    }

    std::vector<double> open, openFrame, byName, byTime, search, closeSearch;
    for (int i = 0; i < samples; ++i) {
        // The call and the frame after it are timed apart, so work the popup leaves for the next
        // frame shows up in its own figure.
        open.push_back(Measure([&] { library->OpenPopup(); }));
        openFrame.push_back(h.Frame());
        h.Frames(20);
        byName.push_back(Measure([&] { library->SortByName(); }));
        // Runs straight after the sort by name, so it has that order to undo.
        byTime.push_back(Measure([&] { library->SortByTime(); }));
        // Five samples search each letter once, twenty search each four times, so the median mixes
        // common and rare letters.
        const char* typed[] = {"a", "e", "z", "q", "1"};
        search.push_back(Measure([&] { library->Search(typed[i % 5]); }));
        closeSearch.push_back(Measure([&] { library->CloseSearch(); }));
        // Closing and lifting the pause stay outside the timings. Every round has to start with
        // the library closed, or the next OpenPopup would be timed on an open one.
        library->SetDefault();
        h.manager().isPaused = false;
        h.Frames(2);
    }
    library->OpenPopup();
    h.Frames(20);
    library->SortByName();
    std::printf("Library, %zu owned: shows %zu in %d rows; by name first %s, %s, %s\n", library->OwnedCount(),
                library->ShownCount(), library->listView()->NumberOfCells(),
                library->ShownItem(0).elemName.c_str(), library->ShownItem(1).elemName.c_str(),
                library->ShownItem(2).elemName.c_str());
    // The matches are counted while the search is on, as CloseSearch brings the whole list back.
    library->Search("a");
    const std::size_t matches = library->ShownCount();
    library->CloseSearch();
    std::printf("Open: call median %.2f ms, max %.2f ms; the next frame median %.2f ms  [target < 16]\n",
                Median(open), Max(open), Median(openFrame));
    std::printf("Sort by name: median %.2f ms, max %.2f ms  [target < 16]\n", Median(byName), Max(byName));
    std::printf("Sort by newest: median %.2f ms, max %.2f ms  [target < 16]\n", Median(byTime), Max(byTime));
    std::printf("One-letter search: median %.2f ms, max %.2f ms (\"a\" matches %zu)  [target < 16]\n",
                Median(search), Max(search), matches);
    std::printf("End of the search (back to the chosen order): median %.2f ms\n", Median(closeSearch));

    int depth = 0;
    std::string deepest;
    const double findMs = Measure([&] { deepest = Deepest(h.loader().IndexTable(), depth); });
    std::vector<double> walk, detail;
    RecipePath path;
    for (int i = 0; i < samples; ++i) {
        // path keeps the result of the last walk for the report below. Every walk has the same
        // input.
        walk.push_back(Measure([&] { path = WalkRecipePath(h.loader().IndexTable(), deepest); }));
        // The popup is reset before the clock starts, so each sample shows the element afresh and
        // the reset isn't counted.
        recipe->SetDefault();
        detail.push_back(Measure([&] { recipe->DetailElement(deepest); }));
        h.Frames(2);
    }
    std::size_t treeRows = 0;
    const double treeMs = Measure([&] { treeRows = h.loader().GetCraftingMap(deepest).size(); });
    std::printf("Deepest element %s (%d made ancestors deep, found in %.0f ms): recipe path %zu rows%s\n",
                deepest.c_str(), depth, findMs, path.rows.size(), path.cut ? " (cut at the limit)" : "");
    std::printf("Recipe path walk: median %.3f ms, max %.3f ms  [target < 5]\n", Median(walk), Max(walk));
    std::printf("Recipe popup shown for it (walk, cells, reload): median %.2f ms, max %.2f ms\n",
                Median(detail), Max(detail));
    std::printf("The crafting tree without a visited set, for comparison: %zu rows in %.2f ms\n", treeRows,
                treeMs);
    return 0;
}
