#pragma once
// Thin RAII owners for an SQLite connection and its prepared statements. One connection belongs
// to one thread; nothing here locks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace el {

class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* Get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Resets a cached statement when it leaves scope, so no read transaction stays open and
// checkpoints can always reach the end of the log.
class StatementUse {
public:
    explicit StatementUse(const SqliteStatement& statement) : statement_(statement.Get()) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens a file (or ":memory:"); returns an SQLite result code.
    int Open(const std::filesystem::path& path, bool create);
    // Read only. `immutable` also skips locks and the write-ahead log: only for a file with no
    // log beside it, in a folder where a lock file cannot be made.
    int OpenReadOnly(const std::filesystem::path& path, bool immutable);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    int Exec(const char* sql);
    int Prepare(std::string_view sql, SqliteStatement& out);
    // Runs a statement that returns one text row (a pragma); the text lands in out.
    int QueryText(const char* sql, std::string& out);

    std::string ErrorMessage() const;
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Result codes that mean the file itself cannot be trusted (as opposed to busy, full or missing).
bool IsDamageCode(int code);
std::string ResultCodeText(int code);

}  // namespace el
