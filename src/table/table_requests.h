#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/match_enums.h"
#include "table/cheating_data.h"

// Where the table's choices leave for the match flow: the running challenge's processor
// (bids, cards) and the lobby logic (a resynchronisation). Nothing comes back to the
// caller; the server's next update drives the table. Each callback runs once the choice
// has been handed over. A sender installed through the service locator (a scripted table,
// a test) takes the choices instead of the match flow.
class TableRequests {
 public:
  using Done = std::function<void()>;
  virtual ~TableRequests() = default;

  virtual void Req_Bid(BiddingType bidType, CardColor hukumColor, Done del) = 0;
  virtual void Req_PlayCard(int32_t cardHandIndex, const std::vector<int32_t>& selectedProjects,
                            Done del) = 0;
  virtual void Resync(bool loadMainMenu) = 0;
  // The Sawa claim and the three cheat-call steps; an installed sender that returns false
  // leaves them to the match flow.
  virtual bool Req_Sawa(Done&) { return false; }
  virtual bool Req_CheatCall(Done&) { return false; }
  virtual bool Req_CheatUpdate(const CheatingData&, Done&) { return false; }
  virtual bool Req_Kaydha(const CheatingData&, Done&) { return false; }

  // To the installed sender, else to the match flow. With neither the choice is logged and
  // dropped, and the callback still runs, so no screen waits for an answer that cannot come.
  static void Bid(BiddingType bidType, CardColor hukumColor, Done del);
  static void PlayCard(int32_t cardHandIndex, const std::vector<int32_t>& selectedProjects,
                       Done del);
  static void AskForResync(bool loadMainMenu);
  static void Sawa(Done del);
  static void CheatCall(Done del);
  static void CheatUpdate(const CheatingData& data, Done del);
  static void Kaydha(const CheatingData& data, Done del);
};
