/*
 * Asks the back end to spin a wheel and turns its JSON answer into a SpinResult. BCReq_WheelSpin
 * starts the script and passes the raw answer to ReadSpinAnswer, whose null becomes an error for
 * the caller. The delegate gets either an error with a null result or no error with a result.
 */
#include "progression/wheels/wheels_requests.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/json_data_fetcher.h"
#include "foundation/error.h"
#include "progression/reward.h"
#include "services/braincloud/client.h"

namespace Wheels::BrainCloud {

std::shared_ptr<SpinResult> WheelsRequests::ReadSpinAnswer(const std::string& response) {
  std::shared_ptr<BCGSData> data = BCGSData(response).GetBCGSData("data");
  std::shared_ptr<BCGSData> result = data ? data->GetBCGSData("response") : nullptr;
  // A missing index makes the whole answer a failure, so it is never taken for slice 0.
  if (!result || !result->ContainsKey("spinResultIndex")) return nullptr;
  const std::optional<int32_t> index = result->GetInt("spinResultIndex");
  if (!index || *index < 0) return nullptr;
  std::shared_ptr<BCGSList> list = result->GetObjectList("rewards");
  // Without a reward list the result still stands, with no rewards, because the slice alone
  // decides where the wheel stops.
  auto spin = std::make_shared<SpinResult>(
      *index, list ? JSONDataFetcher::CreateRewardsList(list.get()) : RewardsList{});
  spin->UsedTicket = result->GetString("spinType").value_or("") == "ticket";
  spin->WheelState = result->GetBCGSData("wheel");
  return spin;
}

void WheelsRequests::BCReq_WheelSpin(const std::string& playerId, const std::string& wheelTicketId,
                                     WheelResultErrorDelegate del) {
  // Calling an empty std::function throws, so a no-op takes its place and the paths below need no
  // check.
  if (!del) del = [](const CustomDelegates::ErrorResult&, const std::shared_ptr<SpinResult>&) {};
  auto bc = ::BrainCloud::BCConfig::AppClient();
  if (!bc) return del(Error(ErrorType::OtherError, "no back-end client"), nullptr);
  const nlohmann::json args = {{"playerId", playerId}, {"wheelTicketId", wheelTicketId}};
  // Both callbacks hold their own copy of del, so they do not depend on this call's locals.
  bc->scripts().Run(
      kSpinScript, args.dump(),
      [del](const std::string& response) {
        std::shared_ptr<SpinResult> spin = ReadSpinAnswer(response);
        if (!spin)
          return del(Error(ErrorType::BrainCloud, "the spin answer has no slice"), nullptr);
        del(std::nullopt, spin);
      },
      [del](int status, int reasonCode, const std::string& error) {
        del(Error(status, reasonCode, error), nullptr);
      });
}

}  // namespace Wheels::BrainCloud
