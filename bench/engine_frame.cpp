// One frame of the runtime with a populated world: 1,000 active components, 1,000 pending
// timed calls and 1,000 suspended routines. The "Idle" case keeps every timer and routine
// waiting; the "Busy" case has each of them fire or resume once per frame.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

struct Host : engine::Component {
  engine::Routine Sleep(double seconds) {
    for (;;) co_await engine::WaitForSeconds(seconds);
  }
  engine::Routine EveryFrame() {
    for (;;) co_await engine::NextFrame();
  }
};

void Populate(bool busy) {
  for (int i = 0; i < 1000; ++i) {
    auto* g = engine::GameObject::Create("spinner");
    g->AddComponent<Spinner>();
  }
  auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
  int counter = 0;
  for (int i = 0; i < 1000; ++i) {
    if (busy)
      host->InvokeRepeating("tick" + std::to_string(i % 16), 0, 0, [&counter] { ++counter; });
    else
      host->Invoke("later" + std::to_string(i % 16), 1e6f, [&counter] { ++counter; });
    host->StartCoroutine(busy ? host->EveryFrame() : host->Sleep(1e9));
  }
}

void BM_Frame(benchmark::State& state) {
  engine::Logger::Instance().Capture(true);
  engine::Engine world;
  const bool busy = state.range(0) != 0;
  Populate(busy);
  world.Step(1.0 / 60);
  for (auto _ : state) world.Step(1.0 / 60);
  state.SetLabel(busy ? "Busy" : "Idle");
  engine::Logger::Instance().Capture(false);
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
