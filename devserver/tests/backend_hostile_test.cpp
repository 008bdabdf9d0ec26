// Requests a hostile peer sends: each is refused with a clear reason, and the server goes
// on answering.

#include <cstdint>
#include <limits>

#include "backend_fixture.h"
#include "cloud/failure.h"

namespace devtest {
namespace {

namespace reason = devserver::cloud::reason;

using HostileRequestTest = ServerTest;

// The two ends of the signed 64-bit range: adding to the one, subtracting from the other or
// multiplying either by two overflows, which C++ leaves undefined for signed integers.
constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
constexpr int64_t kTiny = std::numeric_limits<int64_t>::min();

TEST_F(HostileRequestTest, IntegersOutOfRangeAreRefusedBeforeArithmetic) {
  BcClient c = NewUser("device-1");
  // The only stored note. Its presence makes the empty page at the end mean "past the data" rather
  // than "no data at all".
  ASSERT_EQ(c.Call("entity", "CREATE", {{"entityType", "notes"}, {"data", {{"n", 1}}}})["status"],
            200);
  struct Case {
    const char* what;
    const char* service;
    const char* operation;
    Json data;
  };
  const auto entityPage = [](const Json& pagination) {
    return Json{{"entityType", "notes"}, {"context", {{"pagination", pagination}}}};
  };
  const auto catalogPage = [](const Json& pagination) {
    return Json{{"context", {{"pagination", pagination}}}};
  };
  // The rows with a row count keep the plain product in range: kHuge / 1000 * 1000 and kHuge / 2 *
  // 2 both still fit in 64 bits. They are refused all the same, so a check for an overflowing
  // product alone would not pass.
  const Case cases[] = {
      {"entity page number", "entity", "GET_PAGE", entityPage({{"pageNumber", kHuge}})},
      {"entity page number, rows", "entity", "GET_PAGE",
       entityPage({{"pageNumber", kHuge / 1000}, {"rowsPerPage", 1000}})},
      {"entity page number below", "entity", "GET_PAGE", entityPage({{"pageNumber", kTiny}})},
      {"entity rows", "entity", "GET_PAGE", entityPage({{"rowsPerPage", kHuge}})},
      {"catalogue page number", "catalog", "GET_CATALOG_ITEMS_PAGE",
       catalogPage({{"pageNumber", kHuge}})},
      {"catalogue page number, rows", "catalog", "GET_CATALOG_ITEMS_PAGE",
       catalogPage({{"pageNumber", kHuge / 2}, {"rowsPerPage", 2}})},
      {"catalogue rows", "catalog", "GET_CATALOG_ITEMS_PAGE",
       catalogPage({{"rowsPerPage", kTiny}})},
      {"purchase quantity",
       "userItems",
       "PURCHASE_USER_ITEM",
       {{"defId", "avatar_01"}, {"quantity", kHuge}}},
  };
  // All rows run on one client, so a refusal must also leave its session usable for the next call.
  // The label in each row tells which one failed.
  for (const Case& k : cases) {
    const Json answer = c.Call(k.service, k.operation, k.data);
    EXPECT_EQ(answer["status"], 400) << k.what << ": " << answer.dump();
    EXPECT_EQ(ReasonOf(answer), reason::kMalformed) << k.what;
  }
  // Still serving, and the last page within range is answered.
  const Json page = c.Call("entity", "GET_PAGE", entityPage({{"pageNumber", 1000000}}));
  ASSERT_EQ(page["status"], 200) << page.dump();
  EXPECT_TRUE(page["data"]["results"]["items"].empty());
}

TEST_F(HostileRequestTest, HugeTimesToLiveAreRefusedNotLost) {
  BcClient c = NewUser("device-1");
  // With the clock at kStartMs, kHuge - kStartMs would expire at exactly kHuge: the sum fits, yet
  // it must be refused. The third value is the number as a string, which must not slip past the
  // range check.
  for (const Json& ttl : {Json(kHuge), Json(kHuge - kStartMs), Json(std::to_string(kHuge))}) {
    const Json made =
        c.Call("entity", "CREATE",
               {{"entityType", "notes"}, {"data", Json::object()}, {"timeToLive", ttl}});
    EXPECT_EQ(ReasonOf(made), reason::kMalformed) << ttl.dump() << ": " << made.dump();
  }
  const Json made = c.Call("entity", "CREATE", {{"entityType", "notes"}, {"data", {{"n", 1}}}});
  ASSERT_EQ(made["status"], 200) << made.dump();
  const std::string id = made["data"]["entityId"];
  const Json updated = c.Call("entity", "UPDATE",
                              {{"entityType", "notes"},
                               {"entityId", id},
                               {"version", -1},
                               {"data", {{"n", 2}}},
                               {"timeToLive", kHuge}});
  EXPECT_EQ(ReasonOf(updated), reason::kMalformed) << updated.dump();
  // The refused update must leave nothing behind: n is still 1, not 2, and the note made without a
  // time to live still has no expiry.
  const Json read = c.Call("entity", "READ", {{"entityType", "notes"}, {"entityId", id}});
  ASSERT_EQ(read["status"], 200) << read.dump();
  EXPECT_EQ(read["data"]["data"]["n"], 1);
  EXPECT_TRUE(read["data"]["expiresAt"].is_null());

  // A long but sound time to live is kept and reported.
  const int64_t tenYears = int64_t{10} * 365 * 24 * 3600 * 1000;
  // The clock stands still between calls, so the expiry can be compared exactly: 1767225600000 +
  // 315360000000 = 2082585600000.
  const Json lasting =
      c.Call("entity", "CREATE",
             {{"entityType", "notes"}, {"data", Json::object()}, {"timeToLive", tenYears}});
  ASSERT_EQ(lasting["status"], 200) << lasting.dump();
  EXPECT_EQ(lasting["data"]["expiresAt"], kStartMs + tenYears);
  EXPECT_EQ(c.Call("entity", "READ",
                   {{"entityType", "notes"}, {"entityId", lasting["data"]["entityId"]}})["status"],
            200);
}

}  // namespace
}  // namespace devtest
