/*
 * Holds the spin state of each wheel and works out when its free spin returns. The constructor and
 * UpdateWheel both read entries through ReadWheel, so stored data and server answers get the same
 * defaults.
 */
#include "progression/wheels/wheels_set.h"

#include <cmath>

namespace Wheels {

namespace {

constexpr int64_t kMsPerDay = 24LL * 60 * 60 * 1000;
// A stored period beyond a year is held there, so no date arithmetic overflows.
constexpr double kMostHours = 24.0 * 366;

WheelDTO ReadWheel(const BCGSData& entry) {
  float hours = -1;
  if (entry.ContainsKey("resetsEveryHours"))
    if (auto read = entry.GetFloat("resetsEveryHours"); read && std::isfinite(*read)) hours = *read;
  // The constructor stamps the current time, so an entry without a date counts its period from the
  // moment it is read.
  WheelDTO wheel(entry.GetInt("consumedDailySpin").value_or(0) == 1, hours);
  if (entry.ContainsKey("lastDailySpinUseDate"))
    if (auto ms = entry.GetLong("lastDailySpinUseDate"))
      wheel.LastSpinDate = DateTime(*ms, DateTimeKind::Utc);
  return wheel;
}

}  // namespace

WheelDTO::WheelDTO(bool consumedDailySpin, float resetsEveryHours)
    : ConsumedDailySpin(consumedDailySpin),
      ResetsEveryHours(resetsEveryHours),
      LastSpinDate(DateTime::UtcNow()) {}

TimeSpan WheelDTO::GetSpanTilReset() const {
  const DateTime now = DateTime::UtcNow();
  if (ResetsEveryHours == -1) {
    const int64_t ms = now.MillisecondsSinceEpoch();
    // Whole days are cut off and one is added: at 90,000,000 ms (01:00 on day 1) the next midnight
    // is 172,800,000, which leaves 23 hours. Exactly at midnight a full day remains.
    const int64_t nextMidnight = (ms / kMsPerDay + 1) * kMsPerDay;
    return TimeSpan::FromMilliseconds(nextMidnight - ms);
  }
  const double hours = std::fmin(std::fmax(double(ResetsEveryHours), -kMostHours), kMostHours);
  return LastSpinDate + TimeSpan::FromHours(hours) - now;
}

WheelsSet::WheelsSet(const BCGSData& data) : Source(data) {
  const auto map = data.BaseData();
  if (!map) return;
  for (const auto& [id, value] : *map) {
    auto entry = data.GetBCGSData(id);
    if (!entry) continue;
    WheelsByID[id] = std::make_shared<WheelDTO>(ReadWheel(*entry));
  }
}

std::shared_ptr<WheelDTO> WheelsSet::GetWheelRef(const std::string& wheelTicketId) {
  auto it = WheelsByID.find(wheelTicketId);
  if (it != WheelsByID.end() && it->second) return it->second;
  auto fresh = std::make_shared<WheelDTO>(false, -1.0f);
  WheelsByID[wheelTicketId] = fresh;
  return fresh;
}

void WheelsSet::UpdateWheel(const std::string& wheelTicketId, const BCGSData& entry) {
  // The new values are copied into the existing object, so holders of the shared pointer see them
  // too.
  const WheelDTO read = ReadWheel(entry);
  *GetWheelRef(wheelTicketId) = read;
}

}  // namespace Wheels
