#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver::store {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value bound to a statement parameter. Every piece of outside input reaches SQL this way,
// never by being pasted into the statement's text.
using Value = std::variant<std::nullptr_t, int64_t, std::string>;

class Statement;

// One SQLite connection. Not thread-safe: the server touches it from its one network thread.
class Database {
 public:
  // Opens (creating when missing) the file at path; ":memory:" gives a private in-memory
  // database. Throws DatabaseError.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs statements without parameters (schema, pragmas).
  void Exec(std::string_view sql);

  Statement Prepare(std::string_view sql);

  // Runs sql with the parameters bound in order; returns the number of rows changed.
  int Run(std::string_view sql, const std::vector<Value>& params = {});

  // All rows of a query, each column as its Value (integers, text, or null).
  std::vector<std::vector<Value>> Query(std::string_view sql,
                                        const std::vector<Value>& params = {});

  // The first column of the first row, or nothing when there is no row.
  std::optional<Value> QueryValue(std::string_view sql, const std::vector<Value>& params = {});

  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement; parameters are numbered from 1 as in SQLite.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  ~Statement();

  void Bind(int index, const Value& value);
  void BindAll(const std::vector<Value>& values);
  // Steps once; true while a row is available.
  bool Step();
  void Reset();

  int ColumnCount() const;
  Value Column(int index) const;

 private:
  friend class Database;
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// Commits when Commit is called, rolls back when it goes out of scope otherwise, so that a
// failure half-way through a change leaves the stored data as it was. Transactions nest.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool nested_ = false;
  bool done_ = false;
};

// Helpers to read a Value.
int64_t AsInt(const Value& v, int64_t fallback = 0);
std::string AsText(const Value& v);
bool IsNull(const Value& v);

}  // namespace devserver::store
