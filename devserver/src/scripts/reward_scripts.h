#pragma once

#include <cstdint>
#include <optional>

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// What boxes and wheels pay, decided here and granted in the same step, so a result is paid
// once and only to the caller.
//
// loot_boxes.json of the seed: per box id {"draws": N, "table": [{"weight", "reward"}, ...]}.
//   "root/events/user/user_openLootBox" {"lootBoxId"} takes one of the caller's boxes,
//       draws N entries of the box's table (by weight, with repeats), grants them and
//       answers the list of their rewards; refused with kNotOwned when the caller has none
//       of that box and NotFound for a box without a table.
// wheels.json of the seed: per wheel ticket id {"resetsEveryHours" (-1: at UTC midnight),
//   "slices": [{"weight", "reward"}, ...]}.
//   "root/events/wheels/wheel_spin" {"playerId", "wheelTicketId"} spins the caller's wheel:
//       the free spin of the period when it is unused, else one ticket of the wheel. It
//       draws a slice, grants its reward and answers {"rewards": [reward],
//       "spinResultIndex": slice, "spinType": "free" or "ticket", "wheel": the user's
//       updated "wheels" entry}. Refused with AccessDenied for another player's id,
//       kNoSpinLeft when the free spin is used and the caller has no ticket, NotFound for a
//       wheel that is not configured.
// The draws come from one generator seeded by `seed` (the server's --seed), else at random.
inline constexpr int kNoSpinLeft = 40480;
void RegisterRewardScripts(cloud::Backend& backend, std::optional<uint64_t> seed);

}  // namespace devserver::scripts
