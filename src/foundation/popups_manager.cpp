/*
 * Shows the shared popups, loading each template on its first request and reusing the copy
 * afterwards. A Show method wraps its arguments in a callback, Load finds the record of the type,
 * and LoadPopup runs the callback at once or when the template arrives. The callback then casts
 * the popup to its class, fills it and displays it. Since there is one instance per type, a new
 * request refills the popup that may still be on screen.
 */
#include "foundation/popups_manager.h"

#include <memory>

#include "engine/log.h"
#include "foundation/assets_loader.h"
#include "foundation/error_popup.h"
#include "foundation/game_helper.h"
#include "foundation/input_validator.h"
#include "foundation/level_up_popup.h"
#include "foundation/loading_popup.h"
#include "foundation/message_popup.h"
#include "foundation/mini_info_popup.h"
#include "foundation/notification_popup.h"
#include "foundation/password_popup.h"
#include "foundation/photo_popup.h"
#include "foundation/question_popup.h"
#include "foundation/rewards_popup.h"
#include "foundation/simple_loading_indicator.h"
#include "foundation/ui_root.h"

// Has three cases: a live popup is handed over immediately, a running load takes the request into
// its queue, and otherwise a new load starts. If the popup has been destroyed, the first test
// fails and it is loaded again.
void PopupsManager::PopupUIData::LoadPopup(PopupDelegate del) {
  if (UIPopup* popup = _popup.get()) {
    del(popup);
    return;
  }
  if (_loading) {
    // Two requests during one load share it. Their callbacks run in the order of the requests, so
    // the later one's content is what remains.
    _loading->push_back(std::move(del));
    return;
  }
  engine::Debug::Log("Loading Asset Popup: " + std::string(EnumToString(Type)));
  auto waiting = std::make_shared<std::vector<PopupDelegate>>();
  waiting->push_back(std::move(del));
  // Set before the load starts, so the answer finds its own list here even if it comes during the
  // call.
  _loading = waiting;
  // Only `_loading` holds the waiting list: when this record is gone (its manager was
  // destroyed) the token is empty and a late answer touches nothing.
  std::weak_ptr<std::vector<PopupDelegate>> token = waiting;
  const PopupType type = Type;
  AssetsLoading::AssetsLoader::Load<engine::Prefab>(
      _popupAssetRef,
      [this, token, type](const engine::Prefab& prefab) {
        auto waiters = token.lock();
        // The token must be tested first, because `this` may be gone when it is empty. The
        // comparison then rejects an answer that belongs to a different load.
        if (!waiters || _loading != waiters) return;
        // Cleared before the template is checked, so a template without a popup does not block
        // later requests; `waiters` keeps the list alive for the loop.
        _loading.reset();
        engine::GameObject* copy = engine::Instantiate(prefab, UIRoot::Current());
        UIPopup* popup = copy ? copy->GetComponent<UIPopup>() : nullptr;
        if (!popup) {
          engine::Debug::LogError("The template of popup " + std::string(EnumToString(type)) +
                                  " holds no popup");
          if (copy) engine::Object::Destroy(copy);
          return;
        }
        copy->SetName(prefab.name);
        // Set before the callbacks run: one that requests the same popup again is served directly
        // and does not change the list being walked.
        _popup = popup;
        for (auto& waiter : *waiters)
          if (UIPopup* live = _popup.get()) waiter(live);
      },
      [this, token] {
        // The next request tries again; the callers of this one are not called back.
        auto waiters = token.lock();
        if (waiters && _loading == waiters) _loading.reset();
      });
}

void PopupsManager::Awake() {
  Singleton::Awake();
  // A duplicate manager must not take over the hooks or build a table.
  if (!IsInstance()) return;
  // The hooks let other code show popups without depending on this class. They look up the
  // instance at each call instead of capturing `this`, and do nothing when there is none.
  GameHelper::ShowMessagePopup.Install([](const std::string& key, int32_t lines, float delay) {
    if (PopupsManager* popups = Instance()) popups->ShowMessage(key, lines, delay);
  });
  Utilities::UI::Validation::InputValidator::ShowErrorPopup.Install([](const Error& error) {
    if (PopupsManager* popups = Instance()) popups->ShowError(error);
  });
  dict_popupsUIData.clear();
  for (PopupUIData& data : _popupsUIData) {
    // The table points into _popupsUIData, so that list must not grow or be reordered after this
    // step.
    if (!dict_popupsUIData.try_emplace(data.Type, &data))
      engine::Debug::LogError("PopupsManager: popup " + std::string(EnumToString(data.Type)) +
                              " is set more than once; the first is kept");
  }
}

void PopupsManager::OnDestroy() {
  // The same test as in Awake: destroying a duplicate must not remove the hooks of the real
  // instance.
  if (!IsInstance()) return;
  GameHelper::ShowMessagePopup.Reset();
  Utilities::UI::Validation::InputValidator::ShowErrorPopup.Reset();
}

PopupsManager::PopupUIData* PopupsManager::DataOf(PopupType type) {
  auto it = dict_popupsUIData.find(type);
  if (it == dict_popupsUIData.end()) {
    engine::Debug::LogError("PopupsManager: no template for popup " +
                            std::string(EnumToString(type)));
    return nullptr;
  }
  return it->second;
}

void PopupsManager::Load(PopupType type, PopupDelegate del) {
  // Without a record for the type the request is dropped after DataOf's log entry, and `del` is
  // not called.
  if (PopupUIData* data = DataOf(type)) data->LoadPopup(std::move(del));
}

namespace {

// Whether a loading popup's wait ended while its template was still loading (the popup
// would then wait for an end that has passed).
struct LoadingEnd {
  bool ended = false;
  engine::ListenerToken token;
  // True when it ended; either way the watch is over.
  bool TakeEnded(engine::Event<>& complete) {
    // Stops the watch when the template arrives, since from then on the popup itself listens to
    // the event. If the event has fired, the listener has already removed itself.
    if (!ended) complete.RemoveListener(token);
    return ended;
  }
};

// Watches the event from the request until the template arrives. If the wait ends after 0.2 s and
// the template comes after 0.5 s, TakeEnded returns true and no popup is shown that would wait for
// a second signal.
std::shared_ptr<LoadingEnd> EndedWhileLoading(engine::Event<>& complete) {
  auto end = std::make_shared<LoadingEnd>();
  std::weak_ptr<LoadingEnd> weak = end;
  end->token = complete.AddListener(
      [weak, &complete] {
        auto e = weak.lock();
        if (!e || e->ended) return;
        e->ended = true;
        complete.RemoveListener(e->token);
      },
      "EndedWhileLoading");
  return end;
}

// Guards against a template set up under the wrong type: the mismatch is logged and the caller
// skips its popup.
template <class P>
P* As(UIPopup* popup, PopupType type) {
  P* p = dynamic_cast<P*>(popup);
  if (!p)
    engine::Debug::LogError("PopupsManager: the template of " + std::string(EnumToString(type)) +
                            " is not the popup it should be");
  return p;
}
}  // namespace

void PopupsManager::ShowLoading(engine::Event<>& ueOnComplete, const std::string& content,
                                std::function<void()> cancelAction) {
  OnLoadingPopupComplete = &ueOnComplete;
  // A pointer of its own for this request, because a later ShowLoading overwrites
  // OnLoadingPopupComplete. The event is not copied, so it must outlive the wait.
  engine::Event<>* complete = &ueOnComplete;
  auto ended = EndedWhileLoading(ueOnComplete);
  Load(PopupType::Loading, [complete, content, cancelAction, ended](UIPopup* p) {
    // Must come before InitPopupData, which receives the same event.
    if (ended->TakeEnded(*complete)) return;
    if (auto* popup = As<LoadingPopup>(p, PopupType::Loading)) {
      popup->InitPopupData(*complete, content, cancelAction);
      popup->Display(0);
    }
  });
}

void PopupsManager::ShowError(const std::optional<Error>& error, float delay,
                              const std::string& confirmButtonText,
                              std::function<void()> confirmAction) {
  // The arguments are captured by value, because the callback may run long after the caller's
  // references have ended.
  Load(PopupType::Error, [=](UIPopup* p) {
    if (auto* popup = As<ErrorPopup>(p, PopupType::Error)) {
      popup->InitPopupData(error, confirmButtonText, confirmAction);
      popup->Display(delay);
    }
  });
}

void PopupsManager::ShowQuestion(const std::string& conent,
                                 CustomDelegates::BoolDelegate actionDelegate, int contentLines,
                                 engine::Event<>* OnForceCancel, bool displayNoButton) {
  // OnForceCancel is copied as a plain pointer, so the event behind it must still exist when the
  // template arrives.
  Load(PopupType::Question, [=](UIPopup* p) {
    if (auto* popup = As<QuestionPopup>(p, PopupType::Question)) {
      popup->InitPopupData(conent, actionDelegate, contentLines, OnForceCancel);
      popup->Display(0, displayNoButton);
    }
  });
}

void PopupsManager::ShowMessage(const std::string& content, int contentLines, float delay) {
  Load(PopupType::Message, [=](UIPopup* p) {
    if (auto* popup = As<MessagePopup>(p, PopupType::Message)) {
      popup->InitPopupData(content, contentLines);
      popup->Display(delay);
    }
  });
}

void PopupsManager::ShowForcedMessage(const std::string& content, const std::string& buttonContent,
                                      CustomDelegates::EmptyDelegate actionDelegate,
                                      bool enableClose) {
  Load(PopupType::ForcedMsg, [=](UIPopup* p) {
    if (auto* popup = As<ForcedMessagePopup>(p, PopupType::ForcedMsg)) {
      popup->InitPopupData(content, buttonContent, actionDelegate, enableClose);
      popup->Display(0);
    }
  });
}

void PopupsManager::ShowEnterPassword(engine::Event<>& ueOnComplete, const std::string& conent,
                                      CustomDelegates::StringDelegate actionDelegate) {
  OnPasswordPopupComplete = &ueOnComplete;
  // As in ShowLoading, the request keeps its own pointer, and the caller's event must stay alive
  // until the popup is done with it.
  engine::Event<>* complete = &ueOnComplete;
  Load(PopupType::Password, [complete, conent, actionDelegate](UIPopup* p) {
    if (auto* popup = As<PasswordPopup>(p, PopupType::Password)) {
      popup->InitPopupData(*complete, conent, actionDelegate);
      popup->Display(0);
    }
  });
}

void PopupsManager::ShowNotification(std::shared_ptr<Notificaiton> notification, float closeDelay,
                                     std::function<void()> delayedAction) {
  // The shared pointer keeps the notification alive while the template loads; after that the popup
  // owns it.
  Load(PopupType::Notification, [=](UIPopup* p) {
    if (auto* popup = As<NotificationPopup>(p, PopupType::Notification)) {
      popup->InitPopupData(notification, delayedAction);
      popup->Display(closeDelay);
    }
  });
}

void PopupsManager::ShowSimpleLoading(engine::Event<>& ueOnComplete, float delay,
                                      CustomDelegates::EmptyDelegate del) {
  OnSimpleLoadingPopupComplete = &ueOnComplete;
  engine::Event<>* complete = &ueOnComplete;
  auto ended = EndedWhileLoading(ueOnComplete);
  Load(PopupType::SimpleLoading, [complete, delay, del, ended](UIPopup* p) {
    // The wait was over before the indicator could be shown: it is not shown at all.
    if (ended->TakeEnded(*complete)) {
      // `del` also runs when the indicator is skipped, so a caller that continues its work there
      // is not left hanging.
      if (del) del();
      return;
    }
    if (auto* popup = As<SimpleLoadingIndicator>(p, PopupType::SimpleLoading)) {
      popup->InitPopupData(*complete, delay);
      popup->Display(0);
      // Called after Display, so the caller's work starts once the indicator has been told to
      // show.
      if (del) del();
    }
  });
}

void PopupsManager::ShowMiniInfo(const std::string& content, engine::Vector3 position,
                                 bool reversContent, float openDelay) {
  Load(PopupType::MiniInfo, [=](UIPopup* p) {
    if (auto* popup = As<MiniInfoPopup>(p, PopupType::MiniInfo)) {
      // Placed before it is displayed, so the bubble does not open at the position of its previous
      // use.
      popup->transform().SetPosition(position);
      popup->InitPopupData(content, reversContent);
      popup->Display(openDelay);
    }
  });
}

void PopupsManager::ShowMiniInfoCup(const std::string& content, engine::Vector3 position,
                                    float openDelay) {
  Load(PopupType::MiniInfoCup, [=](UIPopup* p) {
    if (auto* popup = As<MiniInfoPopup>(p, PopupType::MiniInfoCup)) {
      popup->transform().SetPosition(position);
      // Uses the same class as ShowMiniInfo with another template, always in the default layout.
      popup->InitPopupData(content, false);
      popup->Display(openDelay);
    }
  });
}

void PopupsManager::ShowCongrats(RewardsCongratsType congratsType, const RewardsList& rewards,
                                 CustomDelegates::EmptyDelegate actionDelegate, float openDelay) {
  // Maps by name because the numbers of the two enums differ. Both templates must hold a
  // RewardsPopup, and `type` is captured so that a mismatch is logged under the right name.
  const PopupType type = congratsType == RewardsCongratsType::BigCongrats
                             ? PopupType::BigCongrats
                             : PopupType::SmallCongrats;
  Load(type, [=](UIPopup* p) {
    if (auto* popup = As<RewardsPopup>(p, type)) {
      popup->InitPopupData(rewards, actionDelegate);
      popup->Display(openDelay);
    }
  });
}

void PopupsManager::ShowLevelUp(int32_t oldLevel, int32_t newLevel, const RewardsList& rewards,
                                CustomDelegates::EmptyDelegate actionDelegate, float openDelay) {
  Load(PopupType::LevelUp, [=](UIPopup* p) {
    if (auto* popup = As<LevelUpPopup>(p, PopupType::LevelUp)) {
      popup->InitLevelPopupData(oldLevel, newLevel, rewards, actionDelegate);
      popup->Display(openDelay);
    }
  });
}

void PopupsManager::ShowPhoto(std::shared_ptr<ui::Texture2D> photoTexture, float openDelay) {
  // The captured shared pointer holds the picture during the load; PhotoPopup releases its own
  // reference on closing.
  Load(PopupType::PhotoContent, [=](UIPopup* p) {
    if (auto* popup = As<PhotoPopup>(p, PopupType::PhotoContent)) {
      popup->InitPopupData(photoTexture);
      popup->Display(openDelay);
    }
  });
}

void PopupsManager::ShowVipPromotion() {
  Load(PopupType::VipPromotion, [](UIPopup* popup) {
    // An open promotion is left alone, so a repeated request neither restarts it nor moves it
    // again.
    if (popup->IsOpen) return;
    popup->Display(0);
    // Only a root object can be kept across loads; keeping the popup's parent would keep
    // the whole scene interface.
    popup->transform().SetParent(nullptr);
    engine::Object::DontDestroyOnLoad(&popup->gameObject());
  });
}
