#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/match_enums.h"

// The bidding state of the current deal.
//
// The server sends the bidding stage as one number n: the stage is n below 100 and n / 100
// from 100 on, and the factor the next double would set is always n % 100 (203 is stage 2
// with a next double of 3; a plain 2 also sets the next double to 2). Every operation that
// takes a stage decodes it this way.
class BiddingData {
 public:
  int32_t DealerIndex = -1;
  // Card index of the face-up bidding card.
  int32_t BiddingCardIndex = -1;
  int32_t NextBidTakerIndex = -1;
  int32_t LastBidderIndex = -1;
  // The last bid.
  ::BiddingType BiddingType = BiddingType::None;
  // 1 the first round of bids, 2 the second (a hukum bid names its colour), 4 doubling.
  int32_t StageNumber = -1;
  // The BiddingType names the local player may choose now.
  std::vector<std::string> AvailableOptions;
  // 2 to 5; the table offers the double whose BiddingType value is this plus 4.
  int32_t NextDoubleFactor = 1;

  // A new deal; the other fields keep their values.
  void Init(int32_t bidCard, int32_t dealer, int32_t nextBidder);
  void UpdateStage(int32_t stageNumber);
  // A Hukum bid in stage 2 is stored as the colour it names ("Club" gives Club). A colour
  // that names no bidding type leaves the bid stored as Hukum (logged).
  void UpdateBidAct(int32_t stageNumber, int32_t lastBidder, ::BiddingType bidType,
                    const std::string& hukumColor);
  void UpdateUpForBid(int32_t stageNumber, std::vector<std::string> availOptions);
  // Empties the options and puts the stage and the last bidder back to -1.
  void Clear();
  // A member-wise copy.
  std::shared_ptr<BiddingData> DeepCopy() const;

  // The stage and next double factor of a server stage number.
  static int32_t DecodeStage(int32_t stageNumber);
  static int32_t DecodeNextDoubleFactor(int32_t stageNumber);
};
