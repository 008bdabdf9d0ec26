/*
 * Splits the server's combined stage number into the two values the bidding state stores, and
 * records the last bid, its bidder and the options offered. Both update methods go through
 * UpdateStage, so one number sets the stage and the next double factor together.
 */
#include "match/bidding_data.h"

#include "engine/log.h"

int32_t BiddingData::DecodeStage(int32_t stageNumber) {
  return stageNumber < 100 ? stageNumber : stageNumber / 100;
}

int32_t BiddingData::DecodeNextDoubleFactor(int32_t stageNumber) {
  return stageNumber % 100;
}

void BiddingData::Init(int32_t bidCard, int32_t dealer, int32_t nextBidder) {
  BiddingCardIndex = bidCard;
  DealerIndex = dealer;
  NextBidTakerIndex = nextBidder;
}

void BiddingData::UpdateStage(int32_t stageNumber) {
  StageNumber = DecodeStage(stageNumber);
  NextDoubleFactor = DecodeNextDoubleFactor(stageNumber);
}

void BiddingData::UpdateBidAct(int32_t stageNumber, int32_t lastBidder, ::BiddingType bidType,
                               const std::string& hukumColor) {
  UpdateStage(stageNumber);
  LastBidderIndex = lastBidder;
  BiddingType = bidType;
  // Tests the decoded StageNumber, so UpdateStage has to run first: a raw 200 counts as 2 here and
  // its colour is looked up, while a stage 1 hukum bid stays Hukum.
  if (bidType == BiddingType::Hukum && StageNumber == 2) {
    if (auto colour = EnumParse<::BiddingType>(hukumColor))
      BiddingType = *colour;
    else
      engine::Debug::LogWarning("A hukum bid names the colour \"" + hukumColor +
                                "\", which is no bid; it is kept as Hukum");
  }
}

void BiddingData::UpdateUpForBid(int32_t stageNumber, std::vector<std::string> availOptions) {
  UpdateStage(stageNumber);
  AvailableOptions = std::move(availOptions);
}

void BiddingData::Clear() {
  AvailableOptions.clear();
  StageNumber = -1;
  LastBidderIndex = -1;
}

std::shared_ptr<BiddingData> BiddingData::DeepCopy() const {
  return std::make_shared<BiddingData>(*this);
}
