#pragma once

#include <memory>
#include <string>

#include "services/audio/audio_system.h"
#include "services/device/analytics.h"
#include "services/device/deep_link_attribution.h"
#include "services/device/device_status.h"
#include "services/device/gallery_picker.h"
#include "services/device/in_app_purchases.h"
#include "services/device/local_notifications.h"
#include "services/device/microphone.h"
#include "services/device/mute_switch.h"
#include "services/device/permissions.h"
#include "services/device/push_messaging.h"
#include "services/device/quitter.h"
#include "services/device/radio_player.h"
#include "services/device/rating_prompt.h"
#include "services/device/rewarded_ads.h"
#include "services/device/url_opener.h"
#include "services/device/vibration.h"
#include "services/device/voice_chat.h"
#include "services/media/mp3_encoder.h"
#include "services/media/webp_decoder.h"

namespace services {

struct DeviceServicesOptions {
  std::string audioContentPath;    // the sound content (data/audio/clips.json); empty: none
  bool launchUrls = false;         // hand opened addresses to the desktop
  std::string sysRoot = "/sys";    // where the battery and network are read
  std::string microphoneInputWav;  // what the microphone hears; empty: silence
  bool streamRadio = true;         // read stations' streams (titles, bytes) over the network
  std::string purchaseReceiptKey;  // signs the purchase service's receipts
};

// Everything the program installed, for the headless front end to read back.
struct DeviceServices {
  std::shared_ptr<HeadlessAudioSystem> audio;
  std::shared_ptr<media::Mp3Encoder> mp3;
  std::shared_ptr<media::ImageDecoder> images;
  std::shared_ptr<RecordingVibration> vibration;
  std::shared_ptr<RecordingMuteSwitch> muteSwitch;
  std::shared_ptr<UrlOpener> urls;
  std::shared_ptr<Quitter> quitter;
  std::shared_ptr<RecordingRatingPrompt> rating;
  std::shared_ptr<Permissions> permissions;
  std::shared_ptr<RecordingLocalNotifications> notifications;
  std::shared_ptr<RecordingPushMessaging> push;
  std::shared_ptr<RecordingEventsAnalytics> eventsAnalytics;
  std::shared_ptr<RecordingEngineAnalytics> engineAnalytics;
  std::shared_ptr<RecordingDeepLinkAttribution> deepLinks;
  std::shared_ptr<RecordingRewardedAds> ads;
  std::shared_ptr<RecordingInAppPurchases> purchases;
  std::shared_ptr<RecordingGalleryPicker> gallery;
  std::shared_ptr<SimulatedMicrophone> microphone;
  std::shared_ptr<RecordingVoiceClient> voice;
  std::shared_ptr<HeadlessRadioPlayer> radio;
  std::shared_ptr<DeviceStatus> deviceStatus;
};

// Registers in the Locator the implementations that run on this machine: the headless
// mixer, LAME, libwebp, the engine's quit, the desktop's URL opener and permissions,
// sysfs for the status bar, the simulated microphone; and the recording ones where the
// phone's service has no counterpart here (ads, purchases, push, voice, ...), which
// answer as a working service would. Content that cannot be read is logged and the
// mixer starts empty. The radio is driven from the current engine's frame loop. The
// program then puts the network voice client (InstallNetworkVoiceClient) in the recording
// voice client's place.
DeviceServices InstallDeviceServices(const DeviceServicesOptions& options = {});

}  // namespace services
