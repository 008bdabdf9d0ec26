/*
 * Wraps SQLite's C interface so that handles are released by destructors and failures become
 * DatabaseError. Run, Query and QueryValue each prepare a Statement, bind all parameters, step it
 * and drop it, while Prepare hands one out for the caller to drive. Transaction works through the
 * same connection, with BEGIN and COMMIT or with savepoints when already inside another.
 * Statements and transactions keep pointers to the connection, so they must end before the
 * Database does.
 */
#include "store/database.h"

#include <sqlite3.h>

namespace devserver::store {

namespace {

// Reads the connection's latest error text, so it must be called before anything else is run on
// that connection.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  std::string message(what);
  if (db) {
    message += ": ";
    message += sqlite3_errmsg(db);
  }
  throw DatabaseError(message);
}

}  // namespace

Database::Database(const std::string& path) {
  // NOMUTEX leaves out SQLite's own locking of the connection, which holds only while one thread
  // at a time uses it.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = "cannot open the database";
    // SQLite usually gives a handle even when opening fails. It carries the error text, so the
    // message is copied before the handle is closed; the destructor will not run after a throwing
    // constructor.
    if (db_) {
      message += ": ";
      message += sqlite3_errmsg(db_);
      sqlite3_close(db_);
      db_ = nullptr;
    }
    throw DatabaseError(message);
  }
  // Waits up to five seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  // SQLite sets this for each connection separately, so it has to be repeated at every open.
  Exec("PRAGMA foreign_keys = ON");
  if (path != ":memory:") {
    // Write-ahead logging keeps every committed change across a crash of the process.
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = NORMAL");
  }
}

Database::~Database() {
  // sqlite3_close refuses to close while a statement is still unfinalized, so every Statement must
  // be gone by now.
  if (db_) sqlite3_close(db_);
}

void Database::Exec(std::string_view sql) {
  // sqlite3_exec needs text ending in a zero byte, which a string_view does not promise.
  std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The error text belongs to SQLite and is copied before it is freed.
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError("statement failed: " + message);
  }
}

Statement Database::Prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The length is passed, so the text needs no ending zero. Only the first statement in it is
  // compiled; several at once are for Exec.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    Fail(db_, "cannot prepare a statement");
  }
  return Statement(db_, stmt);
}

int Database::Run(std::string_view sql, const std::vector<Value>& params) {
  Statement st = Prepare(sql);
  st.BindAll(params);
  // Stepped to the end so that the statement completes; any rows it yields are dropped.
  while (st.Step()) {
  }
  return sqlite3_changes(db_);
}

std::vector<std::vector<Value>> Database::Query(std::string_view sql,
                                                const std::vector<Value>& params) {
  Statement st = Prepare(sql);
  st.BindAll(params);
  std::vector<std::vector<Value>> rows;
  while (st.Step()) {
    std::vector<Value> row;
    row.reserve(st.ColumnCount());
    for (int i = 0; i < st.ColumnCount(); ++i) row.push_back(st.Column(i));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<Value> Database::QueryValue(std::string_view sql, const std::vector<Value>& params) {
  Statement st = Prepare(sql);
  st.BindAll(params);
  // Nothing means no row at all; a row whose first column is NULL gives a Value holding nullptr
  // instead.
  if (!st.Step()) return std::nullopt;
  return st.Column(0);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  // The source gives up its handle, so that only one of the two objects finalizes it.
  other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    if (stmt_) sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

void Statement::Bind(int index, const Value& value) {
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::nullptr_t>(value)) {
    rc = sqlite3_bind_null(stmt_, index);
  } else if (const auto* i = std::get_if<int64_t>(&value)) {
    rc = sqlite3_bind_int64(stmt_, index, *i);
  } else {
    const std::string& s = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the value may be destroyed before the
    // statement is stepped.
    rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) Fail(db_, "cannot bind a parameter");
}

void Statement::BindAll(const std::vector<Value>& values) {
  // SQLite would silently treat a parameter left unbound as NULL, so a count that differs is
  // refused before any is bound.
  if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(stmt_)) {
    throw DatabaseError("wrong number of parameters for a statement");
  }
  for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i + 1), values[i]);
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "a statement failed");
}

// Resetting alone keeps the old bindings; clearing them makes each parameter NULL until it is
// bound again.
void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnCount() const {
  return sqlite3_column_count(stmt_);
}

Value Statement::Column(int index) const {
  switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL:
      return nullptr;
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(stmt_, index));
    default: {
      // Other column types, such as floating point, are read as text. The text is fetched before
      // its size because the conversion can change the byte count, and using the size keeps zero
      // bytes inside the text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
      const int size = sqlite3_column_bytes(stmt_, index);
      return std::string(text ? text : "", static_cast<size_t>(size));
    }
  }
}

Transaction::Transaction(Database& db) : db_(db) {
  // Inside another transaction this one is a savepoint, so that the outer one still decides.
  nested_ = sqlite3_get_autocommit(db_.handle()) == 0;
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not half-way through the change. Nested savepoints may share a name, as SQLite picks the
  // innermost.
  db_.Exec(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      // ROLLBACK TO undoes the changes but leaves the savepoint open, so it is released as well.
      // The error is caught because a throw from a destructor would end the program.
      db_.Exec(nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
    } catch (const DatabaseError&) {
      // Nothing more can be done; the connection rolls back on its own when closed.
    }
  }
}

void Transaction::Commit() {
  db_.Exec(nested_ ? "RELEASE nested" : "COMMIT");
  // Set only after the statement succeeded, so a commit that throws is still rolled back by the
  // destructor.
  done_ = true;
}

// Text is not parsed: "12" gives the fallback, as does null.
int64_t AsInt(const Value& v, int64_t fallback) {
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  return fallback;
}

// An integer 42 becomes "42"; null becomes an empty text, so use IsNull where the two must differ.
std::string AsText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  return {};
}

bool IsNull(const Value& v) {
  return std::holds_alternative<std::nullptr_t>(v);
}

}  // namespace devserver::store
