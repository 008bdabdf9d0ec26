// The data bag's JSON reader and writer on any text. The writer's text must read back to a
// value that writes the same text again (write -> read -> write is stable), and every getter
// of the bag must answer on every key without failing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/bcgs_data.h"
#include "engine/log.h"
#include "fuzz/fuzz_check.h"

namespace {

void ReadEveryKey(const BCGSData& bag, int depth) {
  auto map = bag.BaseData();
  if (!map || depth > 4) return;
  for (const auto& [key, value] : *map) {
    (void)bag.GetString(key);
    (void)bag.GetBoolean(key);
    (void)bag.GetInt(key);
    (void)bag.GetLong(key);
    (void)bag.GetFloat(key);
    (void)bag.GetDouble(key);
    (void)bag.GetDate(key);
    (void)bag.GetIntList(key);
    (void)bag.GetLongList(key);
    (void)bag.GetFloatList(key);
    (void)bag.GetDoubleList(key);
    (void)bag.GetStringList(key);
    if (auto nested = bag.GetBCGSData(key)) ReadEveryKey(*nested, depth + 1);
    if (auto list = bag.GetObjectList(key)) {
      for (const auto& item : *list) {
        (void)item.ToInt32();
        (void)item.ToInt64();
        (void)item.ToFloat();
        (void)item.ToDouble();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Logger::Instance().Capture(true, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Logger::Instance().Clear();

  std::string error;
  if (auto value = BCGSJson::TryParse(text, &error)) {
    const std::string first = BCGSJson::To(*value);
    std::string again;
    auto reread = BCGSJson::TryParse(first, &again);
    FUZZ_CHECK(reread.has_value(), "the writer's text does not read back (%s): %s", again.c_str(),
               first.c_str());
    const std::string second = BCGSJson::To(*reread);
    FUZZ_CHECK(first == second, "write -> read -> write changed\n%s\n%s", first.c_str(),
               second.c_str());
  }

  const BCGSData bag(text);
  ReadEveryKey(bag, 0);
  if (bag.HasMap()) {
    const std::string first = bag.ToString();
    const BCGSData copy(first);
    FUZZ_CHECK(copy.HasMap(), "the bag's text does not read back: %s", first.c_str());
    FUZZ_CHECK(copy.ToString() == first, "the bag's round trip changed\n%s\n%s", first.c_str(),
               copy.ToString().c_str());
  }
  return 0;
}
