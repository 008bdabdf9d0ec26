/*
 * Runs the older back end's requests against the local test server, first through one client and
 * then with two signed-in users sharing a private room. The helpers turn asynchronous requests
 * into blocking calls: they start one, pump until its callback has stored an answer, and hand that
 * back, often as "ok" or an error code. Script messages arrive apart from those answers, gather in
 * each member's list and are looked up there by code. The client registered in the Locator decides
 * who a room request comes from. The room test is one long sequence in which later steps rely on
 * the seats, name and password left by earlier ones.
 */
#include <nlohmann/json.hpp>

#include "account/general_gs_requests.h"
#include "account/user.h"
#include "integration/client_fixture.h"
#include "match/challenge_gs_requests.h"
#include "match/player.h"
#include "match/room_info.h"
#include "services/gs/client.h"
#include "services/gs/client_settings.h"
#include "services/gs/http_transport.h"
#include "services/locator.h"

namespace integration {
namespace {

using Json = nlohmann::ordered_json;

class OlderBackendTest : public ClientTest {
 protected:
  // Each call builds a separate client with its own transport over the fixture's shared HTTP and
  // socket objects, so two users can be signed in side by side. The settings come from the source
  // tree, but the address is the test server's.
  std::unique_ptr<GS::Client> NewGsClient() {
    GS::ClientSettings settings = GS::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
    auto client = std::make_unique<GS::Client>(
        engine(), std::make_shared<GS::HttpTransport>(_http, _sockets), settings);
    client->Initialize(_server->url(), settings.secretKey);
    return client;
  }

  GS::Response Wait(const std::function<void(GS::ResponseCallback)>& call) {
    // The answer lives on the heap and the callback shares it, so a reply that comes after the
    // wait has given up still writes to valid memory.
    auto answer = std::make_shared<std::optional<GS::Response>>();
    call([answer](const GS::Response& r) { *answer = r; });
    // A timeout is recorded without leaving the function, because a fatal ASSERT cannot be used
    // where a value is returned. The caller then gets a default response.
    EXPECT_TRUE(PumpUntil([&] { return answer->has_value(); })) << "no answer";
    return answer->value_or(GS::Response());
  }
};

TEST_F(OlderBackendTest, SignedEventsAndScriptMessages) {
  auto client = NewGsClient();
  const GS::Response auth =
      Wait([&](auto done) { client->DeviceAuthenticate("device-gs-1", "ANDROID", done); });
  ASSERT_FALSE(auth.HasErrors()) << auth.JSON();
  EXPECT_TRUE(client->IsAuthenticated());
  EXPECT_FALSE(client->UserId().empty());
  // The sign-in answer does not show that the message socket is up, and the script message below
  // needs it.
  ASSERT_TRUE(PumpUntil([&] { return client->MessagesConnected(); })) << "no message socket";

  const GS::Response done = Wait([&](auto cb) {
    client->Send(GS::EventRequest("action_TutorialComplete").Set("tutorialIndex", 2), cb);
  });
  ASSERT_FALSE(done.HasErrors()) << done.JSON();
  // The reward follows from the index sent: tutorialIndex 2 gives "tutorial_2".
  EXPECT_EQ(Json::parse(done.ScriptDataJson())["rewardID"], "tutorial_2");

  // An event the server does not know must still be answered, with errors, or Wait would run into
  // its time limit.
  const GS::Response unknown =
      Wait([&](auto cb) { client->Send(GS::EventRequest("action_NoSuchThing"), cb); });
  EXPECT_TRUE(unknown.HasErrors());

  std::vector<GS::Message> messages;
  // Registered before the request that triggers the message, so a message that overtakes the
  // answer is still caught.
  client->AddScriptMessageListener("YouWereKicked",
                                   [&](const GS::Message& m) { messages.push_back(m); });
  const GS::Response sent = Wait([&](auto cb) {
    client->Send(GS::EventRequest("testing_SendScriptMessage")
                     .Set("extCode", "YouWereKicked")
                     .Set("text", "bye"),
                 cb);
  });
  ASSERT_FALSE(sent.HasErrors()) << sent.JSON();
  ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); })) << "no script message";
  EXPECT_EQ(Json::parse(messages[0].dataJson)["text"], "bye");
}

// Two users on the older back end: one owns a private room, the other is invited into it.
// Each request goes as the client's request layer sends it, and the server checks the
// caller's own seat and ownership, never what the request claims.
class OlderPrivateRoomTest : public OlderBackendTest {
 protected:
  // One signed-in user. SignIn's listener keeps a reference to the struct, so a Member must stay
  // where it is afterwards. Its messages are not cleared between steps.
  struct Member {
    std::shared_ptr<GS::Client> client;
    std::vector<GS::Message> messages;
    std::string id;
  };
  // The ASSERTs only return from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  void SignIn(Member& m, const std::string& device) {
    m.client = NewGsClient();
    // No code is named here, so messages of different codes share one list and Received does the
    // filtering.
    m.client->AddScriptMessageListener([&m](const GS::Message& msg) { m.messages.push_back(msg); });
    const GS::Response auth =
        Wait([&](auto done) { m.client->DeviceAuthenticate(device, "ANDROID", done); });
    ASSERT_FALSE(auth.HasErrors()) << auth.JSON();
    ASSERT_TRUE(PumpUntil([&] { return m.client->MessagesConnected(); }));
    m.id = m.client->UserId();
  }
  // Runs `call` as `m` (the request layer finds the client through the Locator).
  template <class F>
  void As(Member& m, F&& call) {
    // The client stays registered after the call returns, until the next As replaces it.
    services::Locator::Set<GS::Client>(m.client);
    call();
  }
  static std::string Key(const CustomDelegates::ErrorResult& e) { return e ? e->Content : "ok"; }
  // For requests whose callback brings an error, a room and a status. `room`, when given, receives
  // whatever room came with the answer, also on an error. A timeout yields "no answer", which
  // matches neither "ok" nor an error code, so the caller's comparison fails too.
  std::string RoomAs(Member& m,
                     const std::function<void(CustomDelegates::ChallengeRoomErrorDelegate)>& call,
                     std::shared_ptr<RoomInfo>* room = nullptr) {
    std::optional<std::string> key;
    As(m, [&] {
      call(
          [&](const CustomDelegates::ErrorResult& e, std::shared_ptr<RoomInfo> r, ChallengeStatus) {
            key = Key(e);
            if (room) *room = r;
          });
    });
    EXPECT_TRUE(PumpUntil([&] { return key.has_value(); }));
    return key.value_or("no answer");
  }
  // The same for requests whose callback brings only an error result.
  std::string PlainAs(Member& m,
                      const std::function<void(CustomDelegates::DefaultErrorDelegate)>& call) {
    std::optional<std::string> key;
    As(m, [&] { call([&](const CustomDelegates::ErrorResult& e) { key = Key(e); }); });
    EXPECT_TRUE(PumpUntil([&] { return key.has_value(); }));
    return key.value_or("no answer");
  }
  // Sends a whole RoomInfo, so callers edit a copy of the room and pass that.
  std::string PropsAs(Member& m, const RoomInfo& changed,
                      std::shared_ptr<RoomInfo>* room = nullptr) {
    std::optional<std::string> key;
    As(m, [&] {
      ChallengeGSRequests::GSReq_ChangeRoomProps(
          changed, [&](const CustomDelegates::ErrorResult& e, std::shared_ptr<RoomInfo> r) {
            key = Key(e);
            if (room) *room = r;
          });
    });
    EXPECT_TRUE(PumpUntil([&] { return key.has_value(); }));
    return key.value_or("no answer");
  }
  std::vector<std::shared_ptr<RoomInfo>> ListAs(Member& m) {
    // The optional tells an empty listing, which is a valid answer, from no answer yet.
    std::optional<std::vector<std::shared_ptr<RoomInfo>>> rooms;
    As(m, [&] {
      ChallengeGSRequests::GSReq_GetRoomsList(10, 0, [&](const auto& e, const auto& list) {
        EXPECT_FALSE(e.has_value());
        rooms = list;
      });
    });
    EXPECT_TRUE(PumpUntil([&] { return rooms.has_value(); }));
    return rooms.value_or(std::vector<std::shared_ptr<RoomInfo>>{});
  }
  // Returns the first message with this code, which may have arrived before the call, or nullptr
  // if none comes in time. The pointer leads into the member's vector and can dangle once another
  // message is added, so parse the message before pumping again.
  const GS::Message* Received(Member& m, const std::string& code) {
    PumpUntil(
        [&] {
          for (const auto& msg : m.messages)
            if (msg.extCode == code) return true;
          return false;
        },
        10);
    for (const auto& msg : m.messages)
      if (msg.extCode == code) return &msg;
    return nullptr;
  }
  // Seats without a player or user are skipped; -1 means the user has no seat.
  static int SeatOf(const RoomInfo& room, const std::string& id) {
    for (const auto& p : room.PlayersData)
      if (p && p->User && p->User->ID == id) return p->SeatIndex;
    return -1;
  }
};

TEST_F(OlderPrivateRoomTest, RoomRequestsAreCheckedAgainstTheCallersSeatAndOwnership) {
  Member owner, guest;
  ASSERT_NO_FATAL_FAILURE(SignIn(owner, "device-owner"));
  ASSERT_NO_FATAL_FAILURE(SignIn(guest, "device-guest"));
  ASSERT_NE(owner.id, guest.id);

  // The owner opens a room with a password; others see it listed with the password hidden.
  std::shared_ptr<RoomInfo> created;
  {
    // Written out because the create callback carries no status, so it does not fit RoomAs.
    std::optional<std::string> key;
    As(owner, [&] {
      ChallengeGSRequests::GSReq_CreateNewRoom(
          RoomInfo("", GameType::roomBased, "Majlis", "sesame", 10, 2, 0),
          [&](const auto& e, std::shared_ptr<RoomInfo> r) {
            key = Key(e);
            created = r;
          });
    });
    ASSERT_TRUE(PumpUntil([&] { return key.has_value(); }));
    ASSERT_EQ(*key, "ok");
  }
  ASSERT_NE(created, nullptr);
  const std::string roomId = created->ID;
  EXPECT_EQ(created->OwnerID, owner.id);
  EXPECT_EQ(SeatOf(*created, owner.id), 0);
  auto listed = ListAs(guest);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->ID, roomId);
  EXPECT_EQ(listed[0]->Name, "Majlis");
  EXPECT_EQ(listed[0]->Password, "*");

  // A stranger may not change, start or empty the room, nor take a seat uninvited.
  RoomInfo renamed = *created;
  // Only the name differs from the real room, so the refusal depends on who asks.
  renamed.Name = "Mine now";
  EXPECT_EQ(PropsAs(guest, renamed), "ERR_403");
  EXPECT_EQ(
      PlainAs(guest,
              [&](auto d) { ChallengeGSRequests::GSReq_StartGameAction(*created, roomId, d); }),
      "ERR_403");
  EXPECT_EQ(
      PlainAs(guest,
              [&](auto d) { ChallengeGSRequests::GSReq_ForceRemovePlayer(owner.id, roomId, d); }),
      "ERR_403");
  // No invitation has been sent yet, and naming the real owner as its sender does not help.
  EXPECT_EQ(RoomAs(guest,
                   [&](auto d) {
                     ChallengeGSRequests::GSReq_GameInvitationReply(roomId, 2, true, owner.id, d);
                   }),
            "ERR_403");
  // The arguments are the new seat, then the old one: the guest claims to move from the owner's
  // seat 0 to seat 1.
  EXPECT_EQ(RoomAs(guest, [&](auto d) { ChallengeGSRequests::GSReq_ChangeSeat(roomId, 1, 0, d); }),
            "ERR_403");

  // Joining needs the room's password, which the server checks.
  EXPECT_EQ(
      RoomAs(guest,
             [&](auto d) { ChallengeGSRequests::GSReq_JoinRoomRequest(roomId, 3, "guess", d); }),
      "ERR_403");

  // Invited to seat 2, the guest can take that seat only.
  EXPECT_EQ(PlainAs(owner,
                    [&](auto d) { GeneralGSRequests::GSReq_InviteToPlay(guest.id, roomId, 2, d); }),
            "ok");
  const GS::Message* invitation = Received(guest, "GameInvitation");
  ASSERT_NE(invitation, nullptr);
  const Json invited = Json::parse(invitation->dataJson);
  EXPECT_EQ(invited["challengeID"], roomId);
  EXPECT_EQ(invited["seatIndex"], 2);
  EXPECT_EQ(invited["senderID"], owner.id);
  // Seat 3 is refused although an invitation to seat 2 exists. The refusal does not use the
  // invitation up, as the next reply shows.
  EXPECT_EQ(RoomAs(guest,
                   [&](auto d) {
                     ChallengeGSRequests::GSReq_GameInvitationReply(roomId, 3, true, owner.id, d);
                   }),
            "ERR_403");
  std::shared_ptr<RoomInfo> joined;
  ASSERT_EQ(RoomAs(
                guest,
                [&](auto d) {
                  ChallengeGSRequests::GSReq_GameInvitationReply(roomId, 2, true, owner.id, d);
                },
                &joined),
            "ok");
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(SeatOf(*joined, guest.id), 2);
  // The owner hears of the acceptance under the same code as the invitation, told apart by its
  // acceptedNumber.
  const GS::Message* answer = Received(owner, "GameInvitation");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(Json::parse(answer->dataJson)["acceptedNumber"], 1);

  // A seat change names the caller's own seat and a free one.
  EXPECT_EQ(RoomAs(guest, [&](auto d) { ChallengeGSRequests::GSReq_ChangeSeat(roomId, 1, 0, d); }),
            "ERR_403");
  // Here the guest names its own seat 2 correctly, but seat 0 is taken, hence 409 instead of 403.
  EXPECT_EQ(RoomAs(guest, [&](auto d) { ChallengeGSRequests::GSReq_ChangeSeat(roomId, 0, 2, d); }),
            "ERR_409");
  std::shared_ptr<RoomInfo> moved;
  ASSERT_EQ(
      RoomAs(
          guest, [&](auto d) { ChallengeGSRequests::GSReq_ChangeSeat(roomId, 1, 2, d); }, &moved),
      "ok");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(SeatOf(*moved, guest.id), 1);
  EXPECT_NE(Received(owner, "RoomInfoUpdated"), nullptr);

  // A member still may not change the room; the owner may.
  EXPECT_EQ(PropsAs(guest, renamed), "ERR_403");
  std::shared_ptr<RoomInfo> changed;
  renamed.Name = "Majlis 2";
  // An empty password removes the protection: the listing then shows "" where it showed "*", and
  // the later join passes "".
  renamed.Password = "";
  ASSERT_EQ(PropsAs(owner, renamed, &changed), "ok");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->Name, "Majlis 2");
  EXPECT_EQ(ListAs(guest)[0]->Password, "");

  // The owner removes the guest, who is told; the guest comes back by joining the room (now
  // without a password); the owner starts the game, computer players on the free seats.
  EXPECT_EQ(
      PlainAs(owner,
              [&](auto d) { ChallengeGSRequests::GSReq_ForceRemovePlayer(guest.id, roomId, d); }),
      "ok");
  EXPECT_NE(Received(guest, "YouWereKicked"), nullptr);
  std::shared_ptr<RoomInfo> rejoined;
  ASSERT_EQ(
      RoomAs(
          guest, [&](auto d) { ChallengeGSRequests::GSReq_JoinRoomRequest(roomId, 3, "", d); },
          &rejoined),
      "ok");
  ASSERT_NE(rejoined, nullptr);
  // Unlike the invitation reply, a plain join may pick any free seat: the guest asks for 3 and
  // gets it.
  EXPECT_EQ(SeatOf(*rejoined, guest.id), 3);
  // Holding a seat is not enough to start the game.
  EXPECT_EQ(
      PlainAs(guest,
              [&](auto d) { ChallengeGSRequests::GSReq_StartGameAction(*changed, roomId, d); }),
      "ERR_403");
  EXPECT_EQ(
      PlainAs(owner,
              [&](auto d) { ChallengeGSRequests::GSReq_StartGameAction(*changed, roomId, d); }),
      "ok");
  const GS::Message* inited = Received(owner, "GameInited");
  ASSERT_NE(inited, nullptr);
  EXPECT_EQ(Json::parse(inited->dataJson)["challengeID"], roomId);
  const GS::Message* guestInited = Received(guest, "GameInited");
  ASSERT_NE(guestInited, nullptr);
  const Json seats = Json::parse(guestInited->dataJson)["roomInfo"]["playersData"];
  // Four entries for two people, indexed by seat: the owner at 0, the guest at 3.
  ASSERT_EQ(seats.size(), 4u);
  EXPECT_EQ(seats[0]["playerId"], owner.id);
  EXPECT_EQ(seats[3]["playerId"], guest.id);
  // A started room leaves the listing.
  EXPECT_TRUE(ListAs(guest).empty());
  // The last ListAs left the guest's client registered, so it is removed before the members go out
  // of scope.
  services::Locator::Clear();
}

}  // namespace
}  // namespace integration
