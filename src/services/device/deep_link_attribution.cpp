/*
 * Checks currency codes against a fixed list and answers a session start through the deferred
 * queue, so the callback gets `session` as it stands when the answer runs, not when it was asked
 * for.
 */
#include "services/device/deep_link_attribution.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace services {

// The match is exact: "usd" is unknown.
bool RecordingDeepLinkAttribution::IsKnownCurrency(const std::string& code) const {
  // ISO 4217 codes the attribution service accepts; an unknown code is sent without one.
  static constexpr std::array<std::string_view, 24> kKnown = {
      "AED", "AUD", "BHD", "BRL", "CAD", "CHF", "CNY", "EGP", "EUR", "GBP", "HKD", "INR",
      "JOD", "JPY", "KRW", "KWD", "MAD", "OMR", "QAR", "RUB", "SAR", "TRY", "USD", "ZAR"};
  return std::find(kKnown.begin(), kKnown.end(), code) != kKnown.end();
}

void RecordingDeepLinkAttribution::InitSession(
    std::function<void(const DeepLinkSession&)> callback) {
  ++sessionStarts;
  answers.Run([this, callback = std::move(callback)] {
    if (callback) callback(session);
  });
}

}  // namespace services
