#include "table/table_requests.h"

#include <string>

#include "engine/log.h"
#include "services/locator.h"

namespace {
std::shared_ptr<TableRequests> Sender(const char* what) {
  auto sender = services::Locator::Find<TableRequests>();
  if (!sender)
    engine::Debug::LogWarning(std::string("No match is running to take the table's ") + what);
  return sender;
}
}  // namespace

void TableRequests::Bid(BiddingType bidType, CardColor hukumColor, Done del) {
  if (auto sender = Sender("bid")) {
    sender->Req_Bid(bidType, hukumColor, std::move(del));
    return;
  }
  if (del) del();
}

void TableRequests::PlayCard(int32_t cardHandIndex, const std::vector<int32_t>& selectedProjects,
                             Done del) {
  if (auto sender = Sender("card")) {
    sender->Req_PlayCard(cardHandIndex, selectedProjects, std::move(del));
    return;
  }
  if (del) del();
}

void TableRequests::AskForResync(bool loadMainMenu) {
  if (auto sender = Sender("resynchronisation")) sender->Resync(loadMainMenu);
}
