#pragma once

// Every rule that differs from region to region, in one place. The defaults are the common
// Saudi rules the room server follows; a room may be given other values.

namespace devserver::rules {

struct RulesConfig {
  // A match ends once a team's total reaches this.
  int match_target = 152;

  // Kaboot (all eight tricks) scores this instead of the card points.
  int kaboot_sun = 44;
  int kaboot_hokum = 25;

  // Four aces are a Four hundred in Sun and a Hundred in Hokum; when this is cleared they
  // count as no project in Hokum.
  bool four_aces_hundred_in_hokum = true;

  // Sun may only be doubled while the taker's team has this many match points or more and
  // the doubling team fewer.
  int sun_double_threshold = 100;

  // Ashkel is open to the last two seats of the first bidding round only; this opens it in the
  // second round as well.
  bool ashkel_in_second_round = false;

  // After a Hokum bid in the second round the seats still to speak may bid Sun, as in the first.
  bool sun_over_hokum_in_second_round = true;

  // Hokum, trump led and the partner winning the trick: a follower must still beat the
  // highest trump when able (false), or may play any trump (true). Void in the led suit with
  // the partner winning, any card may be played either way.
  bool any_trump_under_partner = false;

  // In a Closed game nobody may lead trump while holding another suit. When false, only the
  // taker's team is bound.
  bool closed_binds_both_teams = true;

  // With a doubled round, each team's points are multiplied (false), or the team that wins the
  // round takes every point of it, multiplied (true).
  bool doubled_winner_takes_all = false;

  // A cheat call must also name the right kind of offence to be right.
  bool cheat_call_needs_type = false;
};

}  // namespace devserver::rules
