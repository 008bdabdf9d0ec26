// The match intake per message kind, against nlohmann::json::parse of the same text
// measured in the same run. Read: the text to a data bag. Intake: what the challenge
// processor does with every message before it hands the sub-events to their readers (the
// bag, its event, number and challenge, the repeat key of an update and the lookup of
// every sub-event, the room of a "GameInited" or "RoomInfoUpdated"). IntakeCopying: the
// same with the copies it made before (the repeat key written as text from a copy of the
// message, twice; the room read from a copy, each player from a copy). The messages are a
// played match's, one JSON text a line, from the file named by BALOOT_MATCH_MESSAGES
// (scripts/capture-match-messages records one against the local server); each kind is
// named by its "event" (with the first sub-event of a "GameGeneralUpdate").
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/json_data_fetcher.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "match/base_challenge_processor.h"
#include "match/room_info.h"
#include "ratios.h"

namespace {

// The sub-events an update may carry, in the order the processor looks for them.
constexpr const char* kSubEvents[] = {
    "SawaTaken",       "CheatCalled",      "CheatUpdated",   "CheatResult", "GameStarted",
    "BidStateUpdated", "GameRoundStarted", "TurnCardPlayed", "TrickEnded",  "RoundFinished",
    "NewDeckCreated",  "CounterOnPlayer",  "UpForBidding",   "UpForTurn"};

std::map<std::string, std::vector<std::string>> LoadMessages(const char* path) {
  std::map<std::string, std::vector<std::string>> kinds;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    std::string kind = j.value("event", std::string("(none)"));
    if (kind == "GameGeneralUpdate") {
      // By its first sub-event (the room server names none apart).
      for (const char* sub : kSubEvents)
        if (j.contains(sub)) {
          kind += std::string(".") + sub;
          break;
        }
    }
    kinds[kind].push_back(line);
    kinds["(all)"].push_back(line);
  }
  return kinds;
}

// The repeat key as it was made before: the message copied without its date and written.
uint64_t CopyingContentKey(const BCGSData& message) {
  auto map = message.BaseData();
  if (!map) return 0;
  BCGSMap copy = *map;
  copy.erase("date");
  return std::hash<std::string>{}(BCGSData(std::move(copy)).JSON());
}

// The room as it was read before: from a copy of the room object, each player from a copy.
size_t CopyingRoom(const GSData& data) {
  auto roomBag = data.GetBCGSData("roomInfo");
  if (!roomBag) return 0;
  size_t players = 0;
  if (auto list = roomBag->GetObjectList("playersData"))
    for (const auto& value : *list)
      if (auto map = value.AsMap()) {
        BCGSData element(*map);
        benchmark::DoNotOptimize(element.GetBCGSData("replacedPlayer"));
        ++players;
      }
  try {
    auto room = JSONDataFetcher::JSONToRoomProp(*roomBag, "room");
    return players + room->PlayersData.size();
  } catch (const DataError&) {
    return players;
  }
}

size_t Room(const GSData& data) {
  auto roomBag = data.GetGSData("roomInfo");
  if (!roomBag) return 0;
  try {
    return JSONDataFetcher::JSONToRoomProp(*roomBag, "room")->PlayersData.size();
  } catch (const DataError&) {
    return 0;
  }
}

// One message through the intake's steps; `copying`: as it was before.
size_t Intake(const std::string& text, bool copying) {
  GSData data(text);
  const std::string event = data.GetString("event").value_or("");
  const auto priority = data.ContainsKey("msgPriority") ? data.GetInt("msgPriority") : std::nullopt;
  const std::string challengeID = data.GetString("challengeID").value_or("");
  benchmark::DoNotOptimize(priority);
  benchmark::DoNotOptimize(challengeID);
  size_t found = 0;
  if (event == "GameGeneralUpdate") {
    if (copying) {
      // Once to look for a repeat, once more when taken in.
      benchmark::DoNotOptimize(CopyingContentKey(data));
      benchmark::DoNotOptimize(CopyingContentKey(data));
    } else {
      benchmark::DoNotOptimize(BaseChallengeProcessor::ContentKey(data));
    }
    for (const char* name : kSubEvents)
      if (auto sub = data.GetGSData(name)) found += sub->BaseData()->size();
  } else if (event == "GameInited" || event == "RoomInfoUpdated") {
    found = copying ? CopyingRoom(data) : Room(data);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Logger::Instance().Capture(true);
  const char* path = std::getenv("BALOOT_MATCH_MESSAGES");
  if (!path) {
    std::fprintf(stderr, "BALOOT_MATCH_MESSAGES names no file of match messages\n");
    return 2;
  }
  static auto kinds = LoadMessages(path);
  std::vector<bench::RatioReporter::Pair> pairs;
  for (auto& [kind, texts] : kinds) {
    const std::vector<std::string>* messages = &texts;
    benchmark::RegisterBenchmark(("Read/" + kind).c_str(), [messages](benchmark::State& state) {
      for (auto _ : state)
        for (const std::string& text : *messages) {
          GSData bag(text);
          benchmark::DoNotOptimize(bag.BaseData());
        }
      state.counters["messages"] = double(messages->size());
    })->Unit(benchmark::kMicrosecond);
    for (const bool copying : {false, true})
      benchmark::RegisterBenchmark(
          ((copying ? "IntakeCopying/" : "Intake/") + kind).c_str(),
          [messages, copying](benchmark::State& state) {
            for (auto _ : state)
              for (const std::string& text : *messages)
                benchmark::DoNotOptimize(Intake(text, copying));
            state.counters["per_message"] = benchmark::Counter(
                double(messages->size()),
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
          })
          ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("JsonParse/" + kind).c_str(), [messages](
                                                                    benchmark::State& state) {
      for (auto _ : state)
        for (const std::string& text : *messages) {
          auto j = nlohmann::json::parse(text);
          benchmark::DoNotOptimize(j);
        }
    })->Unit(benchmark::kMicrosecond);
    pairs.push_back({kind + " read / parse", "Read/" + kind, "JsonParse/" + kind});
    pairs.push_back({kind + " intake / parse", "Intake/" + kind, "JsonParse/" + kind});
    pairs.push_back({kind + " intake / copying", "Intake/" + kind, "IntakeCopying/" + kind});
  }
  bench::RatioReporter reporter(pairs);
  return bench::RunWithRatios(argc, argv, reporter);
}
