/*
 * Assembles a match around a room: it seats the players, finds the local one, maps seats to screen
 * positions and forms the teams. SetRoomInfo can run again later, and what it does then depends on
 * the Status at that moment.
 */
#include "match/challenge.h"

#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/game_helper.h"
#include "foundation/gs_constants.h"
#include "match/player.h"
#include "match/room_info.h"

Challenge::Challenge() = default;
Challenge::~Challenge() = default;

Challenge::Challenge(GameType type, std::shared_ptr<::RoomInfo> roomInfo, ChallengeStatus status) {
  // Status still has its Pending default here, so the call stops before the seat map. Run after
  // the status is set, it would also build the map and write HandPos.
  SetRoomInfo(roomInfo);
  Type = type;
  Status = status;
  BiddingData = std::make_shared<::BiddingData>();
  GameplayData = std::make_shared<::GameplayData>();
  EndGameData =
      std::make_shared<::EndGameData>(type, roomInfo ? roomInfo->GameType : GameType::playNow);
  InCheatingPhase = false;
  RoundStarted = false;
  const bool firstOnTeam2 = roomInfo && !roomInfo->PlayersData.empty() &&
                            roomInfo->PlayersData.front() &&
                            roomInfo->PlayersData.front()->TeamID == GSConstants::TEAM_2_ID;
  if (firstOnTeam2)
    Teams = {Team(std::string(GSConstants::TEAM_1_ID), 1, 3),
             Team(std::string(GSConstants::TEAM_2_ID), 0, 2)};
  else
    Teams = {Team(std::string(GSConstants::TEAM_1_ID), 0, 2),
             Team(std::string(GSConstants::TEAM_2_ID), 1, 3)};
}

void Challenge::SetRoomInfo(std::shared_ptr<::RoomInfo> roomInfo) {
  _roomInfo = std::move(roomInfo);
  // Without a room the reference binds to this empty list, so seating and search run over no
  // players.
  static const std::vector<std::shared_ptr<Player>> kNoPlayers;
  const auto& players = _roomInfo ? _roomInfo->PlayersData : kNoPlayers;
  Players = GameHelper::OrderPlayersDataToArray(players);

  const auto& me = LocalUserLoader::User;
  LocalPlayer = nullptr;
  if (me)
    for (const auto& player : players)
      if (player && player->User && player->User->ID == me->ID) {
        LocalPlayer = player;
        break;
      }
  if (!LocalPlayer) LocalPlayer = std::make_shared<Player>(me, -1, "", true);

  const int32_t seat = LocalPlayer->SeatIndex;
  if (seat == -1 || Status == ChallengeStatus::Pending) return;
  if (seat < 0 || seat > 3) {
    engine::Debug::LogWarning("The local player sits on seat " + std::to_string(seat) +
                              ", which is no seat; no seat map is built");
    return;
  }
  PlayersMap = GameHelper::FillPlayersMapByServerIndexes(seat);
  if (Status != ChallengeStatus::Bidding && Status != ChallengeStatus::Playing) return;
  // HandPos is written into Player objects the room also holds; a seat missing from the map leaves
  // it unchanged.
  for (const auto& player : Players)
    if (player)
      if (auto it = PlayersMap.find(player->SeatIndex); it != PlayersMap.end())
        player->HandPos = it->second;
}

std::shared_ptr<Challenge> Challenge::ShallowCopy() const {
  return std::make_shared<Challenge>(*this);
}

std::shared_ptr<Challenge> Challenge::DeepCopy() const {
  // The member-wise copy shares all three data objects at first; the next lines replace two of
  // them, and a null one stays null.
  auto copy = std::make_shared<Challenge>(*this);
  if (BiddingData) copy->BiddingData = BiddingData->DeepCopy();
  if (GameplayData) copy->GameplayData = GameplayData->DeepCopy();
  return copy;
}

std::shared_ptr<Player> Challenge::PlayerAt(int32_t seat) const {
  // Checked before the cast, as -1 would become a huge index.
  if (seat < 0 || seat > 3) return nullptr;
  return Players[size_t(seat)];
}
