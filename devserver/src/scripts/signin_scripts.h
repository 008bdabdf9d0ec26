#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// What the sign-in road needs beyond the standard services:
//   the authentication answer also carries "schedNotifsData", the come-back reminders of
//       sched_notifs.json in the seed folder;
//   "/root/events/promo_codes/promoCode_claim" {"promoCode"} → {"rewards": [...]} granted
//       once per user and code (promo_codes.json), or {"error": N}: kUnknownPromoCode,
//       kPromoCodeClaimed, kPromoCodeExpired.
void RegisterSignInScripts(cloud::Backend& backend);

inline constexpr int kUnknownPromoCode = 170;
inline constexpr int kPromoCodeClaimed = 171;
inline constexpr int kPromoCodeExpired = 172;

}  // namespace devserver::scripts
