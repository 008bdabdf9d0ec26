#include "scripts/main_scripts.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Failure;
using cloud::Json;
using cloud::Malformed;
namespace reason = cloud::reason;

namespace {

// Categories whose "nothing worn" value is -1.
bool MayUnequip(const std::string& category) {
  return category == "badge" || category == "frame" || category == "nameEffect";
}

Json LoadGameplayConfig(const std::string& seedDir) {
  const std::string path = seedDir + "/gameplay_config.json";
  if (!std::filesystem::exists(path)) return Json::object();
  Json doc = cloud::ReadJsonFile(path);
  return doc.is_object() ? doc : Json::object();
}

}  // namespace

void RegisterMainScripts(cloud::Backend& b) {
  b.RegisterScript("root/events/user/user_load", [](CallContext& ctx, const Json&) {
    ctx.backend.users().SetMain(ctx.profile_id, "lastOnlineDate", ctx.backend.Now());
    return Json{{"userData", ctx.backend.UserDataOf(ctx.profile_id)}};
  });

  const Json gameplay = LoadGameplayConfig(b.seedDir());
  b.RegisterScript("root/_s2s/getGameplayConfig", [gameplay](CallContext&, const Json& args) {
    Json out = Json::object();
    for (auto it = gameplay.begin(); it != gameplay.end(); ++it) {
      if (it.key() != "additional") out[it.key()] = it.value();
    }
    const Json additional = gameplay.value("additional", Json::object());
    if (args.contains("additionalEntityTypes")) {
      if (!args["additionalEntityTypes"].is_array()) {
        throw Malformed("\"additionalEntityTypes\" must be a list");
      }
      for (const Json& type : args["additionalEntityTypes"]) {
        if (type.is_string() && additional.contains(type.get<std::string>())) {
          out[type.get<std::string>()] = additional[type.get<std::string>()];
        }
      }
    }
    return out;
  });

  // Wears a good the user owns and whose time has not run out (or the new-account default of
  // its category; -1 takes a badge, frame or name effect off).
  b.RegisterScript("root/events/user/user_equipItem", [](CallContext& ctx, const Json& args) {
    cloud::Backend& be = ctx.backend;
    const std::string category = cloud::RequireString(args, "equipCategory");
    const int64_t index = cloud::RequireInt(args, "equipIndex");
    const std::string key = cloud::EquipKey(category);
    if (key.empty()) throw Malformed("not an equippable category: " + category);
    bool allowed = (index == -1 && MayUnequip(category)) ||
                   be.users().DefaultEquip(key) == std::optional<int64_t>(index);
    if (!allowed) {
      for (const Json& item : be.users().Items(ctx.profile_id)) {
        const std::string defId = item["defId"].get<std::string>();
        if (be.catalog().CategoryOf(defId) == category && cloud::IndexOfGoodId(defId) == index &&
            item["quantity"].get<int64_t>() > 0 && !be.users().IsExpired(item)) {
          allowed = true;
          break;
        }
      }
    }
    if (!allowed) throw Failure(400, reason::kNotOwned, "the user does not own that good");
    Json equips = be.users().Equips(ctx.profile_id);
    equips[key] = index;
    be.users().SetSection(ctx.profile_id, "equips", equips);
    return Json{{"equips", equips}};
  });

  // The newer back end's lesson completion: {"tutorialIndex": "0"} (the lesson as a decimal
  // text). The first completion of a lesson records it and grants its reward, which the
  // answer names as {"reward": {...}}; a lesson sent again (a claim the client kept after a
  // lost answer) names the same reward without granting it twice.
  b.RegisterScript("root/events/user/user_completeTutorial", [](CallContext& ctx,
                                                                const Json& args) {
    const std::string text = cloud::RequireString(args, "tutorialIndex");
    if (text.size() != 1 || text[0] < '0' || text[0] > '3')
      throw Malformed("\"tutorialIndex\" must be a lesson from \"0\" to \"3\"");
    const int64_t lesson = text[0] - '0';
    cloud::Backend& be = ctx.backend;
    const Json stats = be.users().Section(ctx.profile_id, "stats");
    const int64_t last = stats.value("lastTutCompleted", int64_t{-1});
    const Json reward = {{"type", "money"}, {"currency", "coins"}, {"amount", 100 * (lesson + 1)}};
    if (lesson > last) {
      be.users().AddStat(ctx.profile_id, "lastTutCompleted", lesson - last);
      be.users().GrantRewards(ctx.profile_id, Json::array({reward}));
    }
    return Json{{"reward", reward}};
  });

  // Records a finished tutorial lesson; the first completion of a lesson names its reward.
  b.RegisterGsEvent("action_TutorialComplete", [](CallContext& ctx, const Json& attributes) {
    const int64_t lesson = cloud::RequireInt(attributes, "tutorialIndex");
    if (lesson < 0 || lesson > 100) throw Malformed("\"tutorialIndex\" is out of range");
    cloud::Backend& be = ctx.backend;
    const Json stats = be.users().Section(ctx.profile_id, "stats");
    const int64_t last = stats.value("lastTutCompleted", int64_t{-1});
    Json out = Json::object();
    if (lesson > last) {
      be.users().AddStat(ctx.profile_id, "lastTutCompleted", lesson - last);
      out["rewardID"] = "tutorial_" + std::to_string(lesson);
    }
    return out;
  });
}

}  // namespace devserver::scripts
