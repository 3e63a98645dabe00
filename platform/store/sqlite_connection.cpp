/*
 * Wraps SQLite's C handles in owning C++ types and hands result codes back to the caller instead
 * of throwing. A connection opens a file and prepares statements that own their handle, while
 * StatementUse only borrows one and makes it reusable when its scope ends. Connections are opened
 * without SQLite's mutex, so two threads must not use the same one at once.
 */
#include "platform/store/sqlite_connection.h"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace el {

SqliteStatement::~SqliteStatement() {
    // Finalizing null does nothing, so a moved-from statement is fine here.
    sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

StatementUse::~StatementUse() {
    // A half-read SELECT keeps its read snapshot until reset, which can hold back a checkpoint.
    // Reset leaves bound values in place, hence the separate clear.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteConnection::~SqliteConnection() {
    Close();
}

int SqliteConnection::Open(const std::filesystem::path& path, bool create) {
    Close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    // A failed open usually still sets db_; it is kept so ErrorMessage can explain the failure,
    // and Close frees it.
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_extended_result_codes(db_, 1);
    return SQLITE_OK;
}

int SqliteConnection::OpenReadOnly(const std::filesystem::path& path, bool immutable) {
    Close();
    // A URI so the path needs escaping: only '%', '?' and '#' mean something in it.
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            // High four bits first: '#' is 0x23 and becomes "%23".
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    // immutable skips locking and change detection, so it suits only a file that nobody is
    // changing.
    uri += immutable ? "?immutable=1" : "?mode=ro";
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_extended_result_codes(db_, 1);
    return SQLITE_OK;
}

void SqliteConnection::Close() {
    // close_v2 waits for statements that are still alive instead of failing.
    if (db_ != nullptr)
        sqlite3_close_v2(std::exchange(db_, nullptr));
}

int SqliteConnection::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int SqliteConnection::Prepare(std::string_view sql, SqliteStatement& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &statement, nullptr);
    // On failure the handle is null, so out loses its earlier statement either way.
    out = SqliteStatement(statement);
    return rc;
}

int SqliteConnection::QueryText(const char* sql, std::string& out) {
    SqliteStatement statement;
    int rc = Prepare(sql, statement);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement.Get());
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.Get(), 0);
        // Copied because the text belongs to the statement, which is finalized on return.
        out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    out.clear();
    // No row counts as success with empty text.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string SqliteConnection::ErrorMessage() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "no connection";
}

bool IsDamageCode(int code) {
    // Extended codes keep the primary code in the low byte: 779 (SQLITE_CORRUPT_INDEX) gives 11,
    // SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string ResultCodeText(int code) {
    return sqlite3_errstr(code);
}

}  // namespace el
