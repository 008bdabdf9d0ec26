/*
 * Exercises the entity service through signed requests: creating, reading, updating, deleting and
 * listing records, mostly with two users so that one can test the other's access list. The helpers
 * at the top build the requests and return the whole answer, leaving each test to check either the
 * data or the reason code. Two rules run through the tests: a record the caller may not read is
 * reported as not found, and a write needs a matching version unless -1 is given. Expiry is tested
 * by moving the server's clock.
 */
#include "backend_fixture.h"
#include "cloud/failure.h"

namespace devtest {
namespace {

namespace reason = devserver::cloud::reason;

using EntitiesTest = ServerTest;

// other is the access of users who are not the owner: 0 none, 1 read, 2 read and write. A ttl of 0
// means no expiry, otherwise it is in milliseconds; owned = false makes a record without an owner.
Json Create(BcClient& c, const std::string& type, const Json& data, int other, int64_t ttl = 0,
            bool owned = true) {
  return c.Call("entity", "CREATE",
                {{"entityType", type},
                 {"data", data},
                 {"acl", {{"other", other}}},
                 {"timeToLive", ttl},
                 {"isOwned", owned}});
}

Json Read(BcClient& c, const std::string& type, const std::string& id) {
  return c.Call("entity", "READ", {{"entityType", type}, {"entityId", id}});
}

// The access list is sent with each update, so other must repeat the stored level unless the test
// means to change it. A version of -1 skips the version check.
Json Update(BcClient& c, const std::string& type, const std::string& id, int64_t version,
            const Json& data, int other) {
  return c.Call("entity", "UPDATE",
                {{"entityType", type},
                 {"entityId", id},
                 {"version", version},
                 {"data", data},
                 {"acl", {{"other", other}}},
                 {"timeToLive", 0}});
}

// The default version of -1 deletes whatever version is stored.
Json Delete(BcClient& c, const std::string& type, const std::string& id, int64_t version = -1) {
  return c.Call("entity", "DELETE", {{"entityType", type}, {"entityId", id}, {"version", version}});
}

TEST_F(EntitiesTest, AccessListDecidesWhoReadsAndWrites) {
  BcClient owner = NewUser("device-1");
  BcClient other = NewUser("device-2");
  struct Case {
    int access;
    bool other_reads, other_writes;
  };
  const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
  for (const Case& k : cases) {
    // A fresh record per case, because in the last one the other user deletes it.
    const Json made = Create(owner, "notes", {{"text", "hello"}}, k.access);
    ASSERT_EQ(made["status"], 200) << made.dump();
    const Json& e = made["data"];
    EXPECT_EQ(e["ownerId"], owner.profile_id);
    EXPECT_EQ(e["version"], 1);
    EXPECT_EQ(e["acl"]["other"], k.access);
    EXPECT_TRUE(e["expiresAt"].is_null());
    const std::string id = e["entityId"];

    const Json read = Read(other, "notes", id);
    if (k.other_reads) {
      EXPECT_EQ(read["data"]["data"]["text"], "hello") << k.access;
    } else {
      EXPECT_EQ(ReasonOf(read), reason::kNotFound) << k.access;
    }
    // The access level is passed unchanged, so a refusal here is about writing the data and not
    // about altering the list.
    const Json update = Update(other, "notes", id, -1, {{"text", "mine"}}, k.access);
    const Json remove = Delete(other, "notes", id);
    if (k.other_writes) {
      EXPECT_EQ(update["data"]["data"]["text"], "mine");
      EXPECT_EQ(update["data"]["version"], 2);
      EXPECT_EQ(update["data"]["ownerId"], owner.profile_id);  // writing does not take it over
      EXPECT_EQ(remove["status"], 200);
    } else {
      // Who may read but not write is told access denied; who may not even read gets not found,
      // which does not reveal that the record exists.
      const int expected = k.other_reads ? reason::kAccessDenied : reason::kNotFound;
      EXPECT_EQ(ReasonOf(update), expected) << k.access;
      EXPECT_EQ(ReasonOf(remove), expected) << k.access;
      // Neither the refused update nor the refused delete left a trace.
      EXPECT_EQ(Read(owner, "notes", id)["data"]["data"]["text"], "hello");
    }
  }
}

TEST_F(EntitiesTest, TheTypeNamedMustBeTheEntitysType) {
  BcClient c = NewUser("device-1");
  const std::string id = Create(c, "notes", {{"n", 1}}, 0)["data"]["entityId"];
  EXPECT_EQ(ReasonOf(Read(c, "lobbiesUserData", id)), reason::kNotFound);
  EXPECT_EQ(ReasonOf(Delete(c, "lobbiesUserData", id)), reason::kNotFound);
  // The delete under the wrong type was refused without removing the record.
  EXPECT_EQ(Read(c, "notes", id)["status"], 200);
}

TEST_F(EntitiesTest, OnlyTheWriterChangesTheAccessList) {
  BcClient owner = NewUser("device-1");
  BcClient other = NewUser("device-2");
  const std::string id = Create(owner, "rooms", {{"n", 1}}, 2)["data"]["entityId"];
  // Level 2 lets the other user write the data, but this update would also lower the list from 2
  // to 0, which is refused.
  EXPECT_EQ(ReasonOf(Update(other, "rooms", id, -1, {{"n", 2}}, 0)), reason::kAccessDenied);
  // Sending the unchanged list along is fine.
  EXPECT_EQ(Update(other, "rooms", id, -1, {{"n", 2}}, 2)["status"], 200);
}

TEST_F(EntitiesTest, VersionsGuardUpdates) {
  BcClient c = NewUser("device-1");
  const std::string id = Create(c, "notes", {{"n", 1}}, 0)["data"]["entityId"];
  // The update names version 1, matches it and raises it to 2.
  EXPECT_EQ(Update(c, "notes", id, 1, {{"n", 2}}, 0)["data"]["version"], 2);
  // Version 1 is now stale, so a writer who missed the first update cannot overwrite it; the
  // delete below is held to the same rule.
  EXPECT_EQ(ReasonOf(Update(c, "notes", id, 1, {{"n", 3}}, 0)), reason::kVersionMismatch);
  EXPECT_EQ(ReasonOf(Delete(c, "notes", id, 1)), reason::kVersionMismatch);
}

TEST_F(EntitiesTest, TimeToLiveEndsAnEntity) {
  BcClient c = NewUser("device-1");
  const Json made = Create(c, "lobbiesUserData", {{"lobbyId", "x"}}, 0, 1800000);
  ASSERT_EQ(made["status"], 200) << made.dump();
  EXPECT_EQ(made["data"]["expiresAt"], kStartMs + 1800000);
  const std::string id = made["data"]["entityId"];
  // One millisecond before the end the record is still readable; the next step lands exactly on
  // expiresAt, and there it is gone.
  Advance(1800000 - 1);
  EXPECT_EQ(Read(c, "lobbiesUserData", id)["status"], 200);
  Advance(1);
  EXPECT_EQ(ReasonOf(Read(c, "lobbiesUserData", id)), reason::kNotFound);
  // The text form of a time to live is read too.
  EXPECT_EQ(c.Call("entity", "CREATE",
                   {{"entityType", "x"},
                    {"data", Json::object()},
                    {"timeToLive", "600000"}})["data"]["expiresAt"],
            kStartMs + 1800000 + 600000);
}

TEST_F(EntitiesTest, PagesListWhatTheCallerMayRead) {
  BcClient a = NewUser("device-1");
  BcClient b = NewUser("device-2");
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Create(a, "onlinePlayers", {{"playerId", a.profile_id}, {"n", i}}, 1)["status"], 200);
    // Spaces the creation times a second apart, so that sorting by createdAt has one possible
    // result.
    Advance(1000);
  }
  // Private to a: b must not see n = 99 in either page below.
  ASSERT_EQ(Create(a, "onlinePlayers", {{"playerId", a.profile_id}, {"n", 99}}, 0)["status"], 200);
  ASSERT_EQ(Create(b, "onlinePlayers", {{"playerId", b.profile_id}, {"n", 10}}, 1)["status"], 200);

  // Here the context is sent as JSON text, and in the second request as an object; both forms are
  // accepted.
  const Json page = b.Call(
      "entity", "GET_PAGE",
      {{"entityType", "onlinePlayers"},
       {"context",
        R"({"pagination":{"rowsPerPage":100,"pageNumber":1},"searchCriteria":{},"sortCriteria":{"createdAt":-1}})"}});
  ASSERT_EQ(page["status"], 200) << page.dump();
  std::vector<int> order;
  for (const Json& e : page["data"]["results"]["items"]) order.push_back(e["data"]["n"]);
  EXPECT_EQ(order, (std::vector<int>{10, 2, 1, 0}));  // newest first; a's private one left out

  const Json mine = b.Call("entity", "GET_PAGE",
                           {{"entityType", "onlinePlayers"},
                            {"context",
                             {{"searchCriteria", {{"data.playerId", a.profile_id}}},
                              {"sortCriteria", {{"data.n", 1}}},
                              {"pagination", {{"rowsPerPage", 2}, {"pageNumber", 1}}}}}});
  // The count covers all matches before paging: n = 0, 1 and 2 match, two rows fit on the page,
  // and moreAfter announces the third.
  EXPECT_EQ(mine["data"]["results"]["count"], 3);
  EXPECT_TRUE(mine["data"]["results"]["moreAfter"].get<bool>());
  ASSERT_EQ(mine["data"]["results"]["items"].size(), 2u);
  // Ascending by data.n, the first page holds 0 and 1.
  EXPECT_EQ(mine["data"]["results"]["items"][1]["data"]["n"], 1);
}

TEST_F(EntitiesTest, DeleteByCriteriaTakesOnlyWhatTheCallerMayChange) {
  BcClient a = NewUser("device-1");
  BcClient b = NewUser("device-2");
  ASSERT_EQ(Create(a, "lobbiesUserData", {{"lobbyId", "1"}}, 0)["status"], 200);
  ASSERT_EQ(Create(a, "lobbiesUserData", {{"lobbyId", "2"}}, 1)["status"], 200);
  ASSERT_EQ(Create(b, "lobbiesUserData", {{"lobbyId", "3"}}, 1)["status"], 200);
  // Returns only the number deleted. The criteria name an owner, who need not be the caller.
  auto deleteOwnedBy = [](BcClient& c, const std::string& owner) {
    return c.Call("entity", "DELETE_BY_CRITERIA",
                  {{"entityType", "lobbiesUserData"},
                   {"deleteCriteria", {{"ownerId", owner}}}})["data"]["deletedCount"];
  };
  // b names a's records: it may read one of them but change none.
  EXPECT_EQ(deleteOwnedBy(b, a.profile_id), 0);
  // Both of a's records are still there to be deleted, which confirms that b's attempt removed
  // nothing.
  EXPECT_EQ(deleteOwnedBy(a, a.profile_id), 2);
  const Json left = a.Call("entity", "GET_PAGE",
                           {{"entityType", "lobbiesUserData"}, {"context", Json::object()}});
  // b's record is left, and a can list it because its access level is 1.
  ASSERT_EQ(left["data"]["results"]["items"].size(), 1u);
  EXPECT_EQ(left["data"]["results"]["items"][0]["data"]["lobbyId"], "3");
}

TEST_F(EntitiesTest, SharedEntitiesHaveNoOwner) {
  BcClient a = NewUser("device-1");
  BcClient b = NewUser("device-2");
  // Made with level 1 and owned = false, so b can read it but not change it.
  const Json made = Create(a, "currentLobbies", {{"id", "L1"}}, 1, 0, false);
  ASSERT_EQ(made["status"], 200);
  EXPECT_TRUE(made["data"]["ownerId"].is_null());
  const std::string id = made["data"]["entityId"];
  EXPECT_EQ(ReasonOf(Delete(b, "currentLobbies", id)), reason::kAccessDenied);
  // With no owner recorded in the answer, the user who created the record may still delete it.
  EXPECT_EQ(Delete(a, "currentLobbies", id)["status"], 200);
}

TEST_F(EntitiesTest, MalformedRequestsAreRefused) {
  BcClient c = NewUser("device-1");
  struct Case {
    const char* what;
    Json data;
  };
  // Each case breaks one field of a create request, so a failure points to the check concerned.
  // The braces around 1 make a JSON array, and "{" is a string whose content does not parse.
  const Case cases[] = {
      {"no type", {{"data", Json::object()}}},
      {"data not an object", {{"entityType", "t"}, {"data", {1}}}},
      {"data not JSON", {{"entityType", "t"}, {"data", "{"}}},
      {"access out of range",
       {{"entityType", "t"}, {"data", Json::object()}, {"acl", {{"other", 3}}}}},
      {"negative time to live",
       {{"entityType", "t"}, {"data", Json::object()}, {"timeToLive", -5}}},
      {"time to live not a number",
       {{"entityType", "t"}, {"data", Json::object()}, {"timeToLive", "soon"}}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ReasonOf(c.Call("entity", "CREATE", k.data)), reason::kMalformed) << k.what;
  }
  // Search criteria are checked as well: the $where operator is refused as malformed and not
  // ignored.
  EXPECT_EQ(ReasonOf(c.Call("entity", "GET_PAGE",
                            {{"entityType", "t"},
                             {"context", {{"searchCriteria", {{"a", {{"$where", 1}}}}}}}})),
            reason::kMalformed);
}

}  // namespace
}  // namespace devtest
