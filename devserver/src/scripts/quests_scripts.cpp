/*
 * Two script handlers change the quests kept in the caller's "miscData". Each opens a transaction
 * and lets Find load a copy of that section, bring overdue resets up to date and check the path
 * and order. The handler then edits the copy through the Target's references, writes the whole
 * section back with SetSection and commits last. A refusal is thrown before SetSection, so a
 * refused request stores neither its change nor the resets applied in memory.
 */
#include "scripts/quests_scripts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/quest_resets.h"
#include "cloud/user_data.h"
#include "store/database.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

namespace {

// The largest amount one progress report may carry (a points track moves by the coins or
// dates gained).
constexpr int64_t kMostProgress = 1000000;
constexpr const char* kCompletedAllQuests = "CompletedAllQuests";
constexpr const char* kPremiumPass = "pass_02";

// Reads leniently: a missing key or a value that is not a whole number (3.0 counts as such) gives
// the fallback, so each caller picks what absence means.
int64_t Int(const Json& quest, const char* key, int64_t fallback) {
  auto it = quest.find(key);
  return it != quest.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

std::string Trigger(const Json& quest) {
  auto it = quest.find("questTrigger");
  return it != quest.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The caller's quest paths and the one addressed, checked against the caller.
struct Target {
  // The loaded copy of the section. References from quests() and quest() point into it, so it must
  // outlive them and be the object passed to SetSection.
  Json misc;
  std::string path;
  int64_t order = 0;

  // operator[] would create a missing path, so this relies on the checks made by Find.
  Json& quests() { return misc["questPaths"][path]; }
  Json& quest() { return quests()[size_t(order)]; }
};

Target Find(CallContext& ctx, const Json& args) {
  if (cloud::RequireString(args, "playerId") != ctx.profile_id)
    throw cloud::Failure(403, kNotYourQuests, "the quests are not the caller's");
  Target t;
  t.path = cloud::RequireString(args, "questPath");
  t.order = cloud::RequireIntIn(args, "questOrder", 0, 1000);
  t.misc = ctx.backend.users().Section(ctx.profile_id, "miscData");
  // A path whose reset moment has passed is reset before the request reads it (stored with
  // the request's own change).
  if (t.misc.is_object() && t.misc.contains("questPaths"))
    cloud::ApplyQuestResets(t.misc["questPaths"], ctx.backend.Now());
  // The path must be a list, the order inside it and the entry an object; the handlers index
  // without further checks.
  const Json* paths = t.misc.contains("questPaths") ? &t.misc["questPaths"] : nullptr;
  if (!paths || !paths->is_object() || !paths->contains(t.path) || !(*paths)[t.path].is_array() ||
      t.order >= int64_t((*paths)[t.path].size()) || !(*paths)[t.path][size_t(t.order)].is_object())
    throw cloud::Failure(400, kUnknownQuest, "no such quest");
  return t;
}

// "completed" is worked out afresh each time, so a negative amount can take it back to 0; the
// claim marks are not touched. With 5 needed, 3 done and 4 added, the clamped progress is 5 and
// the quest completed.
void SetProgress(Json& quest, int64_t progress, bool clampTop) {
  const int64_t needed = std::max<int64_t>(Int(quest, "progressNeeded", 1), 0);
  progress = std::max<int64_t>(progress, 0);
  if (clampTop) progress = std::min(progress, needed);
  quest["progress"] = progress;
  quest["completed"] = progress >= needed ? 1 : 0;
}

Json UpdateProgress(CallContext& ctx, const Json& args) {
  store::Transaction tx(ctx.backend.database());
  Target t = Find(ctx, args);
  const int64_t amount = cloud::RequireIntIn(args, "questProgress", -kMostProgress, kMostProgress);
  Json& quests = t.quests();
  Json& quest = t.quest();
  if (Trigger(quest) == kCompletedAllQuests) {
    // Done when every other quest of the path is claimed; the amount says nothing.
    int64_t claimed = 0;
    for (size_t i = 0; i < quests.size(); ++i)
      if (int64_t(i) != t.order && Int(quests[i], "claimed", 0) == 1) ++claimed;
    // Recounted from the path's present length: with four quests, three claims are needed.
    quest["progressNeeded"] = int64_t(quests.size()) - 1;
    SetProgress(quest, claimed, true);
  } else {
    // Equal triggers at both ends mark a points track, where one gain moves all steps. The other
    // steps are not held to their top: with 10 and 20 needed and 15 gained on the first, it stops
    // at 10 while the second stands at 15.
    const bool track = !quests.empty() && Trigger(quests.front()) == Trigger(quests.back());
    if (track)
      for (size_t i = 0; i < quests.size(); ++i)
        if (int64_t(i) != t.order)
          SetProgress(quests[i], Int(quests[i], "progress", 0) + amount, false);
    SetProgress(quest, Int(quest, "progress", 0) + amount, true);
  }
  Json answer = {{"quest", quest}};
  ctx.backend.users().SetSection(ctx.profile_id, "miscData", t.misc);
  tx.Commit();
  return answer;
}

Json Claim(CallContext& ctx, const Json& args) {
  cloud::UserData& users = ctx.backend.users();
  store::Transaction tx(ctx.backend.database());
  Target t = Find(ctx, args);
  const bool premium = cloud::OptBool(args, "premium", false);
  Json& quest = t.quest();
  const char* claimKey = premium ? "premiumClaimed" : "claimed";
  // A missing "claimed" means open (0), a missing "premiumClaimed" means -1. The premium road
  // refuses only 1, because the pass decides whether it is open; on the normal road anything but 0
  // or 1 is locked.
  const int64_t claimed = Int(quest, claimKey, premium ? -1 : 0);
  if (Int(quest, "completed", 0) == 0)
    throw cloud::Failure(400, kQuestNotCompleted, "the quest is not completed");
  if (claimed == 1) throw cloud::Failure(400, kQuestAlreadyClaimed, "the quest is claimed");
  Json rewards = quest.value(premium ? "premiumRewards" : "rewards", Json::array());
  if (!rewards.is_array()) rewards = Json::array();
  if (premium && (rewards.empty() || !users.FindItemByDef(ctx.profile_id, kPremiumPass)))
    throw cloud::Failure(400, kQuestLocked, "the premium reward is not open to the caller");
  if (!premium && claimed != 0) throw cloud::Failure(400, kQuestLocked, "the quest is locked");
  // Marked before the answer is built, so the copy in the answer already shows the claim.
  quest[claimKey] = 1;
  Json answer = {{"quest", quest}, {"rewards", rewards}};
  // Stored before the grant, so this older copy of the section cannot overwrite anything the grant
  // itself writes.
  users.SetSection(ctx.profile_id, "miscData", t.misc);
  users.GrantRewards(ctx.profile_id, rewards);
  tx.Commit();
  return answer;
}

}  // namespace

void RegisterQuestsScripts(cloud::Backend& b) {
  b.RegisterScript("root/events/quests/quest_updateProgress", UpdateProgress);
  b.RegisterScript("root/events/quests/quest_claim", Claim);
}

}  // namespace devserver::scripts
