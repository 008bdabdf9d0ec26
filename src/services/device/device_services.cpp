/*
 * Builds the device services, registers them in the Locator under their interfaces, and returns
 * the same shared objects to the caller. The order matters at the start: the sound library is
 * loaded before the mixer that takes it over, and the receipt key and microphone input are set
 * before registration. A sound or microphone file that fails to load is logged and the install
 * goes on. Last, the radio is tied to the running engine's frame loop.
 */
#include "services/device/device_services.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "services/locator.h"

namespace services {

DeviceServices InstallDeviceServices(const DeviceServicesOptions& options) {
  DeviceServices s;
  AudioLibrary library;
  // An empty path asks for no sound content, so nothing is loaded or logged.
  if (!options.audioContentPath.empty()) {
    std::string error;
    if (auto loaded = AudioLibrary::Load(options.audioContentPath, &error))
      library = std::move(*loaded);
    else
      engine::Debug::LogError("Sound content not loaded: " + error);
  }
  s.audio = std::make_shared<HeadlessAudioSystem>(std::move(library));
  s.mp3 = std::make_shared<media::LameMp3Encoder>();
  s.images = std::make_shared<media::WebpDecoder>();
  s.vibration = std::make_shared<RecordingVibration>();
  s.muteSwitch = std::make_shared<RecordingMuteSwitch>();
  s.urls = std::make_shared<SystemUrlOpener>(options.launchUrls);
  s.quitter = std::make_shared<EngineQuitter>();
  s.rating = std::make_shared<RecordingRatingPrompt>();
  s.permissions = std::make_shared<DesktopPermissions>();
  s.notifications = std::make_shared<RecordingLocalNotifications>();
  s.push = std::make_shared<RecordingPushMessaging>();
  s.eventsAnalytics = std::make_shared<RecordingEventsAnalytics>();
  s.engineAnalytics = std::make_shared<RecordingEngineAnalytics>();
  s.deepLinks = std::make_shared<RecordingDeepLinkAttribution>();
  s.ads = std::make_shared<RecordingRewardedAds>();
  s.purchases = std::make_shared<RecordingInAppPurchases>();
  // Buy reads the key at each purchase; an empty one leaves the receipt's signature empty.
  s.purchases->receiptKey = options.purchaseReceiptKey;
  s.gallery = std::make_shared<RecordingGalleryPicker>();
  s.microphone = std::make_shared<SimulatedMicrophone>();
  if (!options.microphoneInputWav.empty()) {
    std::string error;
    if (!s.microphone->SetInputFromWav(options.microphoneInputWav, &error))
      engine::Debug::LogWarning("Microphone input not loaded: " + error);
  }
  s.voice = std::make_shared<RecordingVoiceClient>();
  s.radio = std::make_shared<HeadlessRadioPlayer>(options.streamRadio);
  s.deviceStatus = std::make_shared<SysfsDeviceStatus>(options.sysRoot);

  // Each call names the interface explicitly, since many of these pointers are typed as the
  // concrete class.
  Locator::Set<AudioSystem>(s.audio);
  Locator::Set<media::Mp3Encoder>(s.mp3);
  Locator::Set<media::ImageDecoder>(s.images);
  Locator::Set<Vibration>(s.vibration);
  Locator::Set<MuteSwitch>(s.muteSwitch);
  Locator::Set<UrlOpener>(s.urls);
  Locator::Set<Quitter>(s.quitter);
  Locator::Set<RatingPrompt>(s.rating);
  Locator::Set<Permissions>(s.permissions);
  Locator::Set<LocalNotifications>(s.notifications);
  Locator::Set<PushMessaging>(s.push);
  Locator::Set<EventsAnalytics>(s.eventsAnalytics);
  Locator::Set<EngineAnalytics>(s.engineAnalytics);
  Locator::Set<DeepLinkAttribution>(s.deepLinks);
  Locator::Set<RewardedAds>(s.ads);
  Locator::Set<InAppPurchases>(s.purchases);
  Locator::Set<GalleryPicker>(s.gallery);
  Locator::Set<Microphone>(s.microphone);
  Locator::Set<VoiceClient>(s.voice);
  Locator::Set<RadioPlayer>(s.radio);
  Locator::Set<DeviceStatus>(s.deviceStatus);

  // Without a current engine no hook is added, and an engine created later is not picked up.
  if (engine::Engine::HasCurrent()) {
    // The hook holds the radio weakly, so it does not keep the player alive; once the last owner
    // lets go, the hook does nothing.
    std::weak_ptr<HeadlessRadioPlayer> radio = s.radio;
    engine::Engine::Current().AddUpdateHook([radio] {
      if (auto r = radio.lock()) r->Update();
    });
  }
  return s;
}

}  // namespace services
