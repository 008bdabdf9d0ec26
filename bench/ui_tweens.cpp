// One frame of the runtime with many animations running: 1,000 tweens of the tweening
// face ("Tweens"), 1,000 tween components of the widget toolkit ("Tweeners"), and the
// tree dump of 1,000 labelled widgets ("DumpTree").
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "ui/dump_tree.h"
#include "ui/tween.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

// Gives each benchmark function its own engine. GameObject::Create is handed no engine, so the
// callers make this one first and hold it until their loop ends.
std::unique_ptr<engine::Engine> Fresh() {
  engine::Logger::Instance().Capture(true);
  engine::Engine::Options o;
  o.manualClock = true;
  return std::make_unique<engine::Engine>(o);
}

void Tweens(benchmark::State& state) {
  auto e = Fresh();
  for (int i = 0; i < 1000; ++i) {
    auto* g = engine::GameObject::Create("t");
    // Loops without end: a half-second move that finished would leave later iterations timing an
    // idle world.
    ui::tweens::LocalMove(g->transform(), {100, 50, 0}, 0.5f)
        .SetLoops(-1, ui::LoopType::Yoyo)
        .SetEase(ui::Ease::InOutQuad);
  }
  // One untimed frame, so that first-frame work stays out of the measurement.
  e->AdvanceFrames(1);
  for (auto _ : state) e->AdvanceFrames(1);
}
BENCHMARK(Tweens);

void Tweeners(benchmark::State& state) {
  auto e = Fresh();
  for (int i = 0; i < 1000; ++i) {
    auto* g = engine::GameObject::Create("t");
    g->AddComponent<ui::Sprite>();
    auto* t = g->AddComponent<ui::TweenAlpha>();
    t->from = 0;
    t->to = 1;
    t->duration = 0.5f;
    // Ping-pong keeps the fade running between 0 and 1 for however many iterations the library
    // picks.
    t->style = ui::Tweener::Style::PingPong;
  }
  e->AdvanceFrames(1);
  for (auto _ : state) e->AdvanceFrames(1);
}
BENCHMARK(Tweeners);

void DumpTree(benchmark::State& state) {
  auto e = Fresh();
  auto* root = engine::GameObject::Create("Root");
  root->AddComponent<ui::Panel>();
  for (int i = 0; i < 1000; ++i) {
    // A flat tree: 1,000 siblings under one root, with differing names and texts but one shared
    // sprite name.
    auto* g = engine::GameObject::Create("Item" + std::to_string(i), &root->transform());
    g->AddComponent<ui::Label>()->text = "Player " + std::to_string(i);
    g->AddComponent<ui::Sprite>()->spriteName = "avatar_07";
  }
  // No frame is advanced here; each iteration includes building and freeing the returned text.
  for (auto _ : state) benchmark::DoNotOptimize(ui::DumpTreeString());
}
BENCHMARK(DumpTree);

}  // namespace
