#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/enum_names.h"

class BCGSData;

// The rule a cheat call names; travels as its number.
enum class CheatingType : int32_t {
  NO_CHEAT_TYPE = 0,
  QAYD_QATE3 = 1,
  MA_DAQQ_B_HUKUM = 2,
  MA_KABAR_B_HUKUM = 3,
  RABBA3_FE_DOUBLE = 4,
};
inline constexpr std::array<EnumEntry<CheatingType>, 5> kCheatingTypeNames{{
    ENUM_ENTRY(CheatingType, NO_CHEAT_TYPE),
    ENUM_ENTRY(CheatingType, QAYD_QATE3),
    ENUM_ENTRY(CheatingType, MA_DAQQ_B_HUKUM),
    ENUM_ENTRY(CheatingType, MA_KABAR_B_HUKUM),
    ENUM_ENTRY(CheatingType, RABBA3_FE_DOUBLE),
}};
constexpr std::span<const EnumEntry<CheatingType>> EnumEntries(CheatingType) {
  return kCheatingTypeNames;
}

// One cheat call: who called, whom it accuses, the offending trick and card, the proof card
// and, once judged, the result (1 right, 0 or less wrong).
struct CheatingData {
  int32_t CheatCallerIndex = 0;
  int32_t CheaterIndex = 0;
  // As sent: a number outside the enumeration is kept as that number.
  ::CheatingType CheatingType = CheatingType::NO_CHEAT_TYPE;
  int32_t CheatTrickIndex = 0;
  int32_t CheatCardIndex = 0;
  // -1 when there is none.
  int32_t ProofCardIndex = 0;
  int32_t CheatingResult = 0;

  CheatingData() = default;
  // From a cheat object: "cheatCallerIndex", "cheaterIndex", "cheatTrickIndex",
  // "cheatCardIndex", "proofCardIndex" and "cheatingType" are required (DataError without
  // them); "cheatingResult" reads 0 when absent.
  explicit CheatingData(const BCGSData& data);

  bool operator==(const CheatingData&) const = default;
};
