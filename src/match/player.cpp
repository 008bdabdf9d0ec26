/*
 * Reads a zero-based team number from a team id's last character.
 */
#include "match/player.h"

int32_t Player::TeamIndex() const {
  if (TeamID.empty()) return -1;
  const char last = TeamID.back();
  if (last < '0' || last > '9') return -1;
  return (last - '0') - 1;
}
