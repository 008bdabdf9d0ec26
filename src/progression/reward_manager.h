#pragma once

#include <memory>
#include <vector>

#include "progression/reward.h"

class User;

// Applies payouts and local debits to the user model: statistics, wallet and inventory,
// raising the local user loader's events once per reward, in list order. It only changes
// the phone's copy; the request that produced the rewards has already been answered, and
// the next reload of the user data replaces the copy.
class RewardManager {
 public:
  // Grants each reward in order to `userInstance`, the signed-in user when null.
  static void Reward(const std::vector<std::shared_ptr<::Reward>>& rewards,
                     const std::shared_ptr<User>& userInstance);
  static void Reward(const std::shared_ptr<::Reward>& reward,
                     const std::shared_ptr<User>& userInstance);
  // Takes each entry away from the signed-in user, in order.
  static void Consume(const std::vector<std::shared_ptr<::Reward>>& consumes);
  static void Consume(const std::shared_ptr<::Reward>& reward);
};
