#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/bcgs_data.h"
#include "foundation/custom_delegates.h"

class Reward;

namespace Wheels {

// What the back end decided for a spin: the winning slice and what it pays.
class SpinResult {
 public:
  SpinResult(int32_t spinIndex, std::vector<std::shared_ptr<Reward>> spinRewards)
      : SpinIndex(spinIndex), SpinRewards(std::move(spinRewards)) {}

  int32_t SpinIndex = 0;
  std::vector<std::shared_ptr<Reward>> SpinRewards;
  // Whether the spin took a ticket rather than the period's free spin.
  bool UsedTicket = false;
  // The wheel's state after the spin, as the back end keeps it; empty when not given.
  std::shared_ptr<BCGSData> WheelState;
};

using WheelResultErrorDelegate =
    std::function<void(const CustomDelegates::ErrorResult&, const std::shared_ptr<SpinResult>&)>;

namespace BrainCloud {

class WheelsRequests {
 public:
  static constexpr const char* kSpinScript = "root/events/wheels/wheel_spin";

  // Spins the wheel of the ticket on the back end, which decides the slice and pays it:
  // del(none, result) on success, del(error, null) on a failure or an answer without a
  // slice.
  static void BCReq_WheelSpin(const std::string& playerId, const std::string& wheelTicketId,
                              WheelResultErrorDelegate del);
  // Reads the script's answer {"data": {"response": {"rewards", "spinResultIndex", ...}}};
  // null when it holds no slice index.
  static std::shared_ptr<SpinResult> ReadSpinAnswer(const std::string& response);
};

}  // namespace BrainCloud
}  // namespace Wheels
