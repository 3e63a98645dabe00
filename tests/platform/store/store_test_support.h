/*
 * Supplies the store tests with records that convert to and from JSON, a byte writer for files,
 * and a raw SQLite connection to the store's table. The records carry non-empty defaults, so a
 * test can tell a field that was read from one that was left out. RawDatabase does not create the
 * table, so a store must have opened the file before rows are put in.
 */
#pragma once
#include "tests/support/temp_folder.h"
// Shared pieces of the store tests: a scratch folder, a player-like record and raw file access.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "tests/support/files.h"

namespace el::test {

struct ThemeRecord {
    std::string themeID;
    std::vector<std::string> unlockedElements{"A", "B", "C", "D"};
    // Compares every member, so a field lost on the way through the store makes the records
    // unequal.
    bool operator==(const ThemeRecord&) const = default;
};
// The macro uses the member names as JSON keys and fills absent keys from a default-constructed
// object. A new member must be listed here too, or it is compared but never written.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ThemeRecord, themeID, unlockedElements)

struct PlayerRecord {
    std::string userName = "Player";
    int userAge = 10;
    std::int64_t currentCoin = 0;
    bool isFirstTimeOpen = true;
    std::string languageID = "01";
    std::vector<std::string> unlockedElements{"B", "C", "D", "E"};
    std::vector<ThemeRecord> unlockedExploreDatas;
    bool operator==(const PlayerRecord&) const = default;
};
// A missing key keeps its default, but a present key of the wrong kind, such as a text for
// currentCoin, makes the conversion throw.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlayerRecord, userName, userAge, currentCoin, isFirstTimeOpen,
                                                languageID, unlockedElements, unlockedExploreDatas)

// A record the size of a seasoned player's: about a thousand owned elements.
inline PlayerRecord BigPlayer(std::int64_t coins = 0) {
    PlayerRecord record;
    // The coin count doubles as a marker that tells otherwise equal records apart.
    record.currentCoin = coins;
    // Adds 100, 263, 426 and so on up to 162937 after the four default elements, 1004 in all.
    for (int i = 0; i < 1000; ++i)
        record.unlockedElements.push_back(std::to_string(100 + i * 163));
    record.unlockedExploreDatas.push_back({"forest", {"A", "B", "C", "D", "E"}});
    return record;
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes,
                       std::streamoff offset = -1) {
    // Without an offset the file is created or replaced as a whole.
    if (offset < 0) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        return;
    }
    // Opening for both reading and writing keeps the existing content, so only the bytes from
    // offset on are overwritten. The file must already exist.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out << bytes;
}

// Direct access to the store's file, for planting what the store itself would never write.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        // A constructor cannot use the ASSERT macros, which return from the function, so the
        // failure is recorded without stopping.
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file;
        // Waits up to five seconds for a lock held by another connection, such as a store that is
        // still open.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawDatabase() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Sets the raw row; value is bound as text unless asInteger.
    void Put(const std::string& key, int type, const std::string& value) {
        Run("INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", key, type, &value, nullptr);
    }
    void PutInteger(const std::string& key, int type, std::int64_t value) {
        Run("INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", key, type, nullptr, &value);
    }
    // Returns the first column of the first row. A failed statement, no row and a NULL all give an
    // empty string, and a text ends at its first zero byte.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return out;
    }
    std::vector<std::string> Keys() {
        sqlite3_stmt* statement = nullptr;
        std::vector<std::string> out;
        sqlite3_prepare_v2(db_, "SELECT key FROM kv ORDER BY key", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return out;
    }

private:
    // Exactly one of text and integer is given; it decides the type SQLite stores in the value
    // column. The function returns void because ASSERT_EQ needs that.
    void Run(const char* sql, const std::string& key, int type, const std::string* text,
             const std::int64_t* integer) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, type);
        // Bound with its explicit size, so zero bytes inside the value are kept, unlike in the
        // key, which ends at the first one.
        if (text != nullptr)
            sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        if (integer != nullptr)
            sqlite3_bind_int64(statement, 3, *integer);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
    }

    sqlite3* db_ = nullptr;
};

}  // namespace el::test
