/*
 * Turns ad states and errors into their fixed names and plays an ad service for tests. Initialize,
 * Load and Show log the call at once and leave the outcome to the deferred queue, where a forced
 * error is checked first and then the state left by earlier steps. A show succeeds only when
 * initialization has been answered with success and the same placement is loaded at that moment.
 */
#include "services/device/rewarded_ads.h"

namespace services {

std::string AdInitErrorName(AdInitError e) {
  switch (e) {
    case AdInitError::Unknown:
      return "UNKNOWN";
    case AdInitError::Internal:
      return "INTERNAL_ERROR";
    case AdInitError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdInitError::AdBlockerDetected:
      return "AD_BLOCKER_DETECTED";
  }
  // Reached only by a value outside the enumerators; the other name functions end the same way.
  return "UNKNOWN";
}

std::string AdLoadErrorName(AdLoadError e) {
  switch (e) {
    case AdLoadError::Unknown:
      return "UNKNOWN";
    case AdLoadError::NotInitialized:
      return "NOT_INITIALIZED";
    case AdLoadError::Internal:
      return "INTERNAL_ERROR";
    case AdLoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdLoadError::NoFill:
      return "NO_FILL";
    case AdLoadError::Timeout:
      return "TIMEOUT";
  }
  return "UNKNOWN";
}

std::string AdShowErrorName(AdShowError e) {
  switch (e) {
    case AdShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case AdShowError::NotReady:
      return "NOT_READY";
    case AdShowError::VideoPlayer:
      return "VIDEO_PLAYER_ERROR";
    case AdShowError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdShowError::NoConnection:
      return "NO_CONNECTION";
    case AdShowError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case AdShowError::Internal:
      return "INTERNAL_ERROR";
    case AdShowError::Unknown:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

std::string AdCompletionStateName(AdCompletionState s) {
  switch (s) {
    case AdCompletionState::Completed:
      return "COMPLETED";
    case AdCompletionState::Skipped:
      return "SKIPPED";
    case AdCompletionState::Unknown:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

void RecordingRewardedAds::Initialize(const std::string& id, bool test, AdInitCallbacks callbacks) {
  calls.push_back("Initialize " + id);
  gameId = id;
  testMode = test;
  answers.Run([this, callbacks = std::move(callbacks)] {
    // `initError` is read when the answer runs, so a test can still change it after the call. A
    // failure does not clear an earlier successful initialization.
    if (initError) {
      if (callbacks.failed) callbacks.failed(*initError, "initialization failed");
      return;
    }
    _initialized = true;
    if (callbacks.completed) callbacks.completed();
  });
}

void RecordingRewardedAds::Load(const std::string& placement, AdLoadCallbacks callbacks) {
  calls.push_back("Load " + placement);
  answers.Run([this, placement, callbacks = std::move(callbacks)] {
    // A forced error wins over the missing-initialization check, so a test gets exactly the error
    // it set.
    std::optional<AdLoadError> error = loadError;
    if (!error && !_initialized) error = AdLoadError::NotInitialized;
    if (error) {
      if (callbacks.failed) callbacks.failed(placement, *error, "no ad loaded");
      return;
    }
    _loaded.insert(placement);
    if (callbacks.loaded) callbacks.loaded(placement);
  });
}

void RecordingRewardedAds::Show(const std::string& placement, AdShowCallbacks callbacks) {
  calls.push_back("Show " + placement);
  answers.Run([this, placement, callbacks = std::move(callbacks)] {
    std::optional<AdShowError> error = showError;
    if (!error && !_initialized) error = AdShowError::NotInitialized;
    // Checked last, so with no initialization and no load the caller gets NotInitialized.
    if (!error && !_loaded.contains(placement)) error = AdShowError::NotReady;
    if (error) {
      if (callbacks.failed) callbacks.failed(placement, *error, "the ad could not be shown");
      return;
    }
    // A failed show returns before this and leaves the ad loaded. After a successful one, a second
    // Show without a new Load gives NotReady.
    _loaded.erase(placement);  // an ad is shown once
    if (callbacks.started) callbacks.started(placement);
    if (clickDuringShow && callbacks.clicked) callbacks.clicked(placement);
    // Runs for whatever state `completion` holds, so the callback's argument tells a skipped ad
    // from a finished one.
    if (callbacks.completed) callbacks.completed(placement, completion);
  });
}

}  // namespace services
