#pragma once
// The game's key-value save store: one SQLite file in write-ahead-log mode. Every Save is its own
// transaction, so a kill loses at most the write in flight. Used from the main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/save_value.h"

namespace el {

class SqliteConnection;
class WalCheckpointer;

struct SaveStoreOptions {
    // Log size (in 4 KiB pages) that wakes a background checkpoint. Saves back to back can keep the
    // log from ever starting over; at four times this size the saving thread waits for the
    // background checkpoint and runs one itself (a stall, but a bounded log).
    int checkpointPages = 1000;
    // Off: the commit that crosses checkpointPages checkpoints inline on the calling thread.
    bool backgroundCheckpoint = true;
};

class SaveStore {
public:
    // Never throws. A file that cannot be read is kept aside under a new name and a fresh store
    // starts in its place. A file that can be read but not written (a folder without write
    // access, a full disk) is opened read-only: what it holds loads, saves fail and it is never
    // changed. When no file can be used at all the store lives in memory for this run.
    static std::unique_ptr<SaveStore> Open(const std::filesystem::path& path, SaveStoreOptions options = {});

    SaveStore(const std::filesystem::path& path, SaveStoreOptions options);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // The value saved under key, or fallback when absent, of another type or damaged. A damaged
    // value is first kept aside (see KeepAside), so saving over it later loses nothing.
    template <SaveStorable T>
    T Load(std::string_view key, const T& fallback);
    std::string Load(std::string_view key, const char* fallback) { return Load(key, std::string(fallback)); }

    // Tells absent from damaged, and leaves a damaged value where it is.
    template <SaveStorable T>
    LoadResult<T> TryLoad(std::string_view key);

    template <SaveStorable T>
    bool Save(std::string_view key, const T& value);
    bool Save(std::string_view key, const char* value) { return Save(key, std::string(value)); }

    bool Delete(std::string_view key);
    bool Exists(std::string_view key);

    // Several writes that land together or not at all: saves between Begin and Commit are one
    // transaction. Commit false means none of them landed; a Begin that returned false leaves
    // each save its own transaction.
    bool Begin();
    bool Commit();
    void Rollback();

    // Copies the raw value of key to key + ".damaged-<UTC time>" and returns that key; a value
    // already kept aside with the same content is not copied twice. Nothing when key is absent.
    std::optional<std::string> KeepAside(std::string_view key);

    // Passive checkpoint on the calling thread; false when it could not finish.
    bool Checkpoint();
    // Background checkpoints finished since the store opened (or last recovered).
    std::uint64_t BackgroundCheckpoints() const;

    const std::filesystem::path& Path() const { return path_; }
    // False when the store fell back to memory or opened read-only: nothing is written to disk.
    bool IsPersistent() const { return persistent_ && !readOnly_; }
    // The file was opened read-only: its values load, saves fail.
    bool IsReadOnly() const { return readOnly_; }
    // Saves reach the disk: false in memory, read-only, or while saves fail (a full disk); true
    // again after a save lands.
    bool CanSave() const { return persistent_ && !readOnly_ && !writesFailing_; }
    // The last damaged database file moved aside by this store, or empty.
    const std::filesystem::path& KeptAsideFile() const { return keptAsideFile_; }

private:
    struct Statements;
    enum class OpenOutcome { Ready, Damaged, Unavailable };
    enum class ReadOutcome { Found, Absent, Damaged };

    OpenOutcome OpenFile(std::string& error);
    bool OpenReadOnly(std::string& error);
    void OpenMemory();
    // A save that did not land for a reason other than damage (read-only, disk full).
    void SaveFailed(std::string_view what, std::string_view reason);
    void SaveLanded();
    void OpenOrRecover();
    void CloseDatabase();
    // A damaged database found while running: keep it aside and continue on a fresh one.
    void Recover(std::string_view reason);
    bool CheckDamage(int code, std::string_view what);

    ReadOutcome Read(std::string_view key, SaveValueType& type, StoredCell& cell);
    bool Write(std::string_view key, SaveValueType type, const StoredCell& cell);
    void WarnWrongType(std::string_view key, SaveValueType saved, SaveValueType asked);
    void ReportDamaged(std::string_view key, SaveValueType type);

    std::filesystem::path path_;
    SaveStoreOptions options_;
    bool persistent_ = false;
    bool readOnly_ = false;
    bool writesFailing_ = false;
    bool inTransaction_ = false;
    std::filesystem::path keptAsideFile_;
    std::unique_ptr<SqliteConnection> connection_;
    std::unique_ptr<Statements> statements_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

template <SaveStorable T>
LoadResult<T> SaveStore::TryLoad(std::string_view key) {
    SaveValueType type{};
    StoredCell cell;
    switch (Read(key, type, cell)) {
        case ReadOutcome::Absent:
            return {LoadStatus::Absent, std::nullopt};
        case ReadOutcome::Damaged:
            return {LoadStatus::Damaged, std::nullopt};
        case ReadOutcome::Found:
            break;
    }
    // A tag this game never writes means the row itself is damaged.
    if (!IsKnownSaveValueType(type))
        return {LoadStatus::Damaged, std::nullopt};
    if (type != SaveCodec<T>::kType) {
        WarnWrongType(key, type, SaveCodec<T>::kType);
        return {LoadStatus::WrongType, std::nullopt};
    }
    auto value = SaveCodec<T>::Decode(cell);
    if (!value)
        return {LoadStatus::Damaged, std::nullopt};
    return {LoadStatus::Loaded, std::move(value)};
}

template <SaveStorable T>
T SaveStore::Load(std::string_view key, const T& fallback) {
    auto result = TryLoad<T>(key);
    if (result.status == LoadStatus::Loaded)
        return std::move(*result.value);
    if (result.status == LoadStatus::Damaged)
        ReportDamaged(key, SaveCodec<T>::kType);
    return fallback;
}

template <SaveStorable T>
bool SaveStore::Save(std::string_view key, const T& value) {
    return Write(key, SaveCodec<T>::kType, SaveCodec<T>::Encode(value));
}

}  // namespace el
