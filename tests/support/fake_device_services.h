#pragma once

#include <memory>

#include "services/device/device_services.h"

namespace testing_support {

// Recording implementations of every device service, installed in the Locator (which
// the engine fixture clears after each test). The sound system is the headless mixer
// over the given content; the URL opener and quitter record instead of acting; the
// status bar values and permissions are set by the test.
struct FakeDeviceServices {
  std::shared_ptr<services::HeadlessAudioSystem> audio;
  std::shared_ptr<services::RecordingVibration> vibration;
  std::shared_ptr<services::RecordingMuteSwitch> muteSwitch;
  std::shared_ptr<services::RecordingUrlOpener> urls;
  std::shared_ptr<services::RecordingQuitter> quitter;
  std::shared_ptr<services::RecordingRatingPrompt> rating;
  std::shared_ptr<services::RecordingPermissions> permissions;
  std::shared_ptr<services::RecordingLocalNotifications> notifications;
  std::shared_ptr<services::RecordingPushMessaging> push;
  std::shared_ptr<services::RecordingEventsAnalytics> eventsAnalytics;
  std::shared_ptr<services::RecordingEngineAnalytics> engineAnalytics;
  std::shared_ptr<services::RecordingDeepLinkAttribution> deepLinks;
  std::shared_ptr<services::RecordingRewardedAds> ads;
  std::shared_ptr<services::RecordingInAppPurchases> purchases;
  std::shared_ptr<services::RecordingGalleryPicker> gallery;
  std::shared_ptr<services::SimulatedMicrophone> microphone;
  std::shared_ptr<services::RecordingVoiceClient> voice;
  std::shared_ptr<services::HeadlessRadioPlayer> radio;
  std::shared_ptr<services::RecordingDeviceStatus> deviceStatus;
};

FakeDeviceServices InstallFakeDeviceServices(services::AudioLibrary library = {});

}  // namespace testing_support
