/*
 * Stamps the fakes' queued replies with a frame number, even without an engine.
 */
#include "support/fake_backend_replies.h"

#include "engine/engine.h"

namespace testing_support {

int64_t FakeBackendFrame() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().timeState().frameCount : 0;
}

}  // namespace testing_support
