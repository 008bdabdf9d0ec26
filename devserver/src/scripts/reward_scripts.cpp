/*
 * Registration reads the box and wheel tables of the seed, checks them and hands them to both
 * handlers through one shared Tables object. Because a bad table stops registration with an
 * exception, the handlers index "table", "slices" and "draws" without checking again. Both draw
 * from the same generator, so with a fixed seed the results depend on the order in which boxes are
 * opened and wheels spun. Each handler finishes its checks before it draws, then takes the price
 * and grants the rewards.
 */
#include "scripts/reward_scripts.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Failure;
using cloud::Json;
namespace reason = cloud::reason;

namespace {

// The error text in RegisterRewardScripts spells out this number, so change both together.
constexpr int64_t kMostDraws = 20;
// Keeps the sum of weights in DrawIndex far from overflowing 64 bits.
constexpr int64_t kMostWeight = 1'000'000;

// SplitMix64: the same draws from the same seed on every platform.
class Draws {
 public:
  explicit Draws(uint64_t seed) : state_(seed) {}
  // Only the addition changes the state; the mixing below works on a copy, so the sequence is
  // fixed by the seed alone.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, bound), bound > 0.
  uint64_t Below(uint64_t bound) {
    // The largest multiple of bound that fits. Values from there up are drawn again, since a plain
    // remainder would favour the low results: for bound 10 the top six values are rejected.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do {
      x = Next();
    } while (x >= limit);
    return x % bound;
  }

 private:
  uint64_t state_;
};

// Checks a weighted table of the seed: a non-empty list of {"weight" 1.., "reward" object}.
void CheckTable(const Json& table, const std::string& what) {
  if (!table.is_array() || table.empty())
    throw std::runtime_error(what + " must be a non-empty list");
  for (const Json& entry : table) {
    if (!entry.is_object() || !entry.contains("reward") || !entry["reward"].is_object())
      throw std::runtime_error(what + ": every entry needs a \"reward\" object");
    // An entry without a weight counts as 1, the same default DrawIndex uses; the two must agree.
    const Json weight = entry.value("weight", Json(1));
    if (!weight.is_number_integer() || weight.get<int64_t>() < 1 ||
        weight.get<int64_t>() > kMostWeight)
      throw std::runtime_error(what + ": \"weight\" must be a whole number from 1");
  }
}

// Walks the table, taking each weight off the pick until it falls inside an entry. With weights 1,
// 3 and 6 a pick of 4 becomes 3, then 0, and lands on index 2. The table must have passed
// CheckTable, since an empty one would give a bound of 0.
size_t DrawIndex(Draws& draws, const Json& table) {
  uint64_t total = 0;
  for (const Json& entry : table) total += entry.value("weight", int64_t{1});
  uint64_t pick = draws.Below(total);
  for (size_t i = 0; i < table.size(); ++i) {
    const uint64_t weight = table[i].value("weight", int64_t{1});
    if (pick < weight) return i;
    pick -= weight;
  }
  // The pick is below the sum of the weights, so the loop has already returned.
  return table.size() - 1;
}

// A missing file counts as an empty object: the server still starts, and requests for those boxes
// or wheels answer NotFound.
Json ReadSeedObject(const std::string& path) {
  if (!std::filesystem::exists(path)) return Json::object();
  Json doc = cloud::ReadJsonFile(path);
  if (!doc.is_object()) throw std::runtime_error(path + " must be an object");
  return doc;
}

// Filled by position in RegisterRewardScripts, so the order of the fields matters.
struct Tables {
  Json boxes;
  Json wheels;
  Draws draws;
};

Json OpenLootBox(Tables& t, CallContext& ctx, const Json& args) {
  cloud::UserData& users = ctx.backend.users();
  const std::string boxId = cloud::RequireString(args, "lootBoxId");
  auto box = t.boxes.find(boxId);
  if (box == t.boxes.end()) throw cloud::NotFound("no such loot box");
  const std::optional<Json> owned = users.FindItemByDef(ctx.profile_id, boxId);
  if (!owned || owned->value("quantity", int64_t{0}) < 1)
    throw Failure(400, reason::kNotOwned, "the user has no box of that kind");
  // Registration has checked the table and written "draws" into each box, so both can be read
  // directly.
  const Json& table = (*box)["table"];
  Json rewards = Json::array();
  for (int64_t i = 0; i < (*box)["draws"].get<int64_t>(); ++i)
    rewards.push_back(table[DrawIndex(t.draws, table)]["reward"]);
  users.AddItem(ctx.profile_id, boxId, -1);
  users.GrantRewards(ctx.profile_id, rewards);
  return rewards;
}

Json SpinWheel(Tables& t, CallContext& ctx, const Json& args) {
  cloud::UserData& users = ctx.backend.users();
  if (cloud::RequireString(args, "playerId") != ctx.profile_id)
    throw cloud::AccessDenied("a wheel is spun only by its owner");
  const std::string ticketId = cloud::RequireString(args, "wheelTicketId");
  auto wheel = t.wheels.find(ticketId);
  if (wheel == t.wheels.end()) throw cloud::NotFound("no such wheel");
  Json misc = users.Section(ctx.profile_id, "miscData");
  if (!misc.contains("wheels") || !misc["wheels"].is_object()) misc["wheels"] = Json::object();
  Json entry = misc["wheels"].value(ticketId, Json::object());
  if (!entry.is_object()) entry = Json::object();
  // Taken from the seed on each spin, before the free spin is judged, so a changed period also
  // applies to entries stored earlier.
  entry["resetsEveryHours"] = wheel->value("resetsEveryHours", Json(-1));
  const int64_t now = ctx.backend.Now();
  std::string spinType = "free";
  if (cloud::WheelFreeSpinAvailable(entry, now)) {
    // Changes only the local copy; it is stored below, together with the rest of the section.
    entry["consumedDailySpin"] = 1;
    entry["lastDailySpinUseDate"] = now;
  } else {
    const std::optional<Json> tickets = users.FindItemByDef(ctx.profile_id, ticketId);
    if (!tickets || tickets->value("quantity", int64_t{0}) < 1)
      throw Failure(400, kNoSpinLeft, "the free spin is used and there is no ticket");
    users.AddItem(ctx.profile_id, ticketId, -1);
    spinType = "ticket";
  }
  const Json& slices = (*wheel)["slices"];
  const size_t index = DrawIndex(t.draws, slices);
  // A wheel pays one reward, wrapped in a list because GrantRewards and the answer both use lists.
  const Json rewards = Json::array({slices[index]["reward"]});
  misc["wheels"][ticketId] = entry;
  users.SetSection(ctx.profile_id, "miscData", misc);
  users.GrantRewards(ctx.profile_id, rewards);
  return Json{
      {"rewards", rewards}, {"spinResultIndex", index}, {"spinType", spinType}, {"wheel", entry}};
}

}  // namespace

// Without a seed, two 32-bit values from random_device make up the 64-bit one.
void RegisterRewardScripts(cloud::Backend& b, std::optional<uint64_t> seed) {
  auto tables = std::make_shared<Tables>(Tables{
      ReadSeedObject(b.seedDir() + "/loot_boxes.json"),
      ReadSeedObject(b.seedDir() + "/wheels.json"),
      Draws(seed ? *seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}())});
  for (auto& [id, box] : tables->boxes.items()) {
    if (!box.is_object()) throw std::runtime_error("loot box " + id + " must be an object");
    CheckTable(box.value("table", Json()), "loot box " + id);
    const Json draws = box.value("draws", Json(1));
    if (!draws.is_number_integer() || draws.get<int64_t>() < 1 || draws.get<int64_t>() > kMostDraws)
      throw std::runtime_error("loot box " + id + ": \"draws\" must be from 1 to 20");
    // Writes the default of 1 back into the box, so that OpenLootBox finds the key even where the
    // seed file leaves it out.
    box["draws"] = draws;
  }
  for (auto& [id, wheel] : tables->wheels.items()) {
    if (!wheel.is_object()) throw std::runtime_error("wheel " + id + " must be an object");
    CheckTable(wheel.value("slices", Json()), "wheel " + id);
  }
  b.RegisterScript(
      "root/events/user/user_openLootBox",
      [tables](CallContext& ctx, const Json& args) { return OpenLootBox(*tables, ctx, args); });
  b.RegisterScript("root/events/wheels/wheel_spin", [tables](CallContext& ctx, const Json& args) {
    return SpinWheel(*tables, ctx, args);
  });
}

}  // namespace devserver::scripts
