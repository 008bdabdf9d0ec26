/*
 * Tests the lower layers directly, with no server running: the database wrapper, the HMAC and
 * password functions, and the query string parser. Each database test opens its own in-memory
 * database, so no rows pass from one test to another.
 */
#include <gtest/gtest.h>

#include "cloud/crypto.h"
#include "http/http_server.h"
#include "store/database.h"

namespace devtest {
namespace {

using devserver::store::AsInt;
using devserver::store::AsText;
using devserver::store::Database;
using devserver::store::Transaction;

TEST(DatabaseTest, ParametersNeverBecomeSql) {
  Database db(":memory:");
  db.Exec("CREATE TABLE t (name TEXT)");
  // Pasted into the statement, the quote would end the literal and the DROP would follow; as a
  // bound value it is stored character by character.
  const std::string hostile = "x'); DROP TABLE t; --";
  db.Run("INSERT INTO t (name) VALUES (?)", {hostile});
  EXPECT_EQ(AsText(*db.QueryValue("SELECT name FROM t WHERE name = ?", {hostile})), hostile);
  EXPECT_EQ(AsInt(*db.QueryValue("SELECT COUNT(*) FROM t")), 1);
  // One placeholder and no value has to throw; SQLite itself would treat the unbound parameter as
  // NULL and insert a row.
  EXPECT_THROW(db.Run("INSERT INTO t (name) VALUES (?)", {}), devserver::store::DatabaseError);
}

TEST(DatabaseTest, TransactionsRollBackUnlessCommittedAndNest) {
  Database db(":memory:");
  db.Exec("CREATE TABLE t (n INTEGER)");
  {
    Transaction outer(db);
    db.Run("INSERT INTO t VALUES (1)");
    {
      // Leaving the scope without Commit undoes row 2 alone; row 1 of the outer transaction stays.
      Transaction inner(db);
      db.Run("INSERT INTO t VALUES (2)");
    }  // inner rolled back
    {
      Transaction inner(db);
      db.Run("INSERT INTO t VALUES (3)");
      inner.Commit();
    }
    outer.Commit();
  }
  {
    Transaction dropped(db);
    db.Run("INSERT INTO t VALUES (4)");
  }
  std::vector<int64_t> rows;
  for (const auto& r : db.Query("SELECT n FROM t ORDER BY n")) rows.push_back(AsInt(r[0]));
  // Row 2 went with its inner transaction and row 4 with the last one, leaving 1 and 3.
  EXPECT_EQ(rows, (std::vector<int64_t>{1, 3}));
}

TEST(CryptoTest, HmacMatchesTheStandardVector) {
  // RFC 4231, test case 2.
  EXPECT_EQ(devserver::cloud::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(CryptoTest, PasswordHashesAreSaltedAndVerified) {
  using namespace devserver::cloud;
  const std::string a = HashPassword("open sesame", 1000);
  const std::string b = HashPassword("open sesame", 1000);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find("open sesame"), std::string::npos);
  // Both differing hashes must verify, which works only if the salt is read back from the stored
  // text.
  EXPECT_TRUE(VerifyPassword("open sesame", a));
  EXPECT_TRUE(VerifyPassword("open sesame", b));
  EXPECT_FALSE(VerifyPassword("open sesame!", a));
  std::string tampered = a;
  // Picks a character that surely differs from the present one: 0 becomes 1, anything else becomes
  // 0.
  tampered.back() = tampered.back() == '0' ? '1' : '0';
  // Text that does not parse as a stored hash must give false, not an exception.
  for (const std::string& bad :
       {tampered, std::string("plain"), std::string("pbkdf2-sha256$0$00$00"),
        std::string("pbkdf2-sha256$x$zz$00"), std::string()}) {
    EXPECT_FALSE(VerifyPassword("open sesame", bad)) << bad;
  }
}

TEST(QueryTest, DecodesPairs) {
  // Covers %2E as a dot, + as a space, and a name without = as a key with an empty value.
  const auto q = devserver::http::ParseQuery("platform=android&version=1.2%2E3&flag&name=a+b");
  EXPECT_EQ(q.at("platform"), "android");
  EXPECT_EQ(q.at("version"), "1.2.3");
  EXPECT_EQ(q.at("flag"), "");
  EXPECT_EQ(q.at("name"), "a b");
}

}  // namespace
}  // namespace devtest
