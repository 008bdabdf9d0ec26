/*
 * Flies a card from a start pose to an end pose and reports its arrival. Both SetFlyTarget forms
 * store the flight through Begin and then set the end rotation; Update advances it by the clock
 * until Step lands the card.
 */
#include "table/card.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/time.h"

void Card::Begin(engine::Vector3 source, engine::Vector3 target, float duration, float scale,
                 VoidCallback cb) {
  // Starting a flight during another replaces it, and the earlier callback is dropped uncalled.
  // Position starts from the caller's source, rotation and scale from the card's present
  // transform.
  callback = std::move(cb);
  m_flying = true;
  m_flyTime = engine::Time::time();
  m_flyDuration = duration;
  m_flySource = source;
  m_flyTarget = target;
  m_flyRotationSouce = transform().rotation();
  m_flyScaleSource = transform().localScale().x;
  m_flyScale = scale;
}

void Card::SetFlyTarget(engine::Vector3 source, engine::Vector3 target, float duration, float scale,
                        bool randomizePos, VoidCallback cb) {
  if (randomizePos) {
    target.x += engine::Random::Range(-0.04f, 0.04f);
    target.y += engine::Random::Range(-0.01f, 0.01f);
    target.z = GetLastTableCardZPos();
  }
  Begin(source, target, duration, scale, std::move(cb));
  m_flyRotation = randomizePos
                      ? engine::Quaternion::Euler(0, 0, float(engine::Random::Range(-14, 14)))
                      : engine::Quaternion{};
}

void Card::SetFlyTarget(engine::Vector3 source, engine::Vector3 target, float duration,
                        engine::Quaternion rot, float scale, VoidCallback cb) {
  Begin(source, target, duration, scale, std::move(cb));
  m_flyRotation = rot;
}

float Card::GetLastTableCardZPos() {
  switch (engine::GameObject::FindGameObjectsWithTag(kTableCardTag).size()) {
    case 1:
      return 1.0f;
    case 2:
      return 0.9f;
    case 3:
      return 0.8f;
    case 4:
      return 0.7f;
    default:
      return 0.0f;
  }
}

void Card::Update() {
  if (m_flying) Step();
}

void Card::Step() {
  const float elapsed = engine::Time::time() - m_flyTime;
  // A zero duration counts as finished, which avoids the division and lands the card on the next
  // Update.
  const float t = m_flyDuration > 0 ? elapsed / m_flyDuration : 1.0f;
  auto& tr = transform();
  if (t < 1.0f) {
    tr.SetPosition(engine::Vector3::Lerp(m_flySource, m_flyTarget, t));
    const float s = engine::Mathf::Lerp(m_flyScaleSource, m_flyScale, t);
    tr.SetLocalScale({s, s, s});
    // Turning runs at double speed: half done at t = 0.25, complete at 0.5.
    tr.SetRotation(
        engine::Quaternion::Slerp(m_flyRotationSouce, m_flyRotation, std::min(2.0f * t, 1.0f)));
    return;
  }
  tr.SetPosition(m_flyTarget);
  tr.SetRotation(m_flyRotation);
  tr.SetLocalScale({m_flyScale, m_flyScale, m_flyScale});
  // Cleared before the callback runs, so a flight started there is not cancelled.
  m_flying = false;
  // The callback may destroy this card or start a new flight: take it first.
  VoidCallback done = std::move(callback);
  callback = nullptr;
  if (done) done();
}
