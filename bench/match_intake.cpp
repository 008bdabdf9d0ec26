// The match intake's reading step per message kind, against nlohmann::json::parse of the
// same text measured in the same run. The messages are a played match's, one JSON text a
// line, from the file named by BALOOT_MATCH_MESSAGES (for example the room messages of a
// match against the local server); each kind is named by its "event" (with the sub-event
// of a "GameGeneralUpdate" where it has one).
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/bcgs_data.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "ratios.h"

namespace {

std::map<std::string, std::vector<std::string>> LoadMessages(const char* path) {
  std::map<std::string, std::vector<std::string>> kinds;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    std::string kind = j.value("event", std::string("(none)"));
    if (kind == "GameGeneralUpdate" && j.contains("subEvent") && j["subEvent"].is_string())
      kind += "." + j["subEvent"].get<std::string>();
    kinds[kind].push_back(line);
    kinds["(all)"].push_back(line);
  }
  return kinds;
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
    benchmark::RegisterBenchmark(("JsonParse/" + kind).c_str(), [messages](
                                                                    benchmark::State& state) {
      for (auto _ : state)
        for (const std::string& text : *messages) {
          auto j = nlohmann::json::parse(text);
          benchmark::DoNotOptimize(j);
        }
    })->Unit(benchmark::kMicrosecond);
    pairs.push_back({kind + " read / parse", "Read/" + kind, "JsonParse/" + kind});
  }
  bench::RatioReporter reporter(pairs);
  return bench::RunWithRatios(argc, argv, reporter);
}
