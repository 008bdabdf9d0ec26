#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math.h"

class CardRef;

// A card object on the table. It flies from a start pose to a target pose over a fixed
// time, reading the frame's time, and calls its callback once on arrival.
class Card : public engine::Component {
 public:
  using VoidCallback = std::function<void()>;
  static constexpr std::string_view CARD_BACK_PREFIX = "cardBg_";
  static constexpr std::string_view kTableCardTag = "tag_tableCard";

  std::shared_ptr<CardRef> Def;

  // With randomizePos the card lands a little off the target (x within 0.04, y within 0.01)
  // at the depth of the cards on the table, turned by a few degrees; otherwise at the
  // target, unturned.
  void SetFlyTarget(engine::Vector3 source, engine::Vector3 target, float duration, float scale,
                    bool randomizePos, VoidCallback callback);
  void SetFlyTarget(engine::Vector3 source, engine::Vector3 target, float duration,
                    engine::Quaternion rot, float scale, VoidCallback callback);
  bool IsFlying() const { return m_flying; }

  // The depth of the newest card on the table: 1.0 for the first of a trick down to 0.7
  // for the fourth, 0 for any other count of cards tagged as on the table.
  static float GetLastTableCardZPos();

  void Update() override;

 private:
  void Begin(engine::Vector3 source, engine::Vector3 target, float duration, float scale,
             VoidCallback callback);
  void Step();

  bool m_flying = false;
  float m_flyTime = 0;
  float m_flyDuration = 0;
  float m_flyScaleSource = 1;
  float m_flyScale = 1;
  engine::Vector3 m_flySource{};
  engine::Vector3 m_flyTarget{};
  engine::Quaternion m_flyRotationSouce{};
  engine::Quaternion m_flyRotation{};
  VoidCallback callback;
};
