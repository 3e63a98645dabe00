/*
 * Checks that an object pool hands out active tiles, takes them back and does not give one tile to
 * two users. Tiles come from a counting factory, so a test can tell reuse from creation. Tweens
 * and destruction are included because both can touch a tile after it was returned.
 */
#include "platform/kit/object_pool.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/kit/ui_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/kit/kit_fixture.h"

namespace el::test {
namespace {

class Pool : public KitTest {
protected:
    Pool() {
        auto& canvas = engine.activeScene().CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        holder = &ui::CreateUiObject(canvas, "Tiles").gameObject();
        templ = &ui::CreateUiObject(canvas, "TileTemplate").gameObject();
        templ->SetActive(false);
        // Called when the pool needs a new tile; made counts these calls and numbers the names.
        pool = std::make_unique<ObjectPool>(*templ, *holder, [this](GameObject& parent) -> GameObject& {
            ++made;
            auto& rect = ui::CreateUiObject(parent, "Tile" + std::to_string(made));
            rect.gameObject().AddComponent<Holder>();
            return rect.gameObject();
        });
    }
    static ui::Vector3 ScaleOf(GameObject& o) { return ui::RectOf(o).localScale(); }

    GameObject* holder = nullptr;
    GameObject* templ = nullptr;
    // The pool refers to objects in the engine. As a member of the derived fixture it is destroyed
    // before the base's engine.
    std::unique_ptr<ObjectPool> pool;
    int made = 0;
};

TEST_F(Pool, ReusedTileComesBackAtTheTemplatesScale) {
    GameObject* tile = pool->Get();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->activeSelf());
    EXPECT_EQ(tile->parent(), holder);
    ui::RectOf(*tile).SetLocalScale({0, 0, 0});  // shrunk away on its way back
    ASSERT_TRUE(pool->Return(*tile));
    GameObject* again = pool->Get();
    EXPECT_EQ(again, tile);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ScaleOf(*again), (ui::Vector3{1, 1, 1}));
    // The template's scale is read at every take.
    ui::RectOf(*templ).SetLocalScale({0.8f, 0.8f, 1});
    pool->Return(*again);
    // The tile was last used at scale 1, so 0.8 can only come from the template's new scale.
    EXPECT_EQ(ScaleOf(*pool->Get()), (ui::Vector3{0.8f, 0.8f, 1}));
}

TEST_F(Pool, ReturnedTileIsInactiveAtOnce) {
    GameObject* tile = pool->Get();
    Frames(1);
    pool->Return(*tile);
    EXPECT_FALSE(tile->activeSelf());  // same frame, not at the end of it
    EXPECT_EQ(pool->CountActive(), 0);
    EXPECT_EQ(pool->CountInactive(), 1);
}

TEST_F(Pool, SecondReturnIsRefusedAndNeverDuplicatesTheTile) {
    GameObject* tile = pool->Get();
    LogCapture log;
    EXPECT_TRUE(pool->Return(*tile));
    EXPECT_FALSE(pool->Return(*tile));
    EXPECT_TRUE(log.Contains("returned to its pool twice", LogLevel::Warning));
    EXPECT_EQ(pool->CountInactive(), 1);
    // Had the second return been accepted, the tile would be free twice and both calls would give
    // the same pointer.
    GameObject* a = pool->Get();
    GameObject* b = pool->Get();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->CountActive(), 2);
}

TEST_F(Pool, ForeignObjectIsRefused) {
    auto& stranger = engine.activeScene().CreateObject("Stranger");
    LogCapture log;
    EXPECT_FALSE(pool->Return(stranger));
    EXPECT_TRUE(log.Contains("does not belong", LogLevel::Warning));
    EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(Pool, PrewarmMakesFreeTilesThatGetReuses) {
    pool->Prewarm(5);
    EXPECT_EQ(made, 5);
    EXPECT_EQ(pool->CountInactive(), 5);
    // These five takes use up the prewarmed tiles, so the factory count stays at 5 and only the
    // sixth take raises it.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pool->Get()->activeSelf());
    EXPECT_EQ(made, 5);
    EXPECT_EQ(pool->CountActive(), 5);
    pool->Get();
    EXPECT_EQ(made, 6);
}

TEST_F(Pool, ReturnStopsTheTilesTweensSoALateCompletionCannotReturnItsNextUse) {
    GameObject* tile = pool->Get();
    int completions = 0;
    // The shrink returns the tile when it ends; the board may return it earlier (the 60-tile cap).
    DOScale(ui::RectOf(*tile), 0.0f, 0.25).OnComplete([&] {
        ++completions;
        pool->Return(*tile);
    });
    // The tween lasts 0.25 seconds, or 15 frames. The tile goes back after 5, and the 30 frames
    // below run well past the old end, where a surviving completion would have returned the reused
    // tile.
    Frames(5);
    pool->Return(*tile);
    GameObject* reused = pool->Get();
    ASSERT_EQ(reused, tile);
    Frames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(reused->activeSelf());
    EXPECT_EQ(ScaleOf(*reused), (ui::Vector3{1, 1, 1}));
}

TEST_F(Pool, TileDestroyedWhileFreeIsSkipped) {
    GameObject* tile = pool->Get();
    pool->Return(*tile);
    engine.Destroy(*tile);
    // Destruction happens at the end of a frame, so one must pass before the free tile is really
    // gone.
    Frames(1);
    GameObject* fresh = pool->Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(made, 2);
    // Two tiles were made, but the destroyed one no longer counts.
    EXPECT_EQ(pool->CountAll(), 1);
}

}  // namespace
}  // namespace el::test
