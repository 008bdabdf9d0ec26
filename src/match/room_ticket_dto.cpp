/*
 * Fills a ticket's cost and unlock level from configuration; the caller supplies type and tier.
 */
#include "match/room_ticket_dto.h"

#include "data/bcgs_data.h"

RoomTicketDTO::RoomTicketDTO(::GameType gameType, int32_t index, const BCGSData& data)
    : GameType(gameType), Index(index) {
  if (auto cost = data.GetBCGSData("cost")) Cost.emplace(*cost);
  UnlockLevel = data.GetInt("unlockLevel").value_or(0);
}
