#include "crafting/data/data_loader.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace el {
namespace {

constexpr std::string_view kIsCachedData = "IsCachedData";
constexpr std::string_view kCachedDataStamp = "CachedDataStamp";

// Every read goes to the save store.
class SavedCacheRecord : public CacheRecord {
public:
    explicit SavedCacheRecord(SaveStore& store) : store_(store) {}
    bool IsCachedData() override { return store_.Load(kIsCachedData, false); }
    std::string CachedStamp() override { return store_.Load(kCachedDataStamp, std::string()); }
    void SaveCached(bool cached, const std::string& stamp) override {
        store_.Save(kCachedDataStamp, stamp);
        store_.Save(kIsCachedData, cached);
    }

private:
    SaveStore& store_;
};

// Without a save store nothing is remembered, so every start unpacks.
class UnsavedCacheRecord : public CacheRecord {
public:
    bool IsCachedData() override { return false; }
    std::string CachedStamp() override { return {}; }
    void SaveCached(bool, const std::string&) override {}
};

}  // namespace

void DataLoader::Awake() {
    if (DataLoader* current = instance_.get(); current && current != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance_ = SelfRef<DataLoader>();
    InitializeData();  // its outcome is read through Loaded()
}

Async<bool> DataLoader::InitializeData() {
    if (settings.saveStore) {
        cache_ = std::make_unique<SavedCacheRecord>(*settings.saveStore);
    } else {
        Log::Warning("Recipe data loader has no save store, it unpacks on every start: " +
                     gameObject().name());
        cache_ = std::make_unique<UnsavedCacheRecord>();
    }
    RecipeStoreSettings storeSettings;
    storeSettings.packageArchive = settings.packageDir / "data" / "data.7z";
    storeSettings.persistentFolder = settings.dataDir;
    storeSettings.unpackThreads = settings.unpackThreads;
    storeSettings.beforeChunkRead = settings.beforeChunkRead;
    store_ = std::make_unique<RecipeStore>(std::move(storeSettings), *cache_, settings.translator);
    loaded_ = Async<bool>::MakePending();
    store_->Begin(time().unscaledTime);
    SettleLoaded();
    return loaded_;
}

// The store reaches Loaded or Failed only in Begin, Tick and Retry, all on this thread.
void DataLoader::SettleLoaded() {
    if (!store_)
        return;
    if (store_->IsLoadFinished())
        loaded_.Resolve(true);
    else if (store_->Status() == LoaderStatus::Failed)
        loaded_.Resolve(false);
}

void DataLoader::Update() {
    if (store_) {
        store_->Tick(time().unscaledTime);
        SettleLoaded();
    }
}

void DataLoader::Retry() {
    if (!store_)
        return;
    // The failed load's result stays false; the new attempt gets its own.
    if (store_->Status() == LoaderStatus::Failed)
        loaded_ = Async<bool>::MakePending();
    store_->Retry(time().unscaledTime);
    SettleLoaded();
}

void DataLoader::OnDestroy() {
    // Workers stop and are joined before anything they use goes away.
    if (store_)
        store_->Shutdown();
    store_.reset();
    loaded_.Resolve(false);  // no-op once settled; nobody waits on a loader that is gone
    if (instance_.get() == this)
        instance_.reset();
}

Co<PairLookup> DataLoader::FindPair(Ref<DataLoader> loader, std::string item1, std::string item2) {
    for (;;) {
        DataLoader* current = loader.get();
        if (!current || !current->store_)
            co_return PairLookup{PairStatus::Miss, {}};
        PairLookup result = current->Lookup(item1, item2);
        if (result.status != PairStatus::Pending)
            co_return result;
        co_await NextFrame{};
    }
}

}  // namespace el
