#pragma once

#include <cstdint>
#include <vector>

#include "data/match_enums.h"

// One declared project: its kind and the card indexes that make it.
struct Project {
  ProjectType Type = ProjectType::Sira;
  std::vector<int32_t> Cards;

  Project() = default;
  Project(ProjectType type, std::vector<int32_t> cards) : Type(type), Cards(std::move(cards)) {}

  // 20, 50, 100 and 200 (four aces are worth 200 on the score sheet, not 400); a kind the
  // client does not know scores nothing.
  int32_t Score() const;

  bool operator==(const Project&) const = default;
};
