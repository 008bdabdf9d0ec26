/*
 * Turns a numeric report type and a text into one call of the back end's report script and passes
 * the outcome to the caller's delegate, if there is one. A bad type or a missing client is
 * answered before the method returns.
 */
#include "social/reports/reports_manager.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/braincloud/client.h"
#include "services/locator.h"

namespace Social {

void ReportsManager::Req_SubmitUserReport(int32_t type, const std::string& reportContent,
                                          CustomDelegates::DefaultErrorDelegate del) {
  auto report = [del](const CustomDelegates::ErrorResult& error) {
    if (del) del(error);
  };
  // The entries cover 0 to 4 without gaps, so their count is the upper bound: 4 goes out as
  // "chatTopic", 5 fails here.
  if (type < 0 || type >= static_cast<int32_t>(kReportTypeEntries.size()))
    return report(Error(ErrorType::OtherError, "unknown report type"));
  auto client = services::Locator::Find<BrainCloud::Client>();
  if (!client) return report(Error(ErrorType::OtherError, "no back-end client"));
  nlohmann::ordered_json args = {
      {"reportType", std::string(EnumToString(static_cast<ReportType>(type)))},
      {"reportContent", reportContent}};
  client->scripts().Run(
      kReportScript, args, [report](const std::string&) { report(std::nullopt); },
      [report](int status, int reasonCode, const std::string& error) {
        report(Error(status, reasonCode, error));
      });
}

}  // namespace Social
