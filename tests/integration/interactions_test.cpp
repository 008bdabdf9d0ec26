// Expressions and thrown emojis between two signed-in members of one private room through
// the local server run as its own program: the client under test plays on the program's own
// table; the other member is another device with its own back-end client and its own room
// socket, speaking the room protocol. Each sends; the checks read what the other was shown
// or was sent, and what the server recorded of the thrown emoji used up.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/rtt_service_handler.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/error.h"
#include "foundation/general_events_holder.h"
#include "integration/client_fixture.h"
#include "integration/second_user.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_based_lobby.h"
#include "match/room_info.h"
#include "match/rooms_menus.h"
#include "services/json.h"
#include "services/locator.h"
#include "services/websocket.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "table/chat_bubble.h"
#include "table/expressions_menu.h"
#include "table/t_emojies_game_menu.h"
#include "table/t_emojies_manager.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"

namespace integration {
namespace {

// Time of day for the engine's UTC clock. Time limits use the steady clock instead, which a change
// of the system time does not move.
int64_t WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The other member's room socket: it connects with the pass code of its ROOM_READY and
// keeps what the room sends it.
class PeerSocket {
 public:
  // Takes the whole ROOM_READY message. data, connectData and ports must be present, because
  // reading a missing key of a const JSON object with [] is undefined; the fields below them fall
  // back to an empty string.
  PeerSocket(services::IWebSocketFactory& factory, const Json& ready, std::string profileId)
      : _profileId(std::move(profileId)) {
    const Json& data = ready["data"];
    _lobbyId = data.value("lobbyId", "");
    const std::string address = data["connectData"].value("address", "");
    const std::string port = data["connectData"]["ports"].value("8667/tcp", "");
    _socket =
        factory.Create(address.find("://") != std::string::npos ? address + ":" + port
                                                                : "ws://" + address + ":" + port);
    services::WebSocketCallbacks callbacks;
    const std::string passcode = data.value("passcode", "");
    // The pass code can go out only once the socket is open, so CONNECT is sent from the callback.
    // The callbacks hold this, so the object must stay at its address; its mutex already rules out
    // copying and moving.
    callbacks.onOpen = [this, passcode] { Send("CONNECT", {{"passcode", passcode}}); };
    callbacks.onMessage = [this](const std::string& text) {
      std::lock_guard lock(_mutex);
      _received.push_back(text);
    };
    // The callbacks are in place before connecting, so neither the opening nor an early message is
    // missed.
    _socket->SetCallbacks(std::move(callbacks));
    _socket->Connect();
  }
  ~PeerSocket() { _socket->Close(); }

  // The profile and lobby ids from the constructor go with each message; the seat, where an
  // operation needs one, belongs in data.
  void Send(const std::string& op, const Json& data) {
    Json envelope = {{"service", "TurnBased"},
                     {"op", op},
                     {"profileId", _profileId},
                     {"lobbyId", _lobbyId},
                     {"data", data}};
    _socket->Send(envelope.dump());
  }
  // The messages of that event received so far.
  std::vector<Json> Events(const std::string& event) {
    // Nothing is taken out of the list: each call parses all of it again and returns copies.
    // Callers therefore look for a matching message or a total count, not for the newest one.
    std::lock_guard lock(_mutex);
    std::vector<Json> out;
    for (const auto& text : _received) {
      // With exceptions turned off, text that is not JSON becomes a discarded value, which
      // is_object then rejects.
      Json m = Json::parse(text, nullptr, false);
      if (m.is_object() && m.value("event", "") == event) out.push_back(std::move(m));
    }
    return out;
  }

 private:
  std::string _profileId, _lobbyId;
  std::shared_ptr<services::IWebSocket> _socket;
  std::mutex _mutex;
  std::vector<std::string> _received;
};

// Puts both members in one process: SetUp signs in the peer and then builds the client under test,
// and StartRoomWithPeer brings them to the same table. They share the fixture's sockets, and the
// waits go through Pump, which steps the client's frames while the server's answers come in.
class InteractionsEndToEndTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be checked here too.
    if (IsSkipped()) return;
    StopServer();
    StartServer({"--testing", "--fill-seconds", "1", "--room-time-scale", "0.25"});
    // A frame moves the engine by about 16.7 ms while Pump waits at most 5 ms after it, so engine
    // time can run ahead of the wall clock.
    engine().SetFixedStep(1.0 / 60);
    // The peer waits through this fixture's Run and Pump, so the client's frames go on while the
    // peer waits in Pump.
    _peer = std::make_unique<SecondUser>(
        NewClient(), [this](const RequestCall& c) { return Run(c); },
        [this](const std::function<bool()>& done, double s) { return Pump(done, s); });
    ASSERT_TRUE(_peer->SignIn("second-user@example.test", "Second"));
    StartClient();
  }

  // Runs even when SetUp stopped halfway, so each step must cope with parts that were never made.
  // The static user, store definitions, hooks and lobby factory outlive the fixture and are
  // cleared so that the next test in the process does not inherit them.
  void TearDown() override {
    if (HasFailure())
      for (const auto& entry : engine::Logger::Instance().Entries())
        std::cerr << "log: " << entry.message << "\n";
    // The peer's socket closes before the peer and the base fixture go.
    _peerSocket.reset();
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CloseSocket();
    MatchShell::Reset();
    Gameplay::LobbyLogic::RoomBasedLobbyFactory.Reset();
    LocalUserLoader::User.reset();
    VGoodsManager::VGoodsDefs.reset();
    _peer.reset();
    ClientTest::TearDown();
  }

  // Frames on the wall clock's time of day, waiting for the real peer in between.
  bool Pump(const std::function<bool()>& done, double seconds = 30) {
    // done is asked after each frame, so at least one frame normally runs even when the condition
    // already holds.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < limit) {
      engine().SetUtcNowMs(WallClockMs());
      Frames(1);
      if (done()) return true;
      // Waits on one kind of traffic at a time; the 5 ms bound keeps the other kind, and the next
      // frame, from being held up for long.
      if (_http->ActiveCount() > 0)
        _http->WaitForActivity(5);
      else
        _sockets->Wait(5);
    }
    return done();
  }

  // Goes from the bottom up: services and sign-in, then hooks and scenes, then the managers, and
  // last the store, the user's data and the real-time connection. Each wait ends a step that later
  // ones or the test build on.
  void StartClient() {
    services::Locator::Set<services::IWebSocketFactory>(_sockets);
    _bc = NewClient();
    services::Locator::Set<BrainCloud::Client>(_bc);
    const Outcome signIn =
        Run([&](auto ok, auto fail) { _bc->auth().AuthenticateAnonymous(true, ok, fail); });
    ASSERT_TRUE(signIn.success) << signIn.response;
    LocalUserLoader::User = std::make_shared<User>(Json::parse(signIn.response)["data"]);

    // Errors and forced messages are collected in _errors, which the test expects to be empty at
    // its end. The other hooks are stubs, since the menus they would drive are not built here.
    MatchShell::Hooks hooks;
    hooks.showError = [this](const Error& e) { _errors.push_back(e.Content); };
    hooks.showMessage = [](const std::string&) {};
    hooks.showForcedMessage = [this](const std::string& c, const std::string&,
                                     std::function<void()>,
                                     bool) { _errors.push_back("forced: " + c); };
    hooks.showLoading = [](engine::Event<>&, const std::string&) {};
    hooks.updateVsScreen = [](VsTransitions, std::shared_ptr<RoomInfo>, const std::string&) {};
    hooks.setEnablePlayButtons = [](bool) {};
    hooks.resetLeaguesMatchmaking = [] {};
    hooks.endHomeOnboarding = [](bool) {};
    MatchShell::Install(std::move(hooks));
    app::templates::RegisterTEmojiTemplates();
    // These scenes get empty builders: they can be loaded by name, but what the test needs in them
    // is made by hand below.
    for (auto [name, index] : {std::pair{"LoadingScene", 1},
                               {"ConnectionScene", 2},
                               {"MenuScene", 3},
                               {"MaintenanceScene", 11}})
      engine::SceneManager::RegisterScene(name, index, [] {});
    // The program's own table.
    engine::SceneManager::RegisterScene("GameScene", 4, app::scenes::BuildGameScene);
    engine::SceneManager::LoadScene("MenuScene");
    app::scenes::InstallRoomBasedLobbies();
    // The connection check is pointed at the local server, so the test does not depend on an
    // outside network.
    const std::string reachability = _server->url() + "/reachability";
    Build([&] {
      auto* managers = engine::GameObject::Create("Managers");
      managers->AddComponent<GeneralEventsHolder>();
      managers->AddComponent<ConnectionManager>()->ReachabilityUrl = reachability;
      managers->AddComponent<BrainCloud::RTTServiceHandler>();
      managers->AddComponent<ChallengeManager>();
      managers->AddComponent<Gameplay::LobbyLogic>();
      managers->AddComponent<RoomsManager>();
      managers->AddComponent<VGoodsManager>();
      managers->AddComponent<LocalUserLoader>();
    });
    Frames(1);
    VGoodsManager::Instance()->LoadAllStore();
    ASSERT_TRUE(Pump([] { return VGoodsManager::Instance()->IsStoreFetched; }));
    // The user's data (wallet and inventory), as signing in loads it.
    std::optional<std::string> loaded;
    // One optional holds all outcomes: no value while waiting, an empty string on success,
    // otherwise the error's text, or "?" when the failure brings none.
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { loaded = ""; }, false,
        [&](const CustomDelegates::ErrorResult& e) { loaded = e ? e->Content : "?"; });
    ASSERT_TRUE(Pump([&] { return loaded.has_value(); }));
    ASSERT_EQ(*loaded, "");
    BrainCloud::RTTServiceHandler::Instance()->EnableOrConnectRTT();
    ASSERT_TRUE(Pump([] { return BrainCloud::RTTServiceHandler::IsConnected(); }));
  }

  // The client opens a private room, the other member joins it on seat 2, the owner starts
  // it; both connect their room sockets and the table shows the other member on NORTH.
  void StartRoomWithPeer() {
    RoomsManager::Instance()->RequestCreateNewRoom();
    ASSERT_TRUE(Pump([] {
      auto lobby = RoomBasedLobby::Current();
      return lobby && lobby->RoomInfo() && !lobby->RoomInfo()->ID.empty();
    }));
    // The wait above ends only when the room has an id, which the peer needs in order to join.
    const std::string id = RoomBasedLobby::Current()->RoomInfo()->ID;
    // The room is open to others once it is listed.
    ASSERT_TRUE(Pump(
        [&] {
          // Each round asks for the list again as the peer, then looks for the id in the reply's
          // plain text.
          const Outcome listing = _peer->ListRooms();
          return listing.success && listing.response.find(id) != std::string::npos;
        },
        10));
    // Built by the program's own function, so the peer's entry has the shape the client expects.
    // There is no User object for the peer, hence the null and the id and name filled in by hand.
    Json extra = RoomInfo::CreatePlayerObjectDict(nullptr, 2, true);
    extra["playerId"] = _peer->profileId();
    extra["playerName"] = "Second";
    const Outcome joined = _peer->Run([&](auto ok, auto fail) {
      _peer->client().lobbies().JoinLobby(id, true, BrainCloud::JsonText(extra), "team_1", {}, ok,
                                          fail);
    });
    ASSERT_TRUE(joined.success) << joined.response;
    // The server's yes to the join is not enough: the client must have the new member in its own
    // room data before it asks for the start. Empty entries are passed over.
    ASSERT_TRUE(Pump([&] {
      auto room = RoomBasedLobby::Current()->RoomInfo();
      for (const auto& p : room->PlayersData)
        if (p && p->User && p->User->ID == _peer->profileId()) return true;
      return false;
    }));
    // Counted before the start is requested, so a ROOM_READY that arrives before the wait begins
    // is still found.
    const size_t before = _peer->pushes().size();
    std::optional<CustomDelegates::ErrorResult> started;
    // Two layers: the outer optional tells whether the callback came, the inner result whether it
    // brought an error.
    RoomBasedLobby::Current()->Req_StartGame(
        [&](const CustomDelegates::ErrorResult& e) { started = e; });
    ASSERT_TRUE(Pump([&] { return started.has_value(); }));
    ASSERT_FALSE(*started);
    const int ready = _peer->WaitForPush("ROOM_READY", before);
    ASSERT_GE(ready, 0);
    _peerSocket = std::make_unique<PeerSocket>(
        *_sockets, Json::parse(_peer->pushes()[size_t(ready)].text), _peer->profileId());
    // The table counts as ready when the scene has its HUD, NORTH holds table index 2, the emoji
    // manager exists and the peer has had a game update. Seat 2 lies opposite the client's seat 0,
    // so it appears as NORTH.
    ASSERT_TRUE(Pump(
        [&] {
          auto* hud = UIGamePlayManager::Instance();
          UI_Player* north = hud ? hud->ScenePlayerAt(PlayerPos::NORTH) : nullptr;
          return north && north->GetTableIndex() == 2 && TEmojiesManager::Instance() &&
                 !_peerSocket->Events("GameGeneralUpdate").empty();
        },
        40));
  }

  // Reads the HUD without a null check, so it may be called only after StartRoomWithPeer has
  // succeeded.
  static UI_Player* Seat(PlayerPos pos) {
    return UIGamePlayManager::Instance()->ScenePlayerAt(pos);
  }
  // The assertion returns from Press alone: a null object is not tapped and the test is marked
  // failed, but the caller runs on.
  static void Press(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    ui::Tap(object);
  }

  std::shared_ptr<BrainCloud::Client> _bc;
  std::unique_ptr<SecondUser> _peer;
  // Empty until StartRoomWithPeer has the ROOM_READY that tells where to connect.
  std::unique_ptr<PeerSocket> _peerSocket;
  std::vector<std::string> _errors;
};

// One long run, because the parts build on each other: later checks search message lists and
// compare quantities that earlier steps have already changed.
TEST_F(InteractionsEndToEndTest, ExpressionsAndThrowsOfOneMemberShowOnTheOthersTable) {
  ASSERT_NO_FATAL_FAILURE(StartRoomWithPeer());
  ChatBubble* north = Seat(PlayerPos::NORTH)->cmpBubble.get();

  // The other member's phrase shows on its seat, in its avatar's words.
  _peerSocket->Send("SUBMIT_INTERACTION",
                    {{"type", "fEmojie"}, {"expressionID", "fChat_03"}, {"senderIndex", 2}});
  ASSERT_TRUE(Pump([&] { return north->IsShowing(); }, 10));
  // fChat_03 was sent and fChat_00_03 is shown, so the name is not displayed as it came.
  EXPECT_EQ(north->lbl->text, "fChat_00_03");
  // A name the room lets through but no phone knows is logged and dropped.
  ASSERT_TRUE(Pump([&] { return !north->IsShowing(); }, 10));
  // The first bubble has to be gone by now, or a bubble still showing could not be told from one
  // drawn for this name.
  _peerSocket->Send("SUBMIT_INTERACTION",
                    {{"type", "fEmojie"}, {"expressionID", "GP_SECRET"}, {"senderIndex", 2}});
  // The room sends the peer its own expressions too. The second one proves that this name got
  // through the room, so dropping it was the client's doing.
  ASSERT_TRUE(Pump([&] { return _peerSocket->Events("receivedExpression").size() == 2; }, 10));
  // A condition that is never true makes Pump a plain half-second delay, giving the client time to
  // show a bubble if it were going to.
  Pump([] { return false; }, 0.5);
  EXPECT_FALSE(north->IsShowing());
  EXPECT_TRUE(LogContains("An unknown expression from seat 2 dropped"));
  // The log entry names the seat but not the text received.
  EXPECT_FALSE(LogContains("GP_SECRET"));

  // Its throw at the local seat plays on the client's table.
  _peerSocket->Send(
      "SUBMIT_INTERACTION",
      {{"type", "tEmojie"}, {"emojiIndex", 1}, {"senderIndex", 2}, {"targetIndex", 0}});
  // The flag drops while a throw is under way, which makes it the sign that the throw began.
  ASSERT_TRUE(Pump([] { return !TEmojiesManager::Instance()->isEmojisReady; }, 10));
  // Emoji index 1 in a message is TEmoji_Tomato on the table and tEmojie_01 in the inventory.
  EXPECT_NE(TEmojiesManager::Instance()->EmojiInstances["TEmoji_Tomato"].get(), nullptr);

  // The client's phrase from its expressions menu reaches the other member from seat 0.
  auto* menu = engine::FindObjectOfType<ExpressionsMenu>(true);
  ASSERT_NE(menu, nullptr);
  Press(engine::GameObject::Find("b_expressions"));
  ASSERT_TRUE(Pump([&] { return menu->IsOpen; }, 5));
  // Children count from 0, so child 5 is the button for fChat_05.
  Press(&menu->g_fChatButtons->transform().GetChild(5)->gameObject());
  ASSERT_TRUE(Pump(
      [&] {
        // Looks for the client's own message, since the two expressions the peer sent are in this
        // list as well.
        for (const Json& m : _peerSocket->Events("receivedExpression"))
          if (m.value("expressionID", "") == "fChat_05" && m.value("senderIndex", -1) == 0)
            return true;
        return false;
      },
      10));

  // The client throws its owned emoji at the other member's seat: the other member is sent
  // the throw, and the unit is used up on the server.
  const auto& inventory = LocalUserLoader::User->Inventory;
  ASSERT_TRUE(inventory);
  const int32_t owned = inventory->GetOwnedQuantity("tEmojie_01");
  // At least one unit is needed here, or the later check for owned - 1 could not hold.
  ASSERT_GT(owned, 0);
  Press(&Seat(PlayerPos::NORTH)->b_tEmojiSend->gameObject());
  auto* throwMenu = engine::FindObjectOfType<TEmojiesGameMenu>(true);
  ASSERT_TRUE(Pump([&] { return throwMenu->IsOpen; }, 5));
  UI_TEmojieGameItem* tomato = nullptr;
  // Found by id, so the order of the items in the menu does not matter.
  for (const auto& item : throwMenu->Items())
    if (item && item->Entity && item->Entity->ID == "tEmojie_01") tomato = item.get();
  ASSERT_NE(tomato, nullptr);
  // The count takes in emojis the user does not own: tEmojie_05, with a quantity of 0, is found in
  // the same list below.
  EXPECT_EQ(throwMenu->Items().size(), 33u);
  Press(&tomato->b_sendEmojie->gameObject());
  ASSERT_TRUE(Pump(
      [&] {
        for (const Json& m : _peerSocket->Events("receivedTEmoji"))
          if (m.value("senderIndex", -1) == 0 && m.value("targetIndex", -1) == 2 &&
              m.value("emojiIndex", -1) == 1)
            return true;
        return false;
      },
      10));
  // The peer can be sent the throw before the client has finished its own side, so the quantity is
  // read only once the menu is closed and the item idle.
  ASSERT_TRUE(Pump([&] { return !throwMenu->IsOpen && !tomato->IsBusy(); }, 10));
  EXPECT_EQ(inventory->GetOwnedQuantity("tEmojie_01"), owned - 1);
  // One the client does not own is bought first, then thrown at once.
  const double coins = LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  // Starting from zero gives the item its buy button and makes the final quantity easy to read:
  // one bought, one thrown, none left.
  ASSERT_EQ(inventory->GetOwnedQuantity("tEmojie_05"), 0);
  Press(&Seat(PlayerPos::NORTH)->b_tEmojiSend->gameObject());
  ASSERT_TRUE(Pump([&] { return throwMenu->IsOpen; }, 5));
  UI_TEmojieGameItem* pie = nullptr;
  for (const auto& item : throwMenu->Items())
    if (item && item->Entity && item->Entity->ID == "tEmojie_05") pie = item.get();
  ASSERT_NE(pie, nullptr);
  ASSERT_TRUE(pie->b_buy->gameObject().activeInHierarchy());
  Press(&pie->b_buy->gameObject());
  // Waiting for the busy state puts the second press inside the running purchase; pressed earlier,
  // it would not test that case.
  ASSERT_TRUE(Pump([&] { return pie->IsBusy(); }, 5));
  // A second press while the purchase is under way buys nothing more.
  pie->b_buy->onClick->Execute();
  // Index 5 has not been thrown before in this test, so one match is enough to show that the
  // purchase led to a throw.
  ASSERT_TRUE(Pump(
      [&] {
        for (const Json& m : _peerSocket->Events("receivedTEmoji"))
          if (m.value("emojiIndex", -1) == 5 && m.value("senderIndex", -1) == 0) return true;
        return false;
      },
      10))
      << "errors " << ::testing::PrintToString(_errors) << ", the peer was sent "
      << _peerSocket->Events("receivedTEmoji").size() << " throws";
  ASSERT_TRUE(Pump([&] { return !throwMenu->IsOpen && !pie->IsBusy(); }, 10));

  // The server's record, read again.
  std::optional<std::string> reloaded;
  // So far the quantities came from the client's own copy; loading the user again shows whether
  // the server counted the same.
  LocalUserLoader::Instance()->ReloadUserData(
      [&] { reloaded = ""; }, false,
      [&](const CustomDelegates::ErrorResult& e) { reloaded = e ? e->Content : "?"; });
  ASSERT_TRUE(Pump([&] { return reloaded.has_value(); }));
  ASSERT_EQ(*reloaded, "");
  // Goes through LocalUserLoader::User again rather than the inventory reference taken before the
  // reload.
  const int32_t recorded = LocalUserLoader::User->Inventory->GetOwnedQuantity("tEmojie_01");
  EXPECT_EQ(recorded, owned - 1);
  EXPECT_EQ(LocalUserLoader::User->Inventory->GetOwnedQuantity("tEmojie_05"), 0);
  // One purchase costs 100 coins and the owned emoji cost none: 1000 coins would become 900, while
  // a second purchase would leave 800.
  EXPECT_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), coins - 100);
  // Covers the whole run, because the hooks have been collecting since StartClient.
  EXPECT_TRUE(_errors.empty()) << ::testing::PrintToString(_errors);
}

}  // namespace
}  // namespace integration
