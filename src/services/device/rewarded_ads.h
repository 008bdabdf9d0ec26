#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/device/deferred.h"

namespace services {

enum class AdInitError { Unknown, Internal, InvalidArgument, AdBlockerDetected };
enum class AdLoadError { Unknown, NotInitialized, Internal, InvalidArgument, NoFill, Timeout };
enum class AdShowError {
  NotInitialized,
  NotReady,
  VideoPlayer,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  Internal,
  Unknown
};
// How a shown ad ended: watched to the end, skipped, or not known.
enum class AdCompletionState { Completed, Skipped, Unknown };

std::string AdInitErrorName(AdInitError e);
std::string AdLoadErrorName(AdLoadError e);
std::string AdShowErrorName(AdShowError e);
std::string AdCompletionStateName(AdCompletionState s);

struct AdInitCallbacks {
  std::function<void()> completed;
  std::function<void(AdInitError, const std::string& message)> failed;
};
struct AdLoadCallbacks {
  std::function<void(const std::string& placement)> loaded;
  std::function<void(const std::string& placement, AdLoadError, const std::string& message)> failed;
};
struct AdShowCallbacks {
  std::function<void(const std::string& placement, AdShowError, const std::string& message)> failed;
  std::function<void(const std::string& placement)> started;
  std::function<void(const std::string& placement)> clicked;
  std::function<void(const std::string& placement, AdCompletionState)> completed;
};

// The rewarded-video advertising client: started once with the game identifier, then
// load and show by placement. Every outcome arrives later through the callbacks.
class RewardedAds {
 public:
  virtual ~RewardedAds() = default;
  virtual void Initialize(const std::string& gameId, bool testMode, AdInitCallbacks callbacks) = 0;
  virtual bool isInitialized() const = 0;
  virtual void Load(const std::string& placement, AdLoadCallbacks callbacks) = 0;
  virtual void Show(const std::string& placement, AdShowCallbacks callbacks) = 0;
};

// Plays what the test scripts: a load fills the placement or fails with `loadError`; a
// show of a filled placement starts and then ends with `completion` (or fails with
// `showError`) and uses the fill up; a show with nothing loaded fails as not ready.
class RecordingRewardedAds final : public RewardedAds {
 public:
  void Initialize(const std::string& gameId, bool testMode, AdInitCallbacks callbacks) override;
  bool isInitialized() const override { return _initialized; }
  void Load(const std::string& placement, AdLoadCallbacks callbacks) override;
  void Show(const std::string& placement, AdShowCallbacks callbacks) override;

  bool IsLoaded(const std::string& placement) const { return _loaded.contains(placement); }

  // Script.
  std::optional<AdInitError> initError;
  std::optional<AdLoadError> loadError;
  std::optional<AdShowError> showError;
  AdCompletionState completion = AdCompletionState::Completed;
  bool clickDuringShow = false;

  // Record.
  std::string gameId;
  std::optional<bool> testMode;
  std::vector<std::string> calls;  // "Initialize id", "Load placement", "Show placement"
  Deferred answers;

 private:
  bool _initialized = false;
  std::set<std::string> _loaded;
};

}  // namespace services
