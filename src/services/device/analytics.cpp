/*
 * Keeps analytics calls in memory instead of sending them, so they can be looked up afterwards.
 * Both recording clients turn a call into an AnalyticsRecord of kind, name and parameters and
 * append it to their own AnalyticsLog, which answers queries by scanning in call order. User
 * details and start-up state are kept in plain fields beside the log.
 */
#include "services/device/analytics.h"

#include <cstdio>

namespace services {

// Add appends without replacing, so a key added twice gives its first value. The pointer leads
// into the list and must not be kept across another Add.
const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
  for (const auto& [k, v] : _items)
    if (k == key) return &v;
  return nullptr;
}

std::string AnalyticsValueText(const AnalyticsValue& value) {
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[32];
      // %g keeps six significant digits and drops trailing zeros: 2.50 becomes "2.5" and 1234567.0
      // becomes "1.23457e+06".
      std::snprintf(buf, sizeof buf, "%g", d);
      return buf;
    }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
  };
  return std::visit(Visitor{}, value);
}

void AnalyticsLog::Add(AnalyticsRecord record) {
  _records.push_back(std::move(record));
}

std::vector<std::string> AnalyticsLog::Names(std::string_view kind) const {
  std::vector<std::string> out;
  // An empty kind selects all records; names that repeat are listed each time.
  for (const auto& r : _records)
    if (kind.empty() || r.kind == kind) out.push_back(r.name);
  return out;
}

// Searches from the newest record back. The pointer is valid only until the log is added to or
// cleared.
const AnalyticsRecord* AnalyticsLog::Last(std::string_view name) const {
  for (auto it = _records.rbegin(); it != _records.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

int AnalyticsLog::Count(std::string_view name) const {
  int n = 0;
  // The comparison adds 1 or 0. Kinds are not told apart: a tutorial's start, two steps and
  // completion under one id count as 4.
  for (const auto& r : _records) n += r.name == name;
  return n;
}

void RecordingEventsAnalytics::Initialize(const std::string& key, int level) {
  appKey = key;
  logLevel = level;
}

void RecordingEventsAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
  log.Add({"custom", name, params});
}

void RecordingEventsAnalytics::LevelUp(
    int level, const std::vector<std::pair<std::string, int64_t>>& balances) {
  AnalyticsParams p;
  // The level goes in before the balances, so Find("level") gives it even if a currency has that
  // name.
  p.Add("level", int64_t(level));
  for (const auto& [currency, amount] : balances) p.Add(currency, amount);
  log.Add({"levelUp", "levelUp", std::move(p)});
}

void RecordingEventsAnalytics::RealCurrencyPayment(const std::string& orderId, double price,
                                                   const std::string& productId,
                                                   const std::string& currencyCode) {
  // Filed under the product, so Last and Count take the productId here; the order is found in the
  // parameters.
  log.Add({"realPayment",
           productId,
           {{"orderId", orderId},
            {"price", price},
            {"productId", productId},
            {"currency", currencyCode}}});
}

void RecordingEventsAnalytics::VirtualCurrencyPayment(const std::string& purchaseId,
                                                      const std::string& purchaseType, int amount,
                                                      int price, const std::string& currency) {
  // Filed under purchaseId. The casts store the numbers as int64_t, the type a reader must ask the
  // variant for.
  log.Add({"virtualPayment",
           purchaseId,
           {{"purchaseId", purchaseId},
            {"purchaseType", purchaseType},
            {"amount", int64_t(amount)},
            {"price", int64_t(price)},
            {"currency", currency}}});
}

void RecordingEventsAnalytics::SetUserName(const std::string& name) {
  userName = name;
}

void RecordingEventsAnalytics::SetUserValue(const std::string& key, const AnalyticsValue& value) {
  userValues.Add(key, value);
}

void RecordingEngineAnalytics::InitializeServices(
    const std::string& environment, std::function<void(std::optional<std::string>)> done) {
  environments.push_back(environment);
  // initError is read when the answer runs, not at the call, so it can still be set in between.
  // The flag changes before done is called, so the callback already sees it; an error leaves the
  // flag as it was.
  answers.Run([this, done = std::move(done)] {
    if (!initError) initialized = true;
    if (done) done(initError);
  });
}

void RecordingEngineAnalytics::FirstInteraction(const std::string& action) {
  log.Add({"firstInteraction", action, {}});
}
void RecordingEngineAnalytics::TutorialStart(const std::string& id) {
  log.Add({"tutorialStart", id, {}});
}
void RecordingEngineAnalytics::TutorialStep(int step, const std::string& id) {
  log.Add({"tutorialStep", id, {{"step", int64_t(step)}}});
}
void RecordingEngineAnalytics::TutorialComplete(const std::string& id) {
  log.Add({"tutorialComplete", id, {}});
}
void RecordingEngineAnalytics::GameStart(const AnalyticsParams& params) {
  log.Add({"gameStart", "gameStart", params});
}
void RecordingEngineAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
  log.Add({"custom", name, params});
}

}  // namespace services
