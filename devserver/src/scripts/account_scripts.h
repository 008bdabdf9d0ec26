#pragma once

#include <cstddef>

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// The account services beyond sign-in:
//   "authentication/RESET_EMAIL_PASSWORD" {"externalId"} (no session): mails a reset code
//       to the address of an e-mail login; the answer {} is the same whether or not the
//       address has one. At most one mail per address every kResetMailCoolDownMs
//       (kTooManyRequests otherwise). The code works once, for kResetCodeLifetimeMs.
//   "authentication/RESET_EMAIL_PASSWORD_WITH_TOKEN" {"externalId", "token", "newPassword"}
//       (no session): sets the new password and ends the account's sessions; a wrong,
//       used or expired code is kInvalidResetToken, and kMaxResetAttempts wrong codes void
//       the code.
//   "root/events/reports/report_user" {"reportType", "reportContent"}: keeps a user's
//       report (types "other", "suggestion", "issue", "profile", "chatTopic").
// Mails go to the "mail_outbox" table; with --testing, "root/testing/lastMail" {"to"}
// answers {"body"} of the latest mail to an address, and "root/testing/lastReport" {}
// answers {"reportType", "reportContent"} of the caller's latest report ({} when none).
void RegisterAccountScripts(cloud::Backend& backend);

inline constexpr int kInvalidResetToken = 40215;
inline constexpr int kTooManyRequests = 40335;
inline constexpr long long kResetMailCoolDownMs = 30'000;
inline constexpr long long kResetCodeLifetimeMs = 30 * 60'000;
inline constexpr int kMaxResetAttempts = 5;
inline constexpr size_t kMaxReportBytes = 4000;

}  // namespace devserver::scripts
