#include "support/fake_device_services.h"

#include "services/locator.h"

namespace testing_support {

FakeDeviceServices InstallFakeDeviceServices(services::AudioLibrary library) {
  using namespace services;
  FakeDeviceServices f;
  f.audio = std::make_shared<HeadlessAudioSystem>(std::move(library));
  f.vibration = std::make_shared<RecordingVibration>();
  f.muteSwitch = std::make_shared<RecordingMuteSwitch>();
  f.urls = std::make_shared<RecordingUrlOpener>();
  f.quitter = std::make_shared<RecordingQuitter>();
  f.rating = std::make_shared<RecordingRatingPrompt>();
  f.permissions = std::make_shared<RecordingPermissions>();
  f.notifications = std::make_shared<RecordingLocalNotifications>();
  f.push = std::make_shared<RecordingPushMessaging>();
  f.eventsAnalytics = std::make_shared<RecordingEventsAnalytics>();
  f.engineAnalytics = std::make_shared<RecordingEngineAnalytics>();
  f.deepLinks = std::make_shared<RecordingDeepLinkAttribution>();
  f.ads = std::make_shared<RecordingRewardedAds>();
  f.purchases = std::make_shared<RecordingInAppPurchases>();
  f.gallery = std::make_shared<RecordingGalleryPicker>();
  f.microphone = std::make_shared<SimulatedMicrophone>();
  f.voice = std::make_shared<RecordingVoiceClient>();
  f.radio = std::make_shared<HeadlessRadioPlayer>();
  f.deviceStatus = std::make_shared<RecordingDeviceStatus>();

  Locator::Set<AudioSystem>(f.audio);
  Locator::Set<media::Mp3Encoder>(std::make_shared<media::LameMp3Encoder>());
  Locator::Set<media::ImageDecoder>(std::make_shared<media::WebpDecoder>());
  Locator::Set<Vibration>(f.vibration);
  Locator::Set<MuteSwitch>(f.muteSwitch);
  Locator::Set<UrlOpener>(f.urls);
  Locator::Set<Quitter>(f.quitter);
  Locator::Set<RatingPrompt>(f.rating);
  Locator::Set<Permissions>(f.permissions);
  Locator::Set<LocalNotifications>(f.notifications);
  Locator::Set<PushMessaging>(f.push);
  Locator::Set<EventsAnalytics>(f.eventsAnalytics);
  Locator::Set<EngineAnalytics>(f.engineAnalytics);
  Locator::Set<DeepLinkAttribution>(f.deepLinks);
  Locator::Set<RewardedAds>(f.ads);
  Locator::Set<InAppPurchases>(f.purchases);
  Locator::Set<GalleryPicker>(f.gallery);
  Locator::Set<Microphone>(f.microphone);
  Locator::Set<VoiceClient>(f.voice);
  Locator::Set<RadioPlayer>(f.radio);
  Locator::Set<DeviceStatus>(f.deviceStatus);
  return f;
}

}  // namespace testing_support
