// Scrolling the whole owned-element list (165,741 rows of 86 units) one screen per frame: what the
// recycling list costs per frame, alone and inside a full headless frame of the engine.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/masks.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace {

// The rows alone add up to 165,741 * 86 = 14,253,726 units. That is below 2^24 = 16,777,216, up to
// which a float holds every whole number exactly, so larger figures here could cost scroll
// precision.
constexpr int kRows = 165741;
constexpr float kRowHeight = 86;

// A row like the owned list's: two entries, each with a frame and a label.
class RowCell : public el::RecyclingCell {
public:
    std::string first, second;
};

// Supplies the rows without storing any: count and height are constant and the texts are made from
// the row number on request.
class Rows : public el::Component, public el::RecyclingListDataSource {
public:
    int GetNumberOfCells(el::RecyclingListView&) override { return kRows; }
    float GetCellViewSize(el::RecyclingListView&, int) override { return kRowHeight; }
    el::RecyclingCell& GetCellView(el::RecyclingListView& list, int row, int) override {
        // The lambda only builds the objects of a cell. The texts are set after it on every call,
        // because a reused cell still carries those of its earlier row.
        auto& cell = list.GetCellView<RowCell>("row", [](el::GameObject& content) -> RowCell& {
            auto& rect = el::ui::CreateUiObject(content, "Row");
            for (const char* name : {"First", "Second"}) {
                auto& entry = el::ui::CreateUiObject(rect.gameObject(), name);
                entry.SetAnchors({0, 0}, {0.5f, 1});
                entry.gameObject().AddComponent<el::ui::Graphic>();
            }
            return rect.gameObject().AddComponent<RowCell>();
        });
        // Row 3 holds elements 6 and 7, and the last row, 165,740, holds 331,480 and 331,481.
        cell.first = "Element " + std::to_string(2 * row);
        cell.second = "Element " + std::to_string(2 * row + 1);
        return cell;
    }
};

// A fresh engine with one canvas, the list and its data source, built outside the timed loop of
// each benchmark. The engine's scene holds the list, so the pointer is valid only as long as the
// Scene.
struct Scene {
    el::Engine engine{el::EngineOptions{1, 60}};
    el::RecyclingListView* list = nullptr;

    Scene() {
        auto& ui = el::ui::UiSystem::Install(engine);
        ui.SetScreen(el::ui::ScreenInfo::Sized(1080, 1920));
        auto& canvas = engine.activeScene().CreateObject("Canvas");
        canvas.AddComponent<el::ui::Canvas>();
        auto& view = el::ui::CreateUiObject(canvas, "List");
        view.SetSizeDelta({1080, 1400});
        view.gameObject().AddComponent<el::ui::RectMask2D>();
        view.gameObject().AddComponent<el::ui::ScrollRect>();
        list = &view.gameObject().AddComponent<el::RecyclingListView>();
        auto& rows = engine.activeScene().CreateObject("Data").AddComponent<Rows>();
        list->SetDataSource(&rows);
        // A frame of zero length runs once everything is attached, and the list is filled after
        // it, so the timed loops begin with a filled list.
        engine.Step(0);
        list->ReloadData();
    }
    // One screen further, wrapping to the top at the end.
    void NextScreen() {
        // The view is 1400 units high and touches 17 or 18 rows, so a full step leaves at most a
        // partly shown row in common with the screen before.
        double next = list->ScrollPosition() + list->ViewSize();
        list->SetScrollPosition(next > list->ScrollSize() ? 0 : next);
    }
};

// No engine frame runs in the loop, so this is the list's own cost. The gap to
// EngineFramePerScreen is what the rest of the frame adds.
void ListLogicPerScreen(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.NextScreen();
        benchmark::DoNotOptimize(scene.list->StartDataIndex());
    }
    state.counters["cells"] = scene.list->TotalCellCount();
}
BENCHMARK(ListLogicPerScreen);

// A finger-speed scroll: 24 units a frame, so a row is recycled every few frames.
void ListLogicSmallSteps(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        // From the top the positions are 24, 48, 72 and 96, so the fourth step is the first to
        // leave an 86-unit row behind.
        double next = scene.list->ScrollPosition() + 24;
        scene.list->SetScrollPosition(next > scene.list->ScrollSize() ? 0 : next);
        benchmark::DoNotOptimize(scene.list->StartDataIndex());
    }
}
BENCHMARK(ListLogicSmallSteps);

void EngineFramePerScreen(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.NextScreen();
        scene.engine.Step(1.0 / 60.0);
    }
    state.counters["cells"] = scene.list->TotalCellCount();
}
BENCHMARK(EngineFramePerScreen);

void ReloadAllRows(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        scene.list->ReloadData();
}
BENCHMARK(ReloadAllRows)->Unit(benchmark::kMillisecond);

void JumpToRandomRows(benchmark::State& state) {
    Scene scene;
    unsigned x = 12345;
    for (auto _ : state) {
        // A fixed seed gives the same rows in every run. The unsigned product wraps at 2^32 by
        // definition: the first x is 3,554,416,254, which picks row 100,509. The remainder is
        // below kRows, so the cast to int can't overflow.
        x = x * 1103515245u + 12345u;
        scene.list->JumpToDataIndex(static_cast<int>(x % kRows), 0.5f, 0.5f);
    }
}
BENCHMARK(JumpToRandomRows);

}  // namespace

BENCHMARK_MAIN();
