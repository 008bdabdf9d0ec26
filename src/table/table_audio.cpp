/*
 * Each call looks up the sound system and passes it a clip or group name, doing nothing when none
 * is installed.
 */
#include "table/table_audio.h"

#include "services/audio/audio_system.h"
#include "services/locator.h"

namespace TableAudio {

namespace {
// Looked up anew on each call, so a sound system installed later is picked up without any setup
// here.
services::AudioSystem* Sound() {
  return services::Locator::Find<services::AudioSystem>().get();
}
}  // namespace

bool PlaySFX(std::string_view name) {
  auto* sound = Sound();
  return sound && sound->PlaySfx(name);
}

bool HasClip(std::string_view name) {
  auto* sound = Sound();
  return sound && sound->HasClip(name);
}

void PlaySound_HandCardToTable() {
  if (auto* sound = Sound()) sound->PlaySfxGroup(kCardsPlayGroup);
}

void PlaySound_CardShove() {
  if (auto* sound = Sound()) sound->PlaySfxGroup(kCardsShoveGroup);
}

void PlaySound_CardDistribution() {
  if (auto* sound = Sound()) sound->PlaySfxGroup(kCardsDistributionGroup);
}

// The result is dropped, so a code without a clip is simply silent.
void PlaySound_FaceEmojie(std::string_view code) {
  PlaySFX(code);
}

}  // namespace TableAudio
