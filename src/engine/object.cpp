/*
 * Gives each object an id and a life token that its handles share, and passes destruction and
 * scene survival requests to the current engine. Those requests do nothing for a null object or
 * without a current engine.
 */
#include "engine/object.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {
int64_t g_nextObjectId = 1;
}  // namespace

[[noreturn]] void FatalDeadReference(const char* what) {
  Debug::LogError(std::string(what) + ": the object was destroyed or never set");
  std::abort();
}

Object::Object() : _id(g_nextObjectId++), _life(std::make_shared<LifeToken>()) {
  _life->object = this;
}

// Handles may outlive the object; they keep the token, which must read dead from here on.
Object::~Object() {
  _life->alive = false;
  _life->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
  if (object && Engine::HasCurrent()) Engine::Current().lifecycle().RequestDestroy(object, delay);
}
void Object::DestroyImmediate(Object* object) {
  if (object && Engine::HasCurrent()) Engine::Current().lifecycle().DestroyNow(object);
}
void Object::DontDestroyOnLoad(Object* object) {
  if (object && Engine::HasCurrent()) Engine::Current().scenes().MarkSurvivor(object);
}

}  // namespace engine
