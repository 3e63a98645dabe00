/*
 * Turns an element into the list of recipes that lead to it, and places the native-ad cells among
 * those rows. WalkRecipePath works in two passes over the index: a breadth-first one collects
 * ancestors up to the limit, then a depth-first one, confined to that collection, puts them in
 * order. LayoutRecipeCells needs just the row count, so it can run once the path is known.
 */
#include "home/recipe_path_walk.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "crafting/data/index_table.h"
#include "platform/core/log.h"

namespace el {

RecipePath WalkRecipePath(const IndexTable& index, std::string_view key, std::size_t limit) {
    RecipePath path;
    const auto element = index.Find(key);
    if (!element)
        return path;
    path.found = true;
    if (element->IsBase()) {
        path.base = true;
        path.rows.push_back({std::string(key), "", ""});
        return path;
    }
    // A parent without a cost, or with one under 2, gets no row of its own; it still appears as an
    // ingredient.
    auto expands = [&](ElementKey k) {
        const auto e = index.Find(k);
        return e && e->cost && *e->cost >= 2;
    };

    // Breadth first from the element, so a cut keeps the nearest ancestors.
    std::vector<ElementKey> collected;
    std::unordered_set<std::uint32_t> seen{element->key.Code()};
    std::deque<ElementKey> queue{element->key};
    while (!queue.empty()) {
        // The size is tested while something is still queued, so a path of exactly `limit` rows is
        // not marked as cut. A limit of 0 counts as 1, which keeps the element's own row.
        if (collected.size() >= std::max<std::size_t>(limit, 1)) {
            path.cut = true;
            break;
        }
        const ElementKey k = queue.front();
        queue.pop_front();
        const auto e = index.Find(k);
        if (!e)
            continue;
        collected.push_back(k);
        for (ElementKey parent : {e->r1, e->r2})
            if (expands(parent) && seen.insert(parent.Code()).second)
                queue.push_back(parent);
    }
    if (path.cut)
        Log::Warning("Recipe path cut short at rows: " + std::to_string(collected.size()));

    // Ingredients first: a depth-first walk that writes a row once both parents are written. A parent
    // still being walked (elements that make each other) is passed over.
    enum class Mark : std::uint8_t { Open, Walking, Written };
    std::unordered_map<std::uint32_t, Mark> marks;
    marks.reserve(collected.size());
    for (ElementKey k : collected)
        marks.emplace(k.Code(), Mark::Open);
    struct Frame {
        ElementKey key;
        int next = 0;  // parents looked at
    };
    std::vector<Frame> stack{{element->key}};
    marks[element->key.Code()] = Mark::Walking;
    path.rows.reserve(collected.size());
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto e = index.Find(top.key);
        if (top.next < 2) {
            // `next` moves on before the push below, because the push may reallocate the stack and
            // leave `top` dangling.
            const ElementKey parent = top.next++ == 0 ? e->r1 : e->r2;
            auto mark = marks.find(parent.Code());
            // Base parents and those lost to the cut have no mark, so they are passed over like
            // written ones.
            if (mark != marks.end() && mark->second == Mark::Open) {
                mark->second = Mark::Walking;
                stack.push_back({parent});
            }
            continue;
        }
        path.rows.push_back({top.key.Text(), e->r1.Text(), e->r2.Text()});
        marks[top.key.Code()] = Mark::Written;
        stack.pop_back();
    }
    return path;
}

std::vector<int> LayoutRecipeCells(std::size_t rows, int rowsPerNative, int maxNative) {
    std::vector<int> cells;
    int native = 0;
    // Native cells count down from kNativeCell: 7 rows with 3 per native and 3 at most give -1, 0,
    // 1, 2, -2, 3, 4, 5, -3, 6.
    if (native < maxNative)
        cells.push_back(kNativeCell - native++);
    for (std::size_t r = 0; r < rows; ++r) {
        cells.push_back(static_cast<int>(r));
        if (rowsPerNative > 0 && (r + 1) % static_cast<std::size_t>(rowsPerNative) == 0 && native < maxNative)
            cells.push_back(kNativeCell - native++);
    }
    return cells;
}

}  // namespace el
