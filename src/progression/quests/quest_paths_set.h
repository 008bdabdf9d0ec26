#pragma once

#include "data/bcgs_data.h"

namespace Quests {

// The quest paths of a user, from "miscData"."questPaths".
// The section is kept as read until its owner's model parses it.
class QuestPathsSet {
 public:
  explicit QuestPathsSet(const BCGSData& data) : Source(data) {}

  // The section as the user data holds it.
  BCGSData Source;
};

}  // namespace Quests
