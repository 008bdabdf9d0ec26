/*
 * Builds the environment that the table tests run in. SetUp registers sounds, device fakes and a
 * request recorder, then loads the game scene; SeatPlayers fills `players` and `map`, which
 * DealAll and the hand lookups of a test then rely on. A test therefore seats its players before
 * it deals. Taps go in through screen coordinates, and what the table sends comes back out through
 * the recorder's vectors.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "app/scenes/scenes.h"
#include "engine/scene_manager.h"
#include "foundation/game_helper.h"
#include "match/player.h"
#include "services/audio/audio_library.h"
#include "services/audio/audio_system.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"
#include "table/card.h"
#include "table/card_play_controller.h"
#include "table/hand.h"
#include "table/player_card_controller.h"
#include "table/scene_general_manager.h"
#include "table/table_requests.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"
#include "ui/input.h"

namespace table_testing {

// What the table sent to the match flow.
class RecordingTableRequests : public TableRequests {
 public:
  // The defaulted equality lets a test compare the whole `bids` vector with an expected list in
  // one assertion.
  struct Bid {
    BiddingType type;
    CardColor colour;
    bool operator==(const Bid&) const = default;
  };
  std::vector<Bid> bids;
  std::vector<int32_t> plays;
  std::vector<bool> resyncs;

  // The completion runs inside the call, so whatever the caller chained to it has already happened
  // when Req_Bid returns. An empty `del` is skipped, since invoking an empty std::function throws.
  void Req_Bid(BiddingType bidType, CardColor hukumColor, Done del) override {
    bids.push_back({bidType, hukumColor});
    if (del) del();
  }
  // Only the hand index is kept; the list passed as second argument is dropped, so tests can't
  // assert on it here.
  void Req_PlayCard(int32_t cardHandIndex, const std::vector<int32_t>&, Done del) override {
    plays.push_back(cardHandIndex);
    if (del) del();
  }
  void Resync(bool loadMainMenu) override { resyncs.push_back(loadMainMenu); }
};

// The game scene loaded on the manual clock, with four players seated (the local one at
// seat `localSeat`), a sound system that knows the table's clips and a recording sender.
class TableSceneTest : public testing_support::EngineTest {
 protected:
  // The recorder is registered before the scene loads, so code that looks up TableRequests during
  // loading already gets it.
  void SetUp() override {
    services::AudioLibrary library;
    for (const char* clip : {"YourTurn", "turnTimerWarning", "TrickWin", "fEmojie_07_03"})
      library.Add(clip, 0.5f);
    library.Add("cardPlay1", 0.2f, "CardsPlay");
    library.Add("cardShove1", 0.2f, "CardsShove");
    library.Add("cardDeal1", 0.1f, "CardsDistribution");
    _devices = testing_support::InstallFakeDeviceServices(library);
    requests = std::make_shared<RecordingTableRequests>();
    services::Locator::Set<TableRequests>(requests);
    // This limit and LastMat are static and outlive a test, so they are reset here to keep one
    // test's table from leaking into the next.
    PlayerCardController::cardViewLimit = 0;
    Card::LastMat.reset();
    LocalUserLoader::User = std::make_shared<User>("local-id", "Local", AITypes::none, 3);
    engine::SceneManager::RegisterScene("GameScene", 4, app::scenes::BuildGameScene);
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
  }
  void TearDown() override { LocalUserLoader::User.reset(); }

  services::HeadlessAudioSystem& Audio() { return *_devices.audio; }
  // Counts starts of exactly this clip name. A group name such as "CardsPlay" isn't a clip name
  // here, so ask for "cardPlay1".
  int Played(const std::string& clip) {
    int n = 0;
    for (const auto& c : Audio().output().ClipsStarted())
      if (c == clip) ++n;
    return n;
  }

  UI_Player* Seat(PlayerPos pos) { return UIGamePlayManager::Instance()->ScenePlayerAt(pos); }
  Hand* HandAt(PlayerPos pos) { return Seat(pos)->cmpHand.get(); }

  // Seats four players, the local user at `localSeat`, as the match does.
  void SeatPlayers(int32_t localSeat = 0) {
    // With `localSeat` 0, seat 0 reuses the loader's user and seats 1 to 3 get "user-1" to
    // "user-3" with last arguments 5 to 7. Even seats form team_1 and odd seats team_2, so
    // partners sit opposite each other.
    for (int32_t seat = 0; seat < 4; ++seat) {
      auto user = seat == localSeat ? LocalUserLoader::User
                                    : std::make_shared<User>("user-" + std::to_string(seat),
                                                             "Player " + std::to_string(seat),
                                                             AITypes::none, seat + 4);
      players[size_t(seat)] =
          std::make_shared<Player>(user, seat, seat % 2 ? "team_2" : "team_1", false);
    }
    map = GameHelper::FillPlayersMapByServerIndexes(localSeat);
    // HandPos must be set before SetPlayersData receives the players. `at` throws if the map lacks
    // a seat.
    for (auto& player : players) player->HandPos = map.at(player->SeatIndex);
    GameHelper::SetPlayersData(players, map);
  }

  // Deals the server hands seat by seat in two passes and then the rest, as a round does.
  void DealAll(const std::array<std::vector<int32_t>, 4>& hands, int32_t firstSeat) {
    // The arguments 0, 3 and then 3, 2 split a five-card hand into cards 0 to 2 and cards 3 to 4.
    // A failed ASSERT leaves only this helper, not the test that called it.
    auto* manager = SceneGeneralManager::Instance();
    bool done = false;
    manager->DistributeCards(players, hands, 0, 3, false, firstSeat, [&] { done = true; });
    Advance(1);
    ASSERT_TRUE(done);
    // Without this reset the second assertion would pass on the first pass's result.
    done = false;
    manager->DistributeCards(players, hands, 3, 2, false, firstSeat, [&] { done = true; });
    Advance(1);
    ASSERT_TRUE(done);
  }

  // A screen point on the part of a south card that no card in front of it covers.
  engine::Vector2 VisiblePointOf(engine::GameObject* card) {
    const engine::Vector3 world = card->transform().TransformPoint({-0.1f, 0.2f, 0});
    const engine::Vector3 screen = ui::Camera::main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  void TapCard(engine::GameObject* card) {
    ui::TapAt(VisiblePointOf(card));
    Frames(3);
  }
  std::vector<int32_t> IndexesOf(const Hand& hand) {
    std::vector<int32_t> out;
    for (const auto& c : hand.CardRefsS) out.push_back(c->Index);
    return out;
  }
  std::vector<int32_t> ObjectIndexesOf(const Hand& hand) {
    std::vector<int32_t> out;
    // An empty slot yields -1, so positions still line up with the hand's slots.
    for (const auto& o : hand.goCardS) out.push_back(o ? o->GetComponent<Card>()->Def->Index : -1);
    return out;
  }

  std::shared_ptr<RecordingTableRequests> requests;
  std::array<std::shared_ptr<Player>, 4> players{};
  GameHelper::PlayersPosMap map;

 private:
  testing_support::FakeDeviceServices _devices;
};

}  // namespace table_testing
