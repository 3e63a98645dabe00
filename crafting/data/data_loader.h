#pragma once
// The app-wide owner of the recipe database. Wakes in the first scene, unpacks the shipped archive
// on the first start, loads the element index and then every chunk in the background. The splash
// reads its progress and states; the board asks it what a pair makes.
#include <filesystem>
#include <memory>
#include <string>

#include "crafting/data/recipe_store.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace el {

class SaveStore;

struct DataLoaderSettings {
    std::filesystem::path packageDir;  // the archive is packageDir/data/data.7z
    std::filesystem::path dataDir;     // the persistent data folder
    SaveStore* saveStore = nullptr;    // keeps "IsCachedData"; must outlive the loader
    TranslatorLink translator;
    unsigned unpackThreads = 0;
    // Called on the loader's thread before each chunk read (tests hold the reads with it).
    std::function<void(std::int32_t)> beforeChunkRead;
};

class DataLoader : public Component {
public:
    using CraftingElement = el::CraftingElement;

    DataLoader() = default;
    explicit DataLoader(DataLoaderSettings loaderSettings) : settings(std::move(loaderSettings)) {}

    // Until the shell's single-instance base takes over: the loader that woke first, empty once
    // it is destroyed.
    static DataLoader* Instance() { return instance_.get(); }

    // Scene data, set before the object wakes.
    DataLoaderSettings settings;

    // Valid once IsLoadFinished(): every element in index order.
    const el::IndexTable& IndexTable() const { return store_->IndexTable(); }
    const el::ChunkTable* ChunkTable() const { return store_ ? store_->ChunkTable() : nullptr; }

    float GetLoadProgress() const { return store_ ? store_->GetLoadProgress() : 0.0f; }
    bool IsLoadFinished() const { return store_ && store_->IsLoadFinished(); }
    bool IsCopyComplete() const { return store_ && store_->IsCopyComplete(); }
    bool HasCachedData() const { return store_ && store_->HasCachedData(); }
    void AddOrder(std::int32_t order) {
        if (store_)
            store_->AddOrder(order);
    }
    static std::int32_t GetChunk(std::string_view key) { return RecipeStore::GetChunk(key); }
    std::vector<CraftingElement> GetCraftingMap(std::string_view id) const {
        return store_ ? store_->GetCraftingMap(id) : std::vector<CraftingElement>{};
    }
    // Developer check, never run by the game (see RecipeStore::TestRecipe).
    std::vector<std::string> TestRecipe() const {
        return store_ ? store_->TestRecipe() : std::vector<std::string>{};
    }

    // What item1 with item2 makes, now: Pending while its chunk is on the way.
    PairLookup Lookup(std::string_view item1, std::string_view item2) {
        return store_ ? store_->Lookup(item1, item2) : PairLookup{PairStatus::Pending, {}};
    }
    // The same, waiting a frame at a time until the chunk is there; a lost chunk, or a loader
    // that is gone, ends as a miss.
    static Co<PairLookup> FindPair(Ref<DataLoader> loader, std::string item1, std::string item2);

    // For the splash: a failed copy, unpack or index load, and a way to try again.
    LoaderStatus Status() const { return store_ ? store_->Status() : LoaderStatus::Idle; }
    LoaderError Error() const { return store_ ? store_->Error() : LoaderError::None; }
    std::string ErrorText() const { return store_ ? store_->ErrorText() : std::string(); }
    void Retry();

    // The current load's outcome: true once the index is loaded, false when it failed or the
    // loader went away. A retry hands out a new one.
    Async<bool> Loaded() const { return loaded_.valid() ? loaded_ : Async<bool>::FromValue(false); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Async<bool> InitializeData();
    void SettleLoaded();

    static inline Ref<DataLoader> instance_;
    std::unique_ptr<CacheRecord> cache_;
    std::unique_ptr<RecipeStore> store_;
    Async<bool> loaded_;
};

}  // namespace el
