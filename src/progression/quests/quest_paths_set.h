#pragma once

#include "foundation/typed_events.h"

class BCGSData;

namespace Quests {

// The quest paths of a user, from "miscData"."questPaths": {"keys": [path names], per name
// the list of its quests, and "pathsInfo" (optional): per name {"resetInHours",
// "secsTillReset", "isOrdered"}}. A path without an entry there (or with an unusable one)
// never resets and is not ordered; its quests have no premium claim (-1) unless the server
// says otherwise.
class QuestPathsSet {
 public:
  QuestPathsSet() = default;
  explicit QuestPathsSet(const BCGSData& data);

  // Path name -> path, in the order of "keys".
  QuestPathsMap QuestPaths;
};

}  // namespace Quests
