/*
 * Works out an offer's remaining time from its start and length against the current UTC time, so
 * nothing has to be counted down or stored.
 */
#include "store/offers/offer.h"

#include "data/dates_helper.h"

Offer::Offer(std::string ticketId, bool isGlobal, std::vector<std::string> ids,
             int64_t startingDateUtc, double expiryHours, bool displayPosterFlag)
    : TicketID(std::move(ticketId)),
      IsGlobal(isGlobal),
      VGoodIDs(std::move(ids)),
      StartingDate(Utilities::Dates::DatesHelper::CalcUTCDateOutOfTicks(startingDateUtc)),
      ExpiryHours(expiryHours),
      BuyLimitLeft(isGlobal ? -1 : 1),
      DisplayPosterFlag(displayPosterFlag) {}

TimeSpan Offer::GetTimeLeft() const {
  return StartingDate.Add(TimeSpan::FromHours(ExpiryHours)) - DateTime::UtcNow();
}

bool Offer::IsExpired() const {
  // Without the first test, an endless offer would seem expired as soon as it had started. With 24
  // hours from 10:00, it has one hour left at 9:00 the next day and is expired at 11:00.
  return ExpiryHours != 0 && GetTimeLeft() < TimeSpan();
}
