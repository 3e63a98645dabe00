// The board and the owned list with every one of the 165,741 elements owned, on the full shipped
// data: sorting the list by name, filtering it for one typed character, a merge from release to the
// result tile (with all owned, and with the result new), the not-owned draws and the pair search.
//   el_board_bench [--draw] [--short] [--package-dir DIR]
// --draw renders each frame with the software renderer (headless), so merge frames include drawing.
// --short takes fewer samples (CI runs each bench once this way).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "bench/crafting/board/main_scene_harness.h"
#include "shell/popups/popup_base.h"
#include "shell/state/game_tool.h"

using namespace el;
using namespace el::bench;

namespace {

double P99(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1,
                      static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1) + 0.5))];
}

// Pairs of start elements with their first results, from the chunks: (first, partner, result).
struct Pair {
    std::string first, second, result;
};
std::vector<Pair> StartPairs(DataLoader& loader, std::size_t count) {
    std::vector<Pair> pairs;
    std::unordered_set<std::string> results;
    const char* starts[] = {"B", "C", "D", "E"};
    for (const char* first : starts)
        for (const char* second : starts) {
            PairLookup found = loader.Lookup(first, second);
            if (found.status == PairStatus::Found && results.insert(found.result).second)
                pairs.push_back({first, second, found.result});
            if (pairs.size() == count)
                return pairs;
        }
    return pairs;
}

const ui::Vector2 kDrop{540, 1302};
const ui::Vector2 kFrom{540, 1602};

// A run of merges makes the board offer something in a popup, a second or so after a merge (the
// missions' offer waits for the pair search, which has a wall-clock budget each frame). A drag under
// its backdrop never reaches a tile, so a player closes it and drags again.
bool ClosePopups(Harness& h) {
    bool closed = false;
    for (PopupBase* popup : h.engine().FindObjectsOfType<PopupBase>())
        if (popup->isOpening) {
            popup->ClosePopup();
            closed = true;
        }
    if (closed)
        h.Frames(30);
    return closed;
}

// Two tiles on the board, the first lifted onto the second; times the frame of the release. A drag
// that a popup opened over is played again.
double MergeFrame(Harness& h, const Pair& pair, bool& resultShown) {
    GameController& board = h.board();
    double ms = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        board.ClearViewBoard();
        h.Frames(30);
        ClosePopups(h);
        auto place = [&](const std::string& key, ui::Vector2 at) {
            auto data = h.loader().IndexTable().Get(key);
            DragElement* tile = board.SpawnNewDragElement(key, data->name, data->emoji, false);
            ui::RectOf(tile->gameObject()).SetPosition(h.gui().ScreenToBoard(at));
        };
        place(pair.second, kDrop);
        place(pair.first, kFrom);
        h.ui().InjectPointerDown(kFrom, 0);
        h.Frame();
        for (int i = 1; i <= 10; ++i) {
            h.ui().InjectPointerMove(kFrom + (kDrop - kFrom) * (i / 10.0f), 0);
            h.Frame();
        }
        h.ui().InjectPointerUp(kDrop, 0);
        ms = h.Frame();
        resultShown = false;
        for (DragElement* tile : board.GetAllDragElement())
            if (tile->Key == pair.result && tile->gameObject().activeInHierarchy())
                resultShown = true;
        h.Frames(30);
        if (resultShown || !ClosePopups(h))
            break;
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    HarnessOptions options;
    options.packageDir = EL_PACKAGE_DIR;
    const bool quick = ReadBenchFlags(argc, argv, options);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--draw") == 0)
            options.draw = true;
    Log::SetConsoleEnabled(false);
    Harness h(options);
    double loadSeconds = 0;
    if (!h.LoadData(loadSeconds)) {
        std::fprintf(stderr, "The recipe data did not load from %s\n", options.packageDir.string().c_str());
        return 1;
    }
    std::vector<std::string> all = h.AllKeys();
    std::printf("Recipe data: %zu elements, loaded in %.2f s%s\n", all.size(), loadSeconds,
                options.draw ? " (frames drawn, software renderer)" : " (logic only, frames not drawn)");

    // --- every element owned -------------------------------------------------------------------
    h.OpenMain(all, 1000);
    MainGUI& gui = h.gui();
    {
        // Before the name table is ready a sort of this many waits for it instead of stalling a frame.
        auto asked = Clock::now();
        double ms = Measure([&] { gui.SortByName(); });
        int frames = 0;
        std::vector<double> times;
        while (gui.sortPending() && frames < 6000) {
            times.push_back(h.Frame());
            ++frames;
        }
        std::printf(
            "Sort by name asked for as the list opens: call %.2f ms, shown sorted %.0f ms (%d frames) later, "
            "slowest frame meanwhile %.1f ms\n",
            ms, Ms(Clock::now() - asked), frames, Max(times));
    }
    h.OpenMain(all, 1000);
    auto tableStart = Clock::now();
    int tableFrames = 0;
    std::vector<double> waitFrames;
    while (!h.gui().nameTableReady() && tableFrames < 6000) {
        waitFrames.push_back(h.Frame());
        ++tableFrames;
    }
    std::printf("Name table of every element on a worker: %.0f ms, %d frames, slowest frame %.1f ms\n",
                Ms(Clock::now() - tableStart), tableFrames, Max(waitFrames));
    MainGUI& list = h.gui();
    {
        std::vector<std::string> names;
        for (ElementView e : h.loader().IndexTable())
            names.emplace_back(e.name);
        NameCollator collator(NameCollator::DefaultCulture());
        std::shared_ptr<const NameTable> table;
        const double ms = Measure([&] { table = NameTable::Build(names, collator); });
        std::printf("Name table built in one go: %.0f ms (%u distinct names of %zu)\n", ms,
                    table->RankCount(), names.size());
    }
    {
        std::vector<double> idle;
        for (int i = 0; i < 30; ++i)
            idle.push_back(h.Frame());
        std::printf("Idle frame of Main with every element owned: median %.2f ms\n", Median(idle));
    }
    const double cold = Measure([&] { list.SortByName(); });
    std::printf("First names by name: %s, %s, %s ... last: %s\n", list.ShownItem(0).elemName.c_str(),
                list.ShownItem(1).elemName.c_str(), list.ShownItem(2).elemName.c_str(),
                list.ShownItem(list.ShownCount() - 1).elemName.c_str());
    std::vector<double> warm, byTime, search, close;
    for (int i = 0; i < 20; ++i) {
        byTime.push_back(Measure([&] { list.SortByTime(); }));
        warm.push_back(Measure([&] { list.SortByName(); }));
    }
    const char* typed[] = {"a", "e", "z", "q", "1", "é"};
    for (int i = 0; i < 20; ++i) {
        const char* c = typed[i % 6];
        search.push_back(Measure([&] { list.Search(c); }));
        close.push_back(Measure([&] { list.CloseSearch(); }));
    }
    list.Search("a");
    const std::size_t matches = list.ShownCount();
    list.CloseSearch();
    std::printf(
        "Sort by name, %zu owned: first %.2f ms, again (median of 20) %.2f ms, max %.2f ms  [target < 16]\n",
        all.size(), cold, Median(warm), Max(warm));
    std::printf("Sort by unlock time: median %.2f ms\n", Median(byTime));
    std::printf(
        "Search for one typed character: median %.2f ms, max %.2f ms (\"a\" matches %zu)  [target < 16]\n",
        Median(search), Max(search), matches);
    std::printf("Close the search (re-sort): median %.2f ms\n", Median(close));

    std::vector<Pair> pairs = StartPairs(h.loader(), 8);
    std::vector<double> merges;
    bool shownAll = true;
    for (int i = 0; i < 20; ++i) {
        bool shown = false;
        merges.push_back(MergeFrame(h, pairs[static_cast<std::size_t>(i) % pairs.size()], shown));
        shownAll = shownAll && shown;
    }
    std::printf(
        "Merge, result already owned: release frame median %.2f ms, max %.2f ms; result tile in that frame: "
        "%s"
        "  [target: one frame]\n",
        Median(merges), Max(merges), shownAll ? "yes" : "NO");

    if (!options.draw) {
        LogCapture quiet;
        GameController& board = h.board();
        GameController::CoupleMergeResult found;
        bool done = false;
        struct Waiter : Component {};
        Waiter& waiter = h.Keep<Waiter>("SearchWaiter");
        // The pair search with nothing new to find: every owned key is tried as the first.
        struct Run {
            static Co<> Go(Ref<GameController> b, GameController::CoupleMergeResult* out, bool* flag) {
                GameController* board = b.get();
                if (!board)
                    co_return;
                Co<GameController::CoupleMergeResult> s = board->GetRandomNotOwnedElement();
                GameController::CoupleMergeResult r = co_await s;
                *out = r;
                *flag = true;
            }
        };
        waiter.StartCoroutine(Run::Go(board.SelfRef<GameController>(), &found, &done));
        std::vector<double> frames;
        auto start = Clock::now();
        while (!done && frames.size() < 100000)
            frames.push_back(h.Frame());
        std::printf(
            "Pair search with every element owned (nothing new): %.0f ms over %zu frames, slowest frame %.1f "
            "ms\n",
            Ms(Clock::now() - start), frames.size(), Max(frames));
    }

    // --- the results new ---------------------------------------------------------------------------
    std::vector<std::string> most;
    std::unordered_set<std::string> fresh;
    for (const Pair& p : pairs)
        fresh.insert(p.result);
    for (const std::string& key : all)
        if (!fresh.count(key))
            most.push_back(key);
    std::vector<double> newMerges;
    bool shownNew = true;
    bool savedEach = true;
    // Each round starts again from a player who owns all but the results, so every merge is new.
    const int rounds = quick ? 1 : 6;
    for (int round = 0; round < rounds; ++round) {
        h.OpenMain(most, 1000);
        while (!h.gui().nameTableReady())
            h.Frame();
        h.gui().SortByName();
        for (const Pair& p : pairs) {
            bool shown = false;
            newMerges.push_back(MergeFrame(h, p, shown));
            shownNew = shownNew && shown;
            // The release frame's changes are on disk once the frame is over.
            savedEach = savedEach && GameTool::LoadUserData(h.manager().saveStore()).unlockedElements ==
                                         h.manager().userData.unlockedElements;
        }
    }
    std::printf(
        "Merge, result new (%zu owned, sorted by name; save, list insert, coins): release frame of %zu: "
        "median "
        "%.2f ms, p99 %.2f ms, max %.2f ms  [target p99 < %s]; result tile in that frame: %s; saved by the "
        "frame's end: %s\n",
        most.size() + 1, newMerges.size(), Median(newMerges), P99(newMerges), Max(newMerges),
        options.draw ? "16 drawn" : "4 logic", shownNew ? "yes" : "NO", savedEach ? "yes" : "NO");
    std::printf("Coins after %zu new elements: %d\n", pairs.size(), h.manager().userData.currentCoin);
    {
        // Where a new element's frame goes with this many owned: the player record is saved whole.
        std::vector<double> saves, inserts;
        for (int i = 0; i < 5; ++i)
            saves.push_back(Measure([&] { h.manager().QuickSave(); }));
        for (int i = 0; i < 5; ++i) {
            std::string key = "zz" + std::to_string(i);
            inserts.push_back(
                Measure([&] { h.gui().CreateNewElement(key, "Zed " + std::to_string(i), "?"); }));
        }
        std::printf(
            "  of which the one save of the whole player record (all three changes): median %.2f ms  [target "
            "< 2]\n",
            Median(saves));
        std::printf("  of which the list's insert in name order and reload: median %.2f ms\n",
                    Median(inserts));
    }

    // A player a few hundred elements in.
    std::vector<std::string> early;
    for (std::size_t i = 0; i < all.size() && early.size() < 500; ++i)
        if (!fresh.count(all[i]))
            early.push_back(all[i]);
    h.OpenMain(early, 0);
    h.Frames(5);
    std::vector<double> earlyMerges;
    bool shownEarly = true;
    for (const Pair& p : pairs) {
        bool shown = false;
        earlyMerges.push_back(MergeFrame(h, p, shown));
        shownEarly = shownEarly && shown;
    }
    std::printf(
        "Merge, result new (%zu owned): release frame median %.2f ms, max %.2f ms; result tile in that "
        "frame: %s\n",
        early.size(), Median(earlyMerges), Max(earlyMerges), shownEarly ? "yes" : "NO");

    h.OpenMain(most, 1000);
    h.Frames(5);
    std::vector<double> picks;
    for (int i = 0; i < 20; ++i)
        picks.push_back(Measure([&] { h.board().GetRandomListNotOwnedKey(50); }));
    std::printf("Draw of 50 not-owned keys with %zu owned: median %.3f ms\n", h.board().model().Count(),
                Median(picks));
    return 0;
}
