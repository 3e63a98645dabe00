/*
 * Runs the data loader on a small archive in a temporary folder and checks what it reports on
 * success, on a damaged archive and on early destruction. The fixture writes the archive and opens
 * the save store before a test creates its loader from Settings(). Loading then goes on while
 * StepUntil steps frames, and results are read from the loader, from its Loaded() value or through
 * a PairAsker. The asker reaches the loader through DataLoader::Instance(), so a loader must exist
 * before the asker starts.
 */
#include "crafting/data/data_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "tests/crafting/data/fixture_archive.h"

namespace el {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Asks the loader for a pair the way the board does, from its own coroutine.
class PairAsker : public Component {
public:
    PairAsker(std::string a, std::string b) : a_(std::move(a)), b_(std::move(b)) {}
    std::optional<PairLookup> answer;

protected:
    void Start() override { StartCoroutine(Ask(SelfRef<PairAsker>(), a_, b_)); }

private:
    // The keys are taken by value so that they live in the coroutine for the whole look-up, even
    // if the asker is destroyed. The Ref then tells whether there is still an asker to answer.
    static Co<> Ask(Ref<PairAsker> self, std::string a, std::string b) {
        PairLookup found = co_await DataLoader::FindPair(DataLoader::Instance()->SelfRef<DataLoader>(), a, b);
        if (PairAsker* asker = self.get())
            asker->answer = found;
    }
    std::string a_, b_;
};

class DataLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        // The console switch is shared by the whole process, so TearDown turns it on again for
        // other tests.
        Log::SetConsoleEnabled(false);
        fs::create_directories(temp_.Path() / "package/data");
        test::WriteFixtureArchive(temp_.Path() / "package/data/data.7z");
        save_ = SaveStore::Open(temp_.Path() / "save.db");
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // Each call names the same folders and save store, so a second loader in one test finds what
    // the first one left. The fixture keeps ownership of the store.
    DataLoaderSettings Settings() {
        return {temp_.Path() / "package", temp_.Path() / "persistent", save_.get(), {}, 2};
    }
    // Tests done before stepping, so a condition already met costs no frame. The short sleep gives
    // background work time between frames, and after ten seconds the result is false instead of an
    // endless loop.
    bool StepUntil(Engine& engine, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            engine.StepFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Members are destroyed in reverse order, so the save store closes before its folder object
    // goes.
    test::TempFolder temp_;
    std::unique_ptr<SaveStore> save_;
};

TEST_F(DataLoaderTest, LoadsBehindTheFramesAndAnswersPairs) {
    {
        Engine engine;
        auto& loader = engine.activeScene().CreateObject("DataLoader").AddComponent<DataLoader>(Settings());
        EXPECT_EQ(DataLoader::Instance(), &loader);
        EXPECT_FALSE(loader.HasCachedData());
        // Taken before any frame has run, so it must still be pending. The asker below also starts
        // before the load is done, and its look-up has to wait for the data.
        Async<bool> loaded = loader.Loaded();
        EXPECT_FALSE(loaded.ready());
        auto& asker = engine.activeScene().CreateObject("Board").AddComponent<PairAsker>("B", "C");
        ASSERT_TRUE(StepUntil(engine, [&] { return loader.IsLoadFinished() && asker.answer.has_value(); }));
        EXPECT_EQ(asker.answer->status, PairStatus::Found);
        EXPECT_EQ(asker.answer->result, "G");
        ASSERT_TRUE(loaded.ready());
        EXPECT_TRUE(loaded.value());
        EXPECT_EQ(loader.IndexTable().At(0).name, "Water");
        EXPECT_TRUE(save_->Load("IsCachedData", false));
        EXPECT_FALSE(save_->Load("CachedDataStamp", std::string()).empty());
        // The instance is checked only after a frame has been stepped on the destroyed object.
        engine.Destroy(loader.gameObject());
        engine.StepFrames(1);
        EXPECT_EQ(DataLoader::Instance(), nullptr);
    }
    Engine engine;
    auto& loader = engine.activeScene().CreateObject("DataLoader").AddComponent<DataLoader>(Settings());
    EXPECT_TRUE(loader.HasCachedData());
    ASSERT_TRUE(StepUntil(engine, [&] { return loader.IsLoadFinished(); }));
    // With cached data the progress reads 0 even after the load, so IsLoadFinished() is what tells
    // the end.
    EXPECT_EQ(loader.GetLoadProgress(), 0.0f);
}

TEST_F(DataLoaderTest, ALaterLoaderGivesWayToTheFirst) {
    Engine engine;
    auto& first = engine.activeScene().CreateObject("DataLoader").AddComponent<DataLoader>(Settings());
    // Its object is gone after the next frame, so this reference must not be used from then on.
    auto& second = engine.activeScene().CreateObject("DataLoader 2").AddComponent<DataLoader>(Settings());
    engine.StepFrames(1);
    EXPECT_EQ(DataLoader::Instance(), &first);
    EXPECT_EQ(engine.Find("DataLoader 2"), nullptr);
    (void)second;
}

TEST_F(DataLoaderTest, AFailedUnpackShowsAnErrorUntilRetried) {
    const fs::path archive = temp_.Path() / "package/data/data.7z";
    const std::string good = test::ReadFile(archive);
    // Keeps the first third of the bytes. The temporary stream closes at the end of the statement,
    // so the cut archive is on disk before the loader is created.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << good.substr(0, good.size() / 3);
    Engine engine;
    auto& loader = engine.activeScene().CreateObject("DataLoader").AddComponent<DataLoader>(Settings());
    Async<bool> failed = loader.Loaded();
    ASSERT_TRUE(StepUntil(engine, [&] { return loader.Status() == LoaderStatus::Failed; }));
    ASSERT_TRUE(failed.ready()) << "a failed load settles its result, nobody waits for ever";
    EXPECT_FALSE(failed.value());
    EXPECT_EQ(loader.Error(), LoaderError::ArchiveDamaged);
    EXPECT_FALSE(loader.IsLoadFinished());
    EXPECT_FALSE(save_->Load("IsCachedData", false));
    // A look-up asked of a failed store ends as a miss instead of waiting for ever.
    auto& asker = engine.activeScene().CreateObject("Asker").AddComponent<PairAsker>("B", "C");
    ASSERT_TRUE(StepUntil(engine, [&] { return asker.answer.has_value(); }));
    EXPECT_EQ(asker.answer->status, PairStatus::Miss);
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << good;
    loader.Retry();
    // Asked for after Retry() because a settled result does not change: failed stays false while
    // this new one turns true.
    Async<bool> retried = loader.Loaded();
    EXPECT_FALSE(retried.ready());
    ASSERT_TRUE(StepUntil(engine, [&] { return loader.IsLoadFinished(); }));
    ASSERT_TRUE(retried.ready());
    EXPECT_TRUE(retried.value());
    EXPECT_FALSE(failed.value());
}

TEST_F(DataLoaderTest, ALoaderDestroyedMidLoadSettlesItsResultFalse) {
    Engine engine;
    auto& loader = engine.activeScene().CreateObject("DataLoader").AddComponent<DataLoader>(Settings());
    Async<bool> loaded = loader.Loaded();
    // No frame has been stepped since the loader was created, so the load cannot have been
    // reported as finished. The Async value outlives the loader and can still be read.
    engine.Destroy(loader.gameObject());
    engine.StepFrames(1);
    ASSERT_TRUE(loaded.ready());
    EXPECT_FALSE(loaded.value());
}

}  // namespace
}  // namespace el
