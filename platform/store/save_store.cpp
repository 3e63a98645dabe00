// Sections, each marked "// == Name ==":
//   SQL and binding; Opening: file, read-only, memory; Damage and failed saves; Reads and writes;
//   Keeping damaged values aside; Checkpoints and reports.
#include "platform/store/save_store.h"

#include <sqlite3.h>

#include <array>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/file_aside.h"
#include "platform/store/sqlite_connection.h"
#include "platform/store/wal_checkpointer.h"

namespace el {
namespace {

// == SQL and binding ==
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

// One row per key. The type column holds the SaveValueType number. The BLOB column has no type
// conversion, so SQLite keeps a value in the form it was bound in, and ColumnCell relies on that
// to tell integer, floating and text apart.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB)";
// Read takes the columns by position: type is 0 and value is 1.
constexpr std::string_view kSelect = "SELECT type, value FROM kv WHERE key = ?1";
// Type and value are replaced together in one statement, so a key can change its type without a
// moment where the two disagree.
constexpr std::string_view kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::string_view kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr std::string_view kExists = "SELECT 1 FROM kv WHERE key = ?1";

// SQLite keeps the pointer and does not copy, so the text must outlive the step that uses it.
// Parameters count from 1, while result columns count from 0.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // Static is safe: every use resets and clears bindings before the text goes away.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void BindCell(sqlite3_stmt* statement, int index, const StoredCell& cell) {
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        sqlite3_bind_int64(statement, index, *i);
    } else if (const auto* d = std::get_if<double>(&cell)) {
        sqlite3_bind_double(statement, index, *d);
    } else if (const auto* s = std::get_if<std::string>(&cell)) {
        BindText(statement, index, *s);
    } else {
        // An empty cell is stored as NULL, which ColumnCell turns back into an empty cell.
        sqlite3_bind_null(statement, index);
    }
}

// The column's memory belongs to the statement and goes away at the next step or reset, so text
// and bytes are copied out here.
StoredCell ColumnCell(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, index);
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, since fetching can convert the value and
            // change its length. Using the count keeps zero bytes inside the text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(statement, index));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, index));
            // SQLite gives a null pointer for a blob of length zero.
            return blob != nullptr ? std::string(blob, size) : std::string();
        }
        default:
            return std::monostate{};
    }
}

// SQLite calls this on the committing thread after a commit to the write-ahead log, with the log's
// length in pages. When OnCommit answers true, the commit waits for the background thread and then
// checkpoints on its own connection. The pointer is the store's checkpointer_, so no commit may
// run on this connection once that is gone.
int OnWalCommit(void* checkpointer, sqlite3* db, const char* name, int logPages) {
    auto* background = static_cast<WalCheckpointer*>(checkpointer);
    if (background->OnCommit(logPages)) {
        // Runs after the commit released its locks, so the thread's checkpoint can finish meanwhile.
        background->WaitIdle();
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    // Another code would make the committing statement report an error although its commit has
    // already happened. A checkpoint that did not finish is therefore not passed on; the log keeps
    // its pages for a later one.
    return SQLITE_OK;
}

}  // namespace

// Prepared once for each opened database and tied to that connection. A null statements_ is how
// the other methods see that there is no usable storage.
struct SaveStore::Statements {
    SqliteStatement select;
    SqliteStatement upsert;
    SqliteStatement remove;
    SqliteStatement exists;
};

// == Opening: file, read-only, memory ==
std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& path, SaveStoreOptions options) {
    return std::make_unique<SaveStore>(path, options);
}

SaveStore::SaveStore(const std::filesystem::path& path, SaveStoreOptions options)
    : path_(path), options_(options) {
    // Construction reports no failure to the caller. The store ends up on the file, on the file
    // read only, in memory, or without storage, where reads answer Absent and writes answer false.
    OpenOrRecover();
}

SaveStore::~SaveStore() {
    CloseDatabase();
}

// Brings the store back to closed from whatever state it is in, and each way of opening starts
// with it. Statements go before their connection, because SQLite cannot fully close a connection
// that still has live ones. writesFailing_ and keptAsideFile_ are left alone, so they carry over a
// recovery.
void SaveStore::CloseDatabase() {
    inTransaction_ = false;
    // The checkpoint connection goes first, so the main one is the last to close and folds the
    // log back into the file.
    checkpointer_.reset();
    statements_.reset();
    connection_.reset();
    persistent_ = false;
    readOnly_ = false;
}

// Gives Ready with a file open for writing, or closes everything again and fills in error. Damaged
// sends the caller to Recover, which renames the file; Unavailable leaves the file in place.
SaveStore::OpenOutcome SaveStore::OpenFile(std::string& error) {
    CloseDatabase();
    std::error_code ec;
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), ec);

    connection_ = std::make_unique<SqliteConnection>();
    auto& db = *connection_;
    // The message is read before CloseDatabase, which destroys the connection that db refers to.
    // In the schema steps a plain SQL error also counts as damage. The mask reduces an extended
    // code to its primary one: 257 & 0xff is 1, which is SQLITE_ERROR.
    auto failed = [&](int rc, bool schema) {
        error = db.IsOpen() ? db.ErrorMessage() : ResultCodeText(rc);
        bool damaged = IsDamageCode(rc) || (schema && (rc & 0xff) == SQLITE_ERROR);
        CloseDatabase();
        return damaged ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    };

    int rc = db.Open(path_, true);
    if (rc != SQLITE_OK)
        return failed(rc, false);
    // A lock held by another connection is waited for up to 2 seconds before a call fails as busy.
    sqlite3_busy_timeout(db.Handle(), 2000);
    // Until the file is known good, closing must not checkpoint: that would write a log into a
    // damaged file and delete the log, and both belong to the copy kept aside.
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check;
    // The check stops at the first problem. It can run without error and still report damage in
    // its answer, so both the code and the text are tested.
    if ((rc = db.QueryText("PRAGMA quick_check(1)", check)) != SQLITE_OK)
        return failed(rc, false);
    if (check != "ok") {
        error = check;
        CloseDatabase();
        return OpenOutcome::Damaged;
    }

    std::string mode;
    if ((rc = db.QueryText("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
        return failed(rc, false);
    if (mode != "wal")
        Log::Warning("Save store runs without a write-ahead log: " + mode);
    // With a write-ahead log this syncs at checkpoints and not at each commit. A power cut may
    // lose the latest commits but does not corrupt the file.
    if ((rc = db.Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return failed(rc, false);

    // IF NOT EXISTS also accepts a table with other columns, so a wrong shape shows up when the
    // statements below are prepared.
    if ((rc = db.Exec(kCreateTable)) != SQLITE_OK)
        return failed(rc, true);
    auto statements = std::make_unique<Statements>();
    for (auto [sql, slot] :
         {std::pair{kSelect, &statements->select}, std::pair{kUpsert, &statements->upsert},
          std::pair{kDelete, &statements->remove}, std::pair{kExists, &statements->exists}}) {
        // A table of another shape under our name is a file we cannot read.
        if ((rc = db.Prepare(sql, *slot)) != SQLITE_OK)
            return failed(rc, true);
    }
    // Set after all four are ready, so no method finds a half-filled set.
    statements_ = std::move(statements);

    if (options_.backgroundCheckpoint && mode == "wal") {
        checkpointer_ = std::make_unique<WalCheckpointer>(path_, options_.checkpointPages);
        // A checkpointer that did not start is dropped, and SQLite's automatic checkpoint takes
        // over below.
        if (!checkpointer_->Running())
            checkpointer_.reset();
    }
    // Both calls use the connection's single log hook, and the later one replaces the earlier. So
    // exactly one of them may run.
    if (checkpointer_) {
        // Replaces the automatic checkpoint, which would run inside the committing call.
        sqlite3_wal_hook(db.Handle(), OnWalCommit, checkpointer_.get());
    } else {
        sqlite3_wal_autocheckpoint(db.Handle(), options_.checkpointPages);
    }
    // The file has passed every check, so the last close may fold the log into it again.
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    persistent_ = true;
    return OpenOutcome::Ready;
}

// Tries an ordinary read-only open first, then an immutable one. The first can fail where SQLite
// is unable to create its -shm file; the second needs neither that file nor locks. On failure the
// store is closed and error holds the message of the last try.
bool SaveStore::OpenReadOnly(std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_, ec)) {
        error = "no file to read";
        return false;
    }
    // The log may hold the last saves; skipping it (immutable) is only right when there is none.
    const auto walPath = std::filesystem::path(path_).concat("-wal");
    // An empty log file holds no saves, so it counts as no log.
    const bool hasLog = std::filesystem::exists(walPath, ec) && std::filesystem::file_size(walPath, ec) > 0;
    for (const bool immutable : {false, true}) {
        // Opening without a log that has content would show older saves as if they were current,
        // so giving up is preferred.
        if (immutable && hasLog)
            break;
        CloseDatabase();
        connection_ = std::make_unique<SqliteConnection>();
        auto& db = *connection_;
        auto statements = std::make_unique<Statements>();
        std::string check;
        int rc = db.OpenReadOnly(path_, immutable);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db.Handle(), 2000);
            rc = db.QueryText("PRAGMA quick_check(1)", check);
        }
        // Write and Delete turn back before using their statements in this mode. Preparing all
        // four still proves that the table has the expected columns and keeps the set complete.
        if (rc == SQLITE_OK && check == "ok" && db.Prepare(kSelect, statements->select) == SQLITE_OK &&
            db.Prepare(kUpsert, statements->upsert) == SQLITE_OK &&
            db.Prepare(kDelete, statements->remove) == SQLITE_OK &&
            db.Prepare(kExists, statements->exists) == SQLITE_OK) {
            statements_ = std::move(statements);
            // True because the data comes from a file. Code that needs a writable file tests
            // readOnly_ as well, as Checkpoint does.
            persistent_ = true;
            readOnly_ = true;
            return true;
        }
        // Three sources for the reason: a failed open or query, a problem named by the check, or
        // else a statement that could not be prepared.
        error = rc != SQLITE_OK ? (db.IsOpen() ? db.ErrorMessage() : ResultCodeText(rc))
                                : (check != "ok" ? check : db.ErrorMessage());
    }
    CloseDatabase();
    return false;
}

// Saves work as usual here but are gone when the store closes. persistent_ stays false, which
// keeps CheckDamage from starting a recovery and makes Checkpoint answer false.
void SaveStore::OpenMemory() {
    CloseDatabase();
    connection_ = std::make_unique<SqliteConnection>();
    auto statements = std::make_unique<Statements>();
    bool ok = connection_->Open(":memory:", true) == SQLITE_OK &&
              connection_->Exec(kCreateTable) == SQLITE_OK &&
              connection_->Prepare(kSelect, statements->select) == SQLITE_OK &&
              connection_->Prepare(kUpsert, statements->upsert) == SQLITE_OK &&
              connection_->Prepare(kDelete, statements->remove) == SQLITE_OK &&
              connection_->Prepare(kExists, statements->exists) == SQLITE_OK;
    if (!ok) {
        Log::Error("Save store has no storage at all this run: " + connection_->ErrorMessage());
        // Without statements each read gives Absent and each write fails, so the game can still
        // run on its defaults.
        statements.reset();
        connection_.reset();
        return;
    }
    statements_ = std::move(statements);
}

void SaveStore::OpenOrRecover() {
    std::string error;
    switch (OpenFile(error)) {
        case OpenOutcome::Ready:
            return;
        case OpenOutcome::Damaged:
            Recover(error);
            return;
        // Such a file may be whole, for example locked or without write permission, so it is not
        // renamed as a damaged one is.
        case OpenOutcome::Unavailable: {
            // The player's record must still show, and the file must not be touched.
            std::string readError;
            if (OpenReadOnly(readError)) {
                Log::Error(
                    "Save database could not open for writing, it is read only this run and "
                    "progress is not saved: " +
                    path_.string() + " (" + error + ")");
                return;
            }
            Log::Error("Save database could not open, saves stay in memory this run: " + path_.string() +
                       " (" + error + ")");
            OpenMemory();
            return;
        }
    }
}

// == Damage and failed saves ==
void SaveStore::Recover(std::string_view reason) {
    Log::Error("Save database cannot be read: " + path_.string() + " (" + std::string(reason) + ")");
    // The connection must let go before the rename, or it would go on using the moved file.
    // Closing also clears inTransaction_, so a Commit after a recovery answers false.
    CloseDatabase();
    // The companions move too, since the log may hold saves that belong to the damaged copy.
    if (auto aside = MoveFileAside(path_, kCompanions)) {
        keptAsideFile_ = *aside;
        Log::Warning("Damaged save database kept aside as: " + aside->string());
        std::string error;
        // Calls OpenFile and not OpenOrRecover, so a fresh file that fails as well ends in memory
        // instead of starting another recovery.
        if (OpenFile(error) == OpenOutcome::Ready)
            return;
        Log::Error("Fresh save database could not open, saves stay in memory this run: " + error);
    } else {
        // The damaged file keeps its name here, so nothing may be created in its place.
        Log::Error("Save database left in place, saves stay in memory this run: " + path_.string());
    }
    OpenMemory();
}

void SaveStore::SaveFailed(std::string_view what, std::string_view reason) {
    // Said when saving stops working, not for every save after it.
    if (!writesFailing_)
        Log::Error("Progress is not being saved: " + std::string(what) + " (" + std::string(reason) + ")");
    // Three failed saves in a row give one log line. SaveLanded clears the flag, so a new failure
    // after a success is reported again.
    writesFailing_ = true;
}

void SaveStore::SaveLanded() {
    if (writesFailing_)
        Log::Info("Progress is being saved again");
    writesFailing_ = false;
}

// True means that a recovery ran and the caller may try again, on whatever storage is open now.
// Anything else is logged and gives false, including damage in a memory store, which has no file
// to move.
bool SaveStore::CheckDamage(int code, std::string_view what) {
    // Copied now, because Recover destroys the connection that holds the message.
    std::string message = connection_ ? connection_->ErrorMessage() : ResultCodeText(code);
    if (IsDamageCode(code) && persistent_) {
        Recover(std::string(what) + ": " + message);
        return true;
    }
    Log::Error(std::string(what) + " (" + message + ")");
    return false;
}

// == Reads and writes ==
SaveStore::ReadOutcome SaveStore::Read(std::string_view key, SaveValueType& type, StoredCell& cell) {
    // No storage looks like a missing value, so the caller falls back to its default.
    if (!statements_)
        return ReadOutcome::Absent;
    int rc;
    {
        // The inner block ends the use of the statement before CheckDamage runs, since a recovery
        // there destroys the statement.
        StatementUse use(statements_->select);
        BindText(use.Get(), 1, key);
        rc = sqlite3_step(use.Get());
        if (rc == SQLITE_ROW) {
            // The number is passed on as stored, so a caller can receive a type for which
            // IsKnownSaveValueType is false.
            type = static_cast<SaveValueType>(sqlite3_column_int(use.Get(), 0));
            cell = ColumnCell(use.Get(), 1);
            return ReadOutcome::Found;
        }
        if (rc == SQLITE_DONE)
            return ReadOutcome::Absent;
    }
    // There is no retry as in Write: after a recovery the fresh database does not have the value.
    // Other failures, such as a lock held too long, also end as Damaged.
    CheckDamage(rc, "Save value could not be read: " + std::string(key));
    return ReadOutcome::Damaged;
}

bool SaveStore::Write(std::string_view key, SaveValueType type, const StoredCell& cell) {
    if (readOnly_)
        return false;  // said once when the store opened; the window says it too
    // One retry: a database found damaged mid-run is replaced by a fresh one, and the value goes there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Tested on each attempt, because a recovery may have left the store without storage.
        if (!statements_)
            return false;
        int rc;
        {
            StatementUse use(statements_->upsert);
            BindText(use.Get(), 1, key);
            sqlite3_bind_int(use.Get(), 2, static_cast<int>(type));
            BindCell(use.Get(), 3, cell);
            rc = sqlite3_step(use.Get());
        }
        if (rc == SQLITE_DONE) {
            SaveLanded();
            return true;
        }
        // A full disk or a held lock is no reason to replace the file. Such failures go to
        // SaveFailed, which does not repeat itself for each save.
        if (!IsDamageCode(rc)) {
            SaveFailed("save of " + std::string(key),
                       connection_ ? connection_->ErrorMessage() : ResultCodeText(rc));
            return false;
        }
        // On a damage code the first attempt recovers here and the second writes to the new
        // storage. If a transaction was open it ended with the old database, so the retried value
        // is stored on its own.
        if (!CheckDamage(rc, "Save failed: " + std::string(key)))
            return false;
    }
    return false;
}

bool SaveStore::Delete(std::string_view key) {
    if (readOnly_)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!statements_)
            return false;
        int rc;
        {
            StatementUse use(statements_->remove);
            BindText(use.Get(), 1, key);
            rc = sqlite3_step(use.Get());
        }
        // Deleting a key that has no row also ends in SQLITE_DONE and counts as success.
        if (rc == SQLITE_DONE)
            return true;
        // After a recovery the second attempt normally finds no such key in the fresh database and
        // succeeds.
        if (!CheckDamage(rc, "Save value could not be deleted: " + std::string(key)))
            return false;
    }
    return false;
}

bool SaveStore::Exists(std::string_view key) {
    if (!statements_)
        return false;
    int rc;
    {
        StatementUse use(statements_->exists);
        BindText(use.Get(), 1, key);
        rc = sqlite3_step(use.Get());
    }
    if (rc == SQLITE_ROW)
        return true;
    // A failed lookup answers false like a missing key; the difference shows in the log, and
    // damage starts a recovery.
    if (rc != SQLITE_DONE)
        CheckDamage(rc, "Save value could not be looked up: " + std::string(key));
    return false;
}

bool SaveStore::Begin() {
    // Transactions do not nest: a second Begin gives false and leaves the open one running.
    if (readOnly_ || !connection_ || !statements_ || inTransaction_)
        return false;
    // IMMEDIATE takes the write lock now, so a conflict shows up here and not at a save in the
    // middle.
    int rc = connection_->Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        SaveFailed("start of a save", connection_->ErrorMessage());
        return false;
    }
    inTransaction_ = true;
    return true;
}

bool SaveStore::Commit() {
    if (!inTransaction_)
        return false;
    // Cleared before anything can fail, so the transaction is over for the caller either way and a
    // Rollback after a failed Commit does nothing.
    inTransaction_ = false;
    // A recovery in between replaced the database, and with it the transaction.
    if (!connection_ || sqlite3_get_autocommit(connection_->Handle()) != 0)
        return false;
    int rc = connection_->Exec("COMMIT");
    if (rc == SQLITE_OK) {
        SaveLanded();
        return true;
    }
    // Reported before the ROLLBACK, which would replace the connection's error message.
    SaveFailed("save", connection_->ErrorMessage());
    // Autocommit is 0 while a transaction is open. A failed COMMIT can leave it open, or SQLite
    // may have rolled it back by itself, and then a ROLLBACK would be an error.
    if (sqlite3_get_autocommit(connection_->Handle()) == 0)
        connection_->Exec("ROLLBACK");
    return false;
}

void SaveStore::Rollback() {
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    if (connection_ && sqlite3_get_autocommit(connection_->Handle()) == 0)
        connection_->Exec("ROLLBACK");
}

// == Keeping damaged values aside ==
std::optional<std::string> SaveStore::KeepAside(std::string_view key) {
    // The row is copied as it is under a new key, and the original stays until something
    // overwrites it. The result is the key of the copy, new or found.
    SaveValueType type{};
    StoredCell cell;
    if (Read(key, type, cell) != ReadOutcome::Found)
        return std::nullopt;
    // A found value proves that a connection exists.
    auto& db = *connection_;
    auto failed = [&] {
        Log::Error("Damaged save value could not be kept aside: " + std::string(key) + " (" +
                   db.ErrorMessage() + ")");
        return std::nullopt;
    };

    // The same bytes kept aside before (a damaged value loaded twice) are not copied again.
    const std::string prefix = std::string(key) + ".damaged-";
    std::string prefixEnd = prefix;
    // Raising the last character gives the end of the range: '-' becomes '.', so for "gold" the
    // search runs from "gold.damaged-" up to but not including "gold.damaged.". That covers every
    // key with the prefix through the primary key's index, with no wildcards to escape in the key.
    prefixEnd.back() = static_cast<char>(prefixEnd.back() + 1);
    {
        SqliteStatement same;
        // IS and not =, because a NULL value has to match a NULL kept aside before.
        if (db.Prepare(
                "SELECT key FROM kv WHERE key >= ?1 AND key < ?2 AND type = ?3 AND value IS ?4 LIMIT 1",
                same) != SQLITE_OK)
            return failed();
        BindText(same.Get(), 1, prefix);
        BindText(same.Get(), 2, prefixEnd);
        sqlite3_bind_int(same.Get(), 3, static_cast<int>(type));
        BindCell(same.Get(), 4, cell);
        int rc = sqlite3_step(same.Get());
        if (rc == SQLITE_ROW)
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(same.Get(), 0)));
        if (rc != SQLITE_DONE)
            return failed();
    }

    const std::string stamp = std::string(key) + DamagedSuffix(std::chrono::system_clock::now());
    std::string asideKey = stamp;
    // Two different damaged values of one key within the same second get "-2", "-3" and so on
    // after the stamp.
    for (int n = 2; Exists(asideKey); ++n)
        asideKey = stamp + "-" + std::to_string(n);
    SqliteStatement copy;
    // A plain INSERT, so a key that is already there makes the copy fail instead of being
    // overwritten.
    if (db.Prepare("INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)", copy) != SQLITE_OK)
        return failed();
    BindText(copy.Get(), 1, asideKey);
    sqlite3_bind_int(copy.Get(), 2, static_cast<int>(type));
    BindCell(copy.Get(), 3, cell);
    if (sqlite3_step(copy.Get()) != SQLITE_DONE)
        return failed();
    Log::Warning("Damaged save value kept aside as: " + asideKey);
    return asideKey;
}

// == Checkpoints and reports ==
bool SaveStore::Checkpoint() {
    // Memory has no log to fold, and a read-only file must not be written.
    if (!connection_ || !persistent_ || readOnly_)
        return false;
    int logFrames = 0;
    int copiedFrames = 0;
    // PASSIVE copies what it can without waiting for readers or writers, so success alone does not
    // mean that the whole log was copied.
    int rc = sqlite3_wal_checkpoint_v2(connection_->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                       &copiedFrames);
    // 12 frames with 12 copied is complete, 12 with 9 copied is not. Without a write-ahead log
    // SQLite sets both to -1, which also gives true.
    return rc == SQLITE_OK && logFrames == copiedFrames;
}

std::uint64_t SaveStore::BackgroundCheckpoints() const {
    // The count comes from the current checkpointer, so it is 0 when SQLite checkpoints by itself.
    return checkpointer_ ? checkpointer_->Completed() : 0;
}

// The row is left as it is and no copy is made, unlike in ReportDamaged: the value is whole, just
// asked for as another type.
void SaveStore::WarnWrongType(std::string_view key, SaveValueType saved, SaveValueType asked) {
    Log::Warning("Save value has another type, using the default: " + std::string(key) + " (saved as " +
                 std::string(SaveValueTypeName(saved)) + ", read as " +
                 std::string(SaveValueTypeName(asked)) + ")");
}

void SaveStore::ReportDamaged(std::string_view key, SaveValueType type) {
    Log::Error("Save value is damaged, using the default: " + std::string(key) + " (" +
               std::string(SaveValueTypeName(type)) + ")");
    // Copied now, because the next save under this key replaces the damaged value.
    KeepAside(key);
}

// Relies on Bool being the lowest and Record the highest number with no gaps between. A type added
// outside these bounds needs them moved.
bool IsKnownSaveValueType(SaveValueType type) {
    auto n = static_cast<int>(type);
    return n >= static_cast<int>(SaveValueType::Bool) && n <= static_cast<int>(SaveValueType::Record);
}

std::string_view SaveValueTypeName(SaveValueType type) {
    switch (type) {
        case SaveValueType::Bool:
            return "bool";
        case SaveValueType::Int32:
            return "int32";
        case SaveValueType::Int64:
            return "int64";
        case SaveValueType::Double:
            return "double";
        case SaveValueType::Text:
            return "text";
        case SaveValueType::DateTime:
            return "date-time";
        case SaveValueType::TextList:
            return "text list";
        case SaveValueType::Enum:
            return "enum";
        case SaveValueType::Record:
            return "record";
    }
    // Reached for a number read from the database that matches no enumerator, so a log line can
    // still be written for it.
    return "unknown";
}

std::string_view LoadStatusName(LoadStatus status) {
    switch (status) {
        case LoadStatus::Loaded:
            return "loaded";
        case LoadStatus::Absent:
            return "absent";
        case LoadStatus::WrongType:
            return "wrong type";
        case LoadStatus::Damaged:
            return "damaged";
    }
    return "unknown";
}

}  // namespace el
