/*
 * Reads a cheat record from message data, throwing on a missing required number.
 */
#include "table/cheating_data.h"

#include <string>
#include <string_view>

#include "data/bcgs_data.h"
#include "data/data_error.h"

namespace {
int32_t Required(const BCGSData& data, std::string_view key) {
  // An absent key and a value that yields no integer end in the same error.
  auto value = data.ContainsKey(key) ? data.GetInt(key) : std::nullopt;
  if (!value) throw DataError("a cheat record without a whole \"" + std::string(key) + "\"");
  return *value;
}
}  // namespace

// Members are read in declaration order, so the error names the first bad key, and a throw leaves
// no half-filled record.
CheatingData::CheatingData(const BCGSData& data)
    : CheatCallerIndex(Required(data, "cheatCallerIndex")),
      CheaterIndex(Required(data, "cheaterIndex")),
      CheatingType(::CheatingType(Required(data, "cheatingType"))),
      CheatTrickIndex(Required(data, "cheatTrickIndex")),
      CheatCardIndex(Required(data, "cheatCardIndex")),
      ProofCardIndex(Required(data, "proofCardIndex")),
      CheatingResult(data.ContainsKey("cheatingResult") ? data.GetInt("cheatingResult").value_or(0)
                                                        : 0) {}
