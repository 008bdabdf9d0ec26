// A console reporter that also prints, after the run, the ratio of named pairs of
// benchmarks measured in the same run (real time per iteration, or a named counter).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Pair {
    std::string label;
    std::string subject;  // benchmark name (the part before any '/' arguments included)
    std::string peer;
  };
  explicit RatioReporter(std::vector<Pair> pairs) : _pairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        _times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // The real time per iteration of a benchmark of the run (negative when it did not run).
  double Time(const std::string& name) const {
    auto it = _times.find(name);
    return it == _times.end() ? -1 : it->second;
  }

  void PrintRatios() const {
    std::printf("\n%-40s %14s %14s %8s\n", "ratio", "subject", "peer", "x");
    for (const Pair& p : _pairs) {
      auto s = _times.find(p.subject), q = _times.find(p.peer);
      if (s == _times.end() || q == _times.end() || q->second <= 0) continue;
      std::printf("%-40s %14.3f %14.3f %8.3f\n", p.label.c_str(), s->second, q->second,
                  s->second / q->second);
    }
  }

 private:
  std::vector<Pair> _pairs;
  std::map<std::string, double> _times;
};

// Runs every registered benchmark with `reporter` and prints its ratios.
inline int RunWithRatios(int argc, char** argv, RatioReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
