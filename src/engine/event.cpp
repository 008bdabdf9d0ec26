/*
 * Hands out listener ids from one shared counter, starting at 1, so 0 stays free.
 */
#include "engine/event.h"

namespace engine::detail {

uint64_t NextListenerId() {
  static uint64_t next = 1;
  return next++;
}

}  // namespace engine::detail
