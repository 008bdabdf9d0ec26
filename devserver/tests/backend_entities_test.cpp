#include "backend/failure.h"
#include "backend_fixture.h"

namespace devtest {
namespace {

namespace reason = devserver::backend::reason;

using EntitiesTest = ServerTest;

Json Create(BcClient& c, const std::string& type, const Json& data, int other,
            const Json& ttl = nullptr, bool owned = true) {
  Json request = {{"entityType", type},
                  {"dataJson", data.dump()},
                  {"acl", Json{{"other", other}}.dump()},
                  {"isOwned", owned}};
  if (!ttl.is_null()) request["timeToLive"] = ttl;
  return c.Call("entity", "CREATE_ENTITY", request);
}

TEST_F(EntitiesTest, AccessListDecidesWhoReadsAndWrites) {
  BcClient owner = NewUser("device-1");
  BcClient other = NewUser("device-2");
  struct Case {
    int access;
    bool otherReads, otherWrites;
  };
  const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
  for (const Case& k : cases) {
    const Json made = Create(owner, "notes", {{"text", "hello"}}, k.access);
    ASSERT_EQ(made["status"], 200) << made.dump();
    const Json& e = made["data"];
    EXPECT_EQ(e["ownerId"], owner.profileId);
    EXPECT_EQ(e["version"], 1);
    EXPECT_EQ(e["acl"]["other"], k.access);
    const std::string id = e["entityId"];

    const Json read = other.Call("entity", "GET_ENTITY", {{"entityId", id}});
    if (k.otherReads) {
      EXPECT_EQ(read["data"]["data"]["text"], "hello") << k.access;
    } else {
      EXPECT_EQ(ReasonOf(read), reason::kNotFound) << k.access;
    }
    const Json update =
        other.Call("entity", "UPDATE_ENTITY",
                   {{"entityId", id}, {"version", -1}, {"dataJson", {{"text", "mine"}}}});
    const Json remove = other.Call("entity", "DELETE_ENTITY", {{"entityId", id}, {"version", -1}});
    if (k.otherWrites) {
      EXPECT_EQ(update["data"]["data"]["text"], "mine");
      EXPECT_EQ(update["data"]["version"], 2);
      EXPECT_EQ(update["data"]["ownerId"], owner.profileId);  // writing does not take it over
      EXPECT_EQ(remove["status"], 200);
    } else {
      const int expected = k.otherReads ? reason::kAccessDenied : reason::kNotFound;
      EXPECT_EQ(ReasonOf(update), expected) << k.access;
      EXPECT_EQ(ReasonOf(remove), expected) << k.access;
      EXPECT_EQ(owner.Call("entity", "GET_ENTITY", {{"entityId", id}})["data"]["data"]["text"],
                "hello");
    }
  }
}

TEST_F(EntitiesTest, OnlyTheWriterChangesTheAccessList) {
  BcClient owner = NewUser("device-1");
  BcClient other = NewUser("device-2");
  const std::string id = Create(owner, "rooms", {{"n", 1}}, 2)["data"]["entityId"];
  EXPECT_EQ(
      ReasonOf(other.Call("entity", "UPDATE_ENTITY",
                          {{"entityId", id}, {"dataJson", {{"n", 2}}}, {"acl", {{"other", 0}}}})),
      reason::kAccessDenied);
  // Sending the unchanged list along is fine.
  EXPECT_EQ(
      other.Call("entity", "UPDATE_ENTITY",
                 {{"entityId", id}, {"dataJson", {{"n", 2}}}, {"acl", {{"other", 2}}}})["status"],
      200);
}

TEST_F(EntitiesTest, VersionsGuardUpdates) {
  BcClient c = NewUser("device-1");
  const std::string id = Create(c, "notes", {{"n", 1}}, 0)["data"]["entityId"];
  EXPECT_EQ(c.Call("entity", "UPDATE_ENTITY",
                   {{"entityId", id}, {"version", 1}, {"dataJson", {{"n", 2}}}})["data"]["version"],
            2);
  EXPECT_EQ(ReasonOf(c.Call("entity", "UPDATE_ENTITY",
                            {{"entityId", id}, {"version", 1}, {"dataJson", {{"n", 3}}}})),
            reason::kVersionMismatch);
  EXPECT_EQ(ReasonOf(c.Call("entity", "DELETE_ENTITY", {{"entityId", id}, {"version", 1}})),
            reason::kVersionMismatch);
}

TEST_F(EntitiesTest, TimeToLiveEndsAnEntity) {
  BcClient c = NewUser("device-1");
  const Json made = Create(c, "lobbiesUserData", {{"lobbyId", "x"}}, 0, "1800000");
  ASSERT_EQ(made["status"], 200) << made.dump();
  EXPECT_EQ(made["data"]["expiresAt"], kStartMs + 1800000);
  const std::string id = made["data"]["entityId"];
  Advance(1800000 - 1);
  EXPECT_EQ(c.Call("entity", "GET_ENTITY", {{"entityId", id}})["status"], 200);
  Advance(1);
  EXPECT_EQ(ReasonOf(c.Call("entity", "GET_ENTITY", {{"entityId", id}})), reason::kNotFound);
  EXPECT_EQ(ReasonOf(Create(c, "x", Json::object(), 0, "soon")), reason::kMalformed);
}

TEST_F(EntitiesTest, PagesListWhatTheCallerMayRead) {
  BcClient a = NewUser("device-1");
  BcClient b = NewUser("device-2");
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Create(a, "onlinePlayers", {{"playerId", a.profileId}, {"n", i}}, 1)["status"], 200);
    Advance(1000);
  }
  ASSERT_EQ(Create(a, "onlinePlayers", {{"playerId", a.profileId}, {"n", 99}}, 0)["status"], 200);
  ASSERT_EQ(Create(b, "onlinePlayers", {{"playerId", b.profileId}, {"n", 10}}, 1)["status"], 200);

  const Json page = b.Call(
      "entity", "GET_ENTITY_PAGE",
      {{"entityType", "onlinePlayers"},
       {"context",
        R"({"pagination":{"rowsPerPage":100,"pageNumber":1},"searchCriteria":{},"sortCriteria":{"createdAt":-1}})"}});
  ASSERT_EQ(page["status"], 200) << page.dump();
  std::vector<int> order;
  for (const Json& e : page["data"]["results"]["items"]) order.push_back(e["data"]["n"]);
  EXPECT_EQ(order, (std::vector<int>{10, 2, 1, 0}));  // newest first; a's private one left out

  const Json mine =
      b.Call("entity", "GET_ENTITY_PAGE",
             {{"entityType", "onlinePlayers"},
              {"context",
               {{"searchCriteria", {{"data.playerId", a.profileId}, {"data.n", {{"$gte", 1}}}}}}}});
  EXPECT_EQ(mine["data"]["results"]["count"], 2);
}

TEST_F(EntitiesTest, DeleteByCriteriaTakesOnlyWhatTheCallerMayChange) {
  BcClient a = NewUser("device-1");
  BcClient b = NewUser("device-2");
  ASSERT_EQ(Create(a, "lobbiesUserData", {{"lobbyId", "1"}}, 0)["status"], 200);
  ASSERT_EQ(Create(a, "lobbiesUserData", {{"lobbyId", "2"}}, 0)["status"], 200);
  ASSERT_EQ(Create(b, "lobbiesUserData", {{"lobbyId", "3"}}, 1)["status"], 200);
  // b asks for a's records by owner: it may change none of them.
  EXPECT_EQ(b.Call("entity", "DELETE_ENTITIES",
                   {{"entityType", "lobbiesUserData"},
                    {"deleteCriteria", {{"ownerId", a.profileId}}}})["data"]["deletedCount"],
            0);
  EXPECT_EQ(a.Call("entity", "DELETE_ENTITIES",
                   {{"entityType", "lobbiesUserData"},
                    {"deleteCriteria", {{"ownerId", a.profileId}}}})["data"]["deletedCount"],
            2);
  const Json left = a.Call("entity", "GET_ENTITIES", {{"entityType", "lobbiesUserData"}});
  ASSERT_EQ(left["data"]["entityList"].size(), 1u);
  EXPECT_EQ(left["data"]["entityList"][0]["data"]["lobbyId"], "3");
}

TEST_F(EntitiesTest, SharedEntitiesHaveNoOwner) {
  BcClient a = NewUser("device-1");
  BcClient b = NewUser("device-2");
  const Json made = Create(a, "currentLobbies", {{"id", "L1"}}, 1, nullptr, false);
  ASSERT_EQ(made["status"], 200);
  EXPECT_TRUE(made["data"]["ownerId"].is_null());
  const std::string id = made["data"]["entityId"];
  EXPECT_EQ(ReasonOf(b.Call("entity", "DELETE_ENTITY", {{"entityId", id}})), reason::kAccessDenied);
  EXPECT_EQ(a.Call("entity", "DELETE_ENTITY", {{"entityId", id}})["status"], 200);
}

TEST_F(EntitiesTest, MalformedRequestsAreRefused) {
  BcClient c = NewUser("device-1");
  struct Case {
    const char* what;
    Json data;
  };
  const Case cases[] = {
      {"no type", {{"dataJson", "{}"}}},
      {"data not an object", {{"entityType", "t"}, {"dataJson", "[1]"}}},
      {"data not JSON", {{"entityType", "t"}, {"dataJson", "{"}}},
      {"access out of range", {{"entityType", "t"}, {"dataJson", "{}"}, {"acl", {{"other", 3}}}}},
      {"negative time to live", {{"entityType", "t"}, {"dataJson", "{}"}, {"timeToLive", -5}}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ReasonOf(c.Call("entity", "CREATE_ENTITY", k.data)), reason::kMalformed) << k.what;
  }
  EXPECT_EQ(ReasonOf(c.Call("entity", "GET_ENTITY_PAGE",
                            {{"entityType", "t"},
                             {"context", {{"searchCriteria", {{"a", {{"$where", 1}}}}}}}})),
            reason::kMalformed);
}

}  // namespace
}  // namespace devtest
