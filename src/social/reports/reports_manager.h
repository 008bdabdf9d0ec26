#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "data/enum_names.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"

// The kind of a user's report; it travels as its member name.
enum class ReportType : int32_t {
  other = 0,
  suggestion = 1,
  issue = 2,
  profile = 3,
  chatTopic = 4
};

inline constexpr std::array<EnumEntry<ReportType>, 5> kReportTypeEntries{{
    ENUM_ENTRY(ReportType, other),
    ENUM_ENTRY(ReportType, suggestion),
    ENUM_ENTRY(ReportType, issue),
    ENUM_ENTRY(ReportType, profile),
    ENUM_ENTRY(ReportType, chatTopic),
}};

constexpr std::span<const EnumEntry<ReportType>> EnumEntries(ReportType) {
  return kReportTypeEntries;
}

namespace Social {

// Sends the user's reports (feedback, issues, reported profiles and topics) to the back
// end.
class ReportsManager : public Singleton<ReportsManager> {
 public:
  static constexpr const char* kReportScript = "root/events/reports/report_user";

  // `del` gets an Error on failure (a type outside ReportType fails at once), none on
  // success.
  void Req_SubmitUserReport(int32_t type, const std::string& reportContent,
                            CustomDelegates::DefaultErrorDelegate del);
};

}  // namespace Social
