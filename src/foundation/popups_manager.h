#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ordered_map.h"
#include "engine/event.h"
#include "engine/math.h"
#include "foundation/custom_delegates.h"
#include "foundation/error.h"
#include "foundation/notificaiton.h"
#include "foundation/popup_type.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "foundation/ui_popup.h"
#include "services/content_store.h"

namespace ui {
struct Texture2D;
}

// The one place the generic popups are shown. Each kind has one template, loaded and
// copied under the scene's UI root the first time it is needed in a scene, and one
// instance that every later request of the kind refills. There is no queue: a new
// request replaces the content and callbacks of the instance on screen.
class PopupsManager : public Singleton<PopupsManager> {
 public:
  using PopupDelegate = std::function<void(UIPopup* popup)>;

  // One kind's template and instance.
  class PopupUIData {
   public:
    PopupType Type = PopupType::Loading;
    services::AssetReference _popupAssetRef;
    engine::Ref<UIPopup> _popup;

    // Runs `del` with the kind's instance: at once when it exists, else once its template
    // has loaded. Requests made while a load runs wait for that load, in order, so one
    // instance serves them all and none is left behind.
    void LoadPopup(PopupDelegate del);
    bool IsLoading() const { return _loading != nullptr; }

   private:
    std::shared_ptr<std::vector<PopupDelegate>> _loading;
  };

  std::vector<PopupUIData> _popupsUIData;
  OrderedMap<PopupType, PopupUIData*> dict_popupsUIData;
  // The completion events of the latest requests that wait for their caller.
  engine::Event<>* OnLoadingPopupComplete = nullptr;
  engine::Event<>* OnPasswordPopupComplete = nullptr;
  engine::Event<>* OnSimpleLoadingPopupComplete = nullptr;

  // Also installs the message and error popups where the shared helpers show theirs.
  void Awake() override;
  void OnDestroy() override;

  // Each returns at once; the popup shows once its template is loaded. Callers' events
  // must outlive the popup's loading (it adds its listener when it is filled).
  void ShowLoading(engine::Event<>& ueOnComplete, const std::string& content = "",
                   std::function<void()> cancelAction = {});
  void ShowError(const std::optional<Error>& error, float delay = 0,
                 const std::string& confirmButtonText = "",
                 std::function<void()> confirmAction = {});
  void ShowQuestion(const std::string& conent, CustomDelegates::BoolDelegate actionDelegate,
                    int contentLines = -1, engine::Event<>* OnForceCancel = nullptr,
                    bool displayNoButton = false);
  void ShowMessage(const std::string& content, int contentLines = -1, float delay = 0);
  void ShowForcedMessage(const std::string& content, const std::string& buttonContent,
                         CustomDelegates::EmptyDelegate actionDelegate, bool enableClose);
  void ShowEnterPassword(engine::Event<>& ueOnComplete, const std::string& conent,
                         CustomDelegates::StringDelegate actionDelegate);
  void ShowNotification(std::shared_ptr<Notificaiton> notification, float closeDelay,
                        std::function<void()> delayedAction = {});
  void ShowSimpleLoading(engine::Event<>& ueOnComplete, float delay = 0,
                         CustomDelegates::EmptyDelegate del = {});
  void ShowMiniInfo(const std::string& content, engine::Vector3 position, bool reversContent,
                    float openDelay = 0);
  void ShowMiniInfoCup(const std::string& content, engine::Vector3 position, float openDelay = 0);
  void ShowCongrats(RewardsCongratsType congratsType, const RewardsList& rewards,
                    CustomDelegates::EmptyDelegate actionDelegate = {}, float openDelay = 0);
  void ShowLevelUp(int32_t oldLevel, int32_t newLevel, const RewardsList& rewards,
                   CustomDelegates::EmptyDelegate actionDelegate = {}, float openDelay = 0);
  void ShowPhoto(std::shared_ptr<ui::Texture2D> photoTexture, float openDelay = 0);
  void ShowVipPromotion();

  // The kind's settings, or null (logged) when the kind has no template.
  PopupUIData* DataOf(PopupType type);

 private:
  void Load(PopupType type, PopupDelegate del);
};
