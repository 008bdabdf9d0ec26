#include "scripts/main_scripts.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "backend/backend.h"
#include "backend/failure.h"

namespace devserver::scripts {

using backend::CallContext;
using backend::Failure;
using backend::Json;
using backend::Malformed;
namespace reason = backend::reason;

namespace {

// Categories whose "nothing worn" value is -1.
bool MayUnequip(const std::string& category) {
  return category == "badge" || category == "frame" || category == "nameEffect";
}

Json LoadGameplayConfig(const std::string& seedDir) {
  const std::string path = seedDir + "/gameplay_config.json";
  if (!std::filesystem::exists(path)) return Json::object();
  Json doc = backend::ReadJsonFile(path);
  return doc.is_object() ? doc : Json::object();
}

}  // namespace

void RegisterMainScripts(backend::Backend& b) {
  b.RegisterScript("root/events/user/user_load", [](CallContext& ctx, const Json&) {
    ctx.backend.users().SetMain(ctx.profileId, "lastOnlineDate", ctx.backend.Now());
    return Json{{"userData", ctx.backend.UserDataOf(ctx.profileId)}};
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

  // Wears a good the user owns (or the new-account default of its category; -1 takes a
  // badge, frame or name effect off).
  b.RegisterScript("root/events/user/user_equipItem", [](CallContext& ctx, const Json& args) {
    backend::Backend& be = ctx.backend;
    const std::string category = backend::RequireString(args, "equipCategory");
    const int64_t index = backend::RequireInt(args, "equipIndex");
    const std::string key = backend::EquipKey(category);
    if (key.empty()) throw Malformed("not an equippable category: " + category);
    bool allowed = (index == -1 && MayUnequip(category)) ||
                   be.users().DefaultEquip(key) == std::optional<int64_t>(index);
    if (!allowed) {
      for (const Json& item : be.users().Items(ctx.profileId)) {
        const std::string defId = item["defId"].get<std::string>();
        if (be.catalog().CategoryOf(defId) == category && backend::IndexOfGoodId(defId) == index &&
            item["quantity"].get<int64_t>() > 0) {
          allowed = true;
          break;
        }
      }
    }
    if (!allowed) throw Failure(400, reason::kNotOwned, "the user does not own that good");
    Json equips = be.users().Section(ctx.profileId, "equips");
    equips[key] = index;
    be.users().SetSection(ctx.profileId, "equips", equips);
    return Json{{"equips", equips}};
  });

  // Records a finished tutorial lesson; the first completion of a lesson names its reward.
  b.RegisterGsEvent("action_TutorialComplete", [](CallContext& ctx, const Json& attributes) {
    const int64_t lesson = backend::RequireInt(attributes, "tutorialIndex");
    if (lesson < 0 || lesson > 100) throw Malformed("\"tutorialIndex\" is out of range");
    backend::Backend& be = ctx.backend;
    const Json stats = be.users().Section(ctx.profileId, "stats");
    const int64_t last = stats.value("lastTutCompleted", int64_t{-1});
    Json out = Json::object();
    if (lesson > last) {
      be.users().AddStat(ctx.profileId, "lastTutCompleted", lesson - last);
      out["rewardID"] = "tutorial_" + std::to_string(lesson);
    }
    return out;
  });
}

}  // namespace devserver::scripts
