#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "services/device/deferred.h"

namespace services {

using AnalyticsValue = std::variant<std::string, int64_t, double, bool>;

// Parameters of one event, in the order they were added.
class AnalyticsParams {
 public:
  AnalyticsParams() = default;
  AnalyticsParams(std::initializer_list<std::pair<std::string, AnalyticsValue>> items)
      : _items(items) {}
  AnalyticsParams& Add(std::string key, AnalyticsValue value) {
    _items.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  const std::vector<std::pair<std::string, AnalyticsValue>>& items() const { return _items; }
  const AnalyticsValue* Find(std::string_view key) const;
  bool empty() const { return _items.empty(); }
  size_t size() const { return _items.size(); }
  bool operator==(const AnalyticsParams&) const = default;

 private:
  std::vector<std::pair<std::string, AnalyticsValue>> _items;
};

std::string AnalyticsValueText(const AnalyticsValue& value);

// One call made to an analytics client, as the recording clients keep it: the kind of
// call ("custom", "levelUp", "realPayment", ...), the event's name and its parameters.
struct AnalyticsRecord {
  std::string kind;
  std::string name;
  AnalyticsParams params;
};

// Shared by the recording clients: the calls in order, and look-ups for tests.
class AnalyticsLog {
 public:
  void Add(AnalyticsRecord record);
  const std::vector<AnalyticsRecord>& records() const { return _records; }
  std::vector<std::string> Names(std::string_view kind = {}) const;
  // The last record of that name, or null.
  const AnalyticsRecord* Last(std::string_view name) const;
  int Count(std::string_view name) const;
  void Clear() { _records.clear(); }

 private:
  std::vector<AnalyticsRecord> _records;
};

// The events-analytics service: custom events, the built-in level-up and payment
// events, and the user card.
class EventsAnalytics {
 public:
  virtual ~EventsAnalytics() = default;
  virtual void Initialize(const std::string& appKey, int logLevel) = 0;
  virtual void CustomEvent(const std::string& name, const AnalyticsParams& params = {}) = 0;
  // Balances by currency name, in the order given.
  virtual void LevelUp(int level, const std::vector<std::pair<std::string, int64_t>>& balances) = 0;
  virtual void RealCurrencyPayment(const std::string& orderId, double price,
                                   const std::string& productId,
                                   const std::string& currencyCode) = 0;
  virtual void VirtualCurrencyPayment(const std::string& purchaseId,
                                      const std::string& purchaseType, int amount, int price,
                                      const std::string& currency) = 0;
  virtual void SetUserName(const std::string& name) = 0;
  virtual void SetUserValue(const std::string& key, const AnalyticsValue& value) = 0;
};

// The engine's cloud services and their analytics: an asynchronous start for an
// environment, data collection, the standard events and custom events.
class EngineAnalytics {
 public:
  virtual ~EngineAnalytics() = default;
  // `done` receives an error text, or none on success.
  virtual void InitializeServices(const std::string& environment,
                                  std::function<void(std::optional<std::string>)> done) = 0;
  virtual void StartDataCollection() = 0;
  virtual std::string userId() const = 0;
  virtual void FirstInteraction(const std::string& action) = 0;
  virtual void TutorialStart(const std::string& tutorialId) = 0;
  virtual void TutorialStep(int step, const std::string& tutorialId) = 0;
  virtual void TutorialComplete(const std::string& tutorialId) = 0;
  virtual void GameStart(const AnalyticsParams& params) = 0;
  virtual void CustomEvent(const std::string& name, const AnalyticsParams& params = {}) = 0;
  virtual void Flush() = 0;
};

class RecordingEventsAnalytics final : public EventsAnalytics {
 public:
  void Initialize(const std::string& appKey, int logLevel) override;
  void CustomEvent(const std::string& name, const AnalyticsParams& params = {}) override;
  void LevelUp(int level, const std::vector<std::pair<std::string, int64_t>>& balances) override;
  void RealCurrencyPayment(const std::string& orderId, double price, const std::string& productId,
                           const std::string& currencyCode) override;
  void VirtualCurrencyPayment(const std::string& purchaseId, const std::string& purchaseType,
                              int amount, int price, const std::string& currency) override;
  void SetUserName(const std::string& name) override;
  void SetUserValue(const std::string& key, const AnalyticsValue& value) override;

  std::optional<std::string> appKey;
  int logLevel = 0;
  std::string userName;
  AnalyticsParams userValues;
  AnalyticsLog log;
};

// Answers the start with success on the next frame unless `initError` is set.
class RecordingEngineAnalytics final : public EngineAnalytics {
 public:
  void InitializeServices(const std::string& environment,
                          std::function<void(std::optional<std::string>)> done) override;
  void StartDataCollection() override { collecting = true; }
  std::string userId() const override { return "analytics-user"; }
  void FirstInteraction(const std::string& action) override;
  void TutorialStart(const std::string& tutorialId) override;
  void TutorialStep(int step, const std::string& tutorialId) override;
  void TutorialComplete(const std::string& tutorialId) override;
  void GameStart(const AnalyticsParams& params) override;
  void CustomEvent(const std::string& name, const AnalyticsParams& params = {}) override;
  void Flush() override { ++flushes; }

  std::optional<std::string> initError;
  std::vector<std::string> environments;
  bool initialized = false;
  bool collecting = false;
  int flushes = 0;
  AnalyticsLog log;
  Deferred answers;
};

}  // namespace services
