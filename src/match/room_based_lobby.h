#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "match/lobby.h"
#include "match/lobby_invite_data.h"

class User;

// A private room: a "roomBased" lobby one user creates and owns. Friends are invited into
// seats, other users join listed rooms, the owner edits the settings, kicks members and
// starts the match, and members leave. Every member keeps the room's RoomInfo and the
// seats are written back into the lobby's settings so that all clients see the same room.
class RoomBasedLobby : public Lobby {
 public:
  // The back end refuses a join whose password differs from the room's with this reason.
  static constexpr int kWrongPasswordReason = 40307;

  explicit RoomBasedLobby(std::shared_ptr<LobbyData> instanceData);

  // Raised when a join attempt ends (its loading popup closes on it).
  engine::Event<> onJoiningEnded;

  void PlayGame() override;
  void CallCreateLobbyRequest() override;
  void CallJoinRequest() override;
  void ProcessLobbyCall_MEMBER_JOIN(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_ROOM_READY(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_ROOM_ASSIGNED(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_SETTINGS_UPDATE(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_STARTING(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_MEMBER_LEFT(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_DISBANDED(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_JOIN_FAIL(const BCGSData& data, const Json& json) override;

  void Req_CreateLobby();
  void Req_JoinLobby();
  void Req_StartGame(CustomDelegates::DefaultErrorDelegate del);
  void Req_LeaveGame(CustomDelegates::DefaultErrorDelegate del);
  void Req_KickPlayer(int32_t seatIndex);
  void Req_InvitePlayer(std::shared_ptr<User> invitedUser);
  void Req_UpdateLobbySettings(std::function<void()> successCallBack);
  void Req_ForceUpdateLobbySettings(std::function<void()> successCallBack);
  // From the inside-room menu: only the owner changes the room. An absent text or a -1
  // number leaves that setting as it is.
  void SendUpdatedRoomProperties(const std::optional<std::string>& newName,
                                 const std::optional<std::string>& newPassword,
                                 int32_t newPlaySpeed, int32_t newBackgroundIndex,
                                 int32_t isFreePlay, CustomDelegates::DefaultErrorDelegate del);
  void CancelInvitation(int32_t seatIndex, bool assureIsDummy);
  void SaveInviteSeatIndex(int32_t seatIndex) { _selectedInvitSeat = seatIndex; }
  int32_t SelectedInviteSeat() const { return _selectedInvitSeat; }
  bool IsLocalUserOwner() const;
  static void CleanInsideRoomAndGoToRoomsList();

  // The current private room of the lobby logic, or null.
  static std::shared_ptr<RoomBasedLobby> Current();

 private:
  void UpdateRoomFrom(const Json& json, const std::string& leavingPlayerID = {});
  void ShowRoom(bool gameStarting);
  void OnLobbyRead(const std::string& answer);
  void JoinFailed(int status, int reasonCode);
};

// The cloud scripts of room invitations.
namespace RoomRequests {
void BCReq_InviteToRoom(const std::string& lobbyID, const std::string& senderID,
                        const std::string& recieverID, int32_t seatIndex,
                        CustomDelegates::DefaultErrorDelegate del);
void BCReq_DeclineRoomInvite(const LobbyInviteData& lobbyInvite, const std::string& recieverID,
                             CustomDelegates::DefaultErrorDelegate del);
void BCReq_AcceptRoomInvite(const LobbyInviteData& lobbyInvite, const std::string& recieverID,
                            CustomDelegates::DefaultErrorDelegate del);
}  // namespace RoomRequests
