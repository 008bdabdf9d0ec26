/*
 * Each request goes first to a sender found through the service locator, then to the running
 * match. Bids, cards and resynchronisations end at an installed sender, while the Sawa and
 * cheat-call steps move on when it returns false. When nobody takes a request that has a callback,
 * the callback is run here.
 */
#include "table/table_requests.h"

#include <string>

#include "engine/log.h"
#include "match/base_challenge_processor.h"
#include "match/lobby_logic.h"
#include "services/locator.h"

namespace {

// The running challenge's processor, or none (logged).
BaseChallengeProcessor* Processor(const char* what) {
  // `what` completes the log sentence, so callers pass a plain noun such as "bid".
  auto* processor = BaseChallengeProcessor::Instance();
  if (!processor)
    engine::Debug::LogWarning(std::string("No match is running to take the table's ") + what);
  return processor;
}

}  // namespace

void TableRequests::Bid(BiddingType bidType, CardColor hukumColor, Done del) {
  if (auto sender = services::Locator::Find<TableRequests>()) {
    // Moving `del` is fine here because this branch returns; the final `del()` is reached only
    // when neither branch has taken it.
    sender->Req_Bid(bidType, hukumColor, std::move(del));
    return;
  }
  if (auto* processor = Processor("bid")) {
    processor->Req_Bid(bidType, hukumColor, std::move(del));
    return;
  }
  if (del) del();
}

void TableRequests::PlayCard(int32_t cardHandIndex, const std::vector<int32_t>& selectedProjects,
                             Done del) {
  if (auto sender = services::Locator::Find<TableRequests>()) {
    sender->Req_PlayCard(cardHandIndex, selectedProjects, std::move(del));
    return;
  }
  if (auto* processor = Processor("card")) {
    processor->Req_PlayCard(cardHandIndex, selectedProjects, std::move(del));
    return;
  }
  if (del) del();
}

// There is no callback, so with no sender and no lobby the log line is the only trace.
void TableRequests::AskForResync(bool loadMainMenu) {
  if (auto sender = services::Locator::Find<TableRequests>()) {
    sender->Resync(loadMainMenu);
    return;
  }
  if (auto* lobby = Gameplay::LobbyLogic::Instance()) {
    lobby->Resync(loadMainMenu);
    return;
  }
  engine::Debug::LogWarning("No lobby is running to resynchronise the table");
}

// `del` is passed to the sender by reference, not moved, so that it is still there for the
// processor when the sender returns false.
void TableRequests::Sawa(Done del) {
  if (auto sender = services::Locator::Find<TableRequests>())
    if (sender->Req_Sawa(del)) return;
  if (auto* processor = Processor("Sawa claim")) {
    processor->Req_Sawa(std::move(del));
    return;
  }
  if (del) del();
}

void TableRequests::CheatCall(Done del) {
  // A sender that keeps the default Req_CheatCall returns false, so the call goes on to the
  // processor.
  if (auto sender = services::Locator::Find<TableRequests>())
    if (sender->Req_CheatCall(del)) return;
  if (auto* processor = Processor("cheat call")) {
    processor->Req_CheatCall(std::move(del));
    return;
  }
  if (del) del();
}

void TableRequests::CheatUpdate(const CheatingData& data, Done del) {
  // Returning true means the sender has taken over `del` as well; it is not run here afterwards.
  if (auto sender = services::Locator::Find<TableRequests>())
    if (sender->Req_CheatUpdate(data, del)) return;
  if (auto* processor = Processor("cheat update")) {
    processor->Req_CheatUpdate(data, std::move(del));
    return;
  }
  if (del) del();
}

void TableRequests::Kaydha(const CheatingData& data, Done del) {
  // Same order as the other cheat steps: `del` may be moved only once the sender has declined.
  if (auto sender = services::Locator::Find<TableRequests>())
    if (sender->Req_Kaydha(data, del)) return;
  if (auto* processor = Processor("accusation")) {
    processor->Req_Kaydha(data, std::move(del));
    return;
  }
  if (del) del();
}
