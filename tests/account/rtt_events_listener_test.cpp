#include "account/rtt_events_listener.h"

#include <gtest/gtest.h>

#include "account/signin_fixture.h"
#include "account/wallet.h"
#include "data/date_time.h"
#include "progression/leagues/leagues_manager.h"
#include "social/inbox/inbox_message.h"

namespace signin_testing {
namespace {

// A signed-in user whose real-time channel is open, with every event of the listener
// recorded as "<event>:<detail>".
class RTTEventsListenerTest : public SignInTest {
 protected:
  RTTEventsListenerTest() {
    BuildManagers();
    Build([&] {
      leagues =
          engine::GameObject::Create("LeaguesManager")->AddComponent<Leagues::LeaguesManager>();
    });
    StartLoadingScene();
    Frames(12);
    listener = RTTEventsListener::Instance();
    auto user = [](const std::shared_ptr<User>& u) { return u ? u->ID : std::string("null"); };
    listener->onFriendRequestRecieved.AddListener(
        [this, user](std::shared_ptr<User> u, bool pending) {
          seen.push_back("friendRequest:" + user(u) + (pending ? ":pending" : ""));
        },
        "t");
    listener->onFrienshipResponseRecieved.AddListener(
        [this, user](std::shared_ptr<User> u, bool accepted) {
          seen.push_back("friendship:" + user(u) + (accepted ? ":accepted" : ":declined"));
        },
        "t");
    listener->LobbyInvitation.AddListener(
        [this](const LobbyInviteData& d) {
          seen.push_back("invite:" + d.lobbyID + ":" + std::to_string(d.seatIndex) + ":" +
                         d.senderName);
        },
        "t");
    listener->LobbyInvitationDeclined.AddListener(
        [this](const LobbyInviteData& d) { seen.push_back("declined:" + d.lobbyID); }, "t");
    listener->StickerReceived.AddListener(
        [this, user](const FromUserToUserData& d) {
          seen.push_back("sticker:" + d.ID + ":" + user(d.FromUser) + ">" + user(d.ToUser));
        },
        "t");
    listener->OnPhotoApproved.AddListener(
        [this](const std::string& t) { seen.push_back("photo:" + t); }, "t");
    listener->OnGiftReceived.AddListener(
        [this, user](std::shared_ptr<User> u) { seen.push_back("gift:" + user(u)); }, "t");
    listener->OnTorunmentStarted.AddListener(
        [this](const std::string& c) { seen.push_back("cupStarted:" + c); }, "t");
    listener->OnTorunmentRegisterationEnding.AddListener(
        [this](const std::string& c) { seen.push_back("cupEnding:" + c); }, "t");
    listener->AdminMsgReceived.AddListener(
        [this](std::shared_ptr<InboxMessage> m) {
          seen.push_back("admin:" + (m ? m->MessageID() : ""));
        },
        "t");
    leagues->OnLeaguePromotion.AddListener(
        [this](const Leagues::LeaguePromotopnData& p) {
          seen.push_back(
              "promotion:" + std::to_string(static_cast<int>(p.OldLeague)) + ">" +
              std::to_string(static_cast<int>(p.NewLeague)) + ":gems=" +
              std::to_string(static_cast<int>(
                  LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::gems))));
        },
        "t");
    fake->ClearCalls();
  }

  void Push(const std::string& evId, const std::string& type, const std::string& eventData) {
    ASSERT_TRUE(fake->PushEvent(R"({"evId":")" + evId + R"(","eventType":")" + type +
                                R"(","eventData":)" + eventData + "}"));
    Frames(2);
  }
  std::vector<std::string> Deleted() const {
    std::vector<std::string> ids;
    for (const auto& c : fake->CallsTo("event", "DELETE_INCOMING")) ids.push_back(c.Data()["evId"]);
    return ids;
  }

  static std::string ShortUser(const std::string& id) {
    return R"({"summaryFriendData":{"playerId":")" + id +
           R"(","avatarIndex":1,"frameIndex":-1},)"
           R"("playerId":")" +
           id + R"(","name":"N"})";
  }

  Leagues::LeaguesManager* leagues = nullptr;
  RTTEventsListener* listener = nullptr;
  std::vector<std::string> seen;
};

TEST_F(RTTEventsListenerTest, EachPushedEventRaisesItsRecordAndIsDeleted) {
  struct Case {
    const char* type;
    std::string data;
    const char* raised;  // null: nothing
  };
  const Case cases[] = {
      {"friendRequest", ShortUser("p-1"), "friendRequest:p-1:pending"},
      {"friendshipResponse", R"({"friendData":)" + ShortUser("p-2") + R"(,"accepted":1})",
       "friendship:p-2:accepted"},
      {"friendshipResponse", R"({"friendData":)" + ShortUser("p-2") + R"(,"accepted":0})",
       "friendship:p-2:declined"},
      {"lobbyInvitation", R"({"lobbyID":"L1","seatIndex":2,"senderID":"p-3","name":"Sara"})",
       "invite:L1:2:Sara"},
      {"lobbyInvitationDeclined", R"({"lobbyID":"L2","seatIndex":1,"senderID":"p","name":"S"})",
       "declined:L2"},
      {"stickerReceived",
       R"({"stickerId":"tEmojie_03","senderData":)" + ShortUser("p-4") + R"(,"receiverData":)" +
           ShortUser("p-5") + "}",
       "sticker:tEmojie_03:p-4>p-5"},
      {"photoApproved", R"({"photoType":"album"})", "photo:album"},
      {"adminMessage",
       R"({"msgId":"m-9","createdDate":1767220000000,"read":0,"expiresAfter":48,"title":"t",)"
       R"("content":"c"})",
       "admin:m-9"},
      {"giftReceieved", ShortUser("p-6"), "gift:p-6"},
      {"tournmentStarted", R"({"content":"weekly"})", "cupStarted:weekly"},
      {"tournmentRegisterationEnding", R"({"content":"monthly"})", "cupEnding:monthly"},
      // Rewards are granted before the promotion is announced.
      {"rankUp",
       R"({"oldLeague":1,"newLeague":2,"rewards":[{"type":"money","currency":"gems","amount":60}]})",
       "promotion:1>2:gems=400"},
      // What cannot be read is dropped, never half-raised.
      {"lobbyInvitation", R"({"lobbyID":"L3","senderID":"p","name":"S"})", nullptr},
      {"rankUp", R"({"oldLeague":1,"rewards":[]})", nullptr},
      {"adminMessage", R"({"msgId":"m-10"})", nullptr},
      {"somethingNew", R"({})", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.data);
    seen.clear();
    fake->ClearCalls();
    const std::string evId = "ev-" + std::to_string(++n);
    Push(evId, c.type, c.data);
    if (c.raised)
      EXPECT_EQ(seen, std::vector<std::string>{c.raised});
    else
      EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Deleted(), std::vector<std::string>{evId});
  }
}

TEST_F(RTTEventsListenerTest, PendingEventsAreClearedActingOnlyOnRecentInvitations) {
  const int64_t now = DateTime::UtcNow().MillisecondsSinceEpoch();
  auto event = [&](const std::string& id, const std::string& type, int64_t hoursAgo) {
    return R"({"evId":")" + id + R"(","eventType":")" + type + R"(","eventData":{"lobbyID":")" +
           id + R"(","seatIndex":1,"senderID":"s","name":"n"},)" + R"("createdAt":)" +
           std::to_string(now - hoursAgo * 3600 * 1000) + "}";
  };
  fake->Respond(
      "event", "GET_EVENTS",
      BrainCloudAnswer::Ok(R"({"incoming_events":[)" + event("fresh", "lobbyInvitation", 23) + "," +
                           event("old", "lobbyInvitation", 25) + "," +
                           event("friend", "friendRequest", 1) + "]}"));
  LocalUserLoader::OnUserUpdated.Invoke();
  Frames(3);
  EXPECT_EQ(seen, std::vector<std::string>{"invite:fresh:1:n"});
  const auto* deleted = fake->LastCall("event", "DELETE_INCOMING_EVENTS");
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->Data()["evIds"], Json::parse(R"(["fresh","old","friend"])"));

  // Nothing pending: nothing to delete.
  fake->ClearCalls();
  fake->Respond("event", "GET_EVENTS", BrainCloudAnswer::Ok(R"({"incoming_events":[]})"));
  LocalUserLoader::OnUserUpdated.Invoke();
  Frames(3);
  EXPECT_FALSE(fake->LastCall("event", "DELETE_INCOMING_EVENTS"));
}

}  // namespace
}  // namespace signin_testing
