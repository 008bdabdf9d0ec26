/*
 * Shows the forced-message and loading popups from templates set on this object. Awake indexes the
 * templates by type, and each Show method finds its template through DataOf, then fills and
 * displays the popup in the LoadPopup callback. Awake must therefore have run before either is
 * called.
 */
#include "foundation/first_loading_popups.h"

#include "engine/log.h"
#include "foundation/loading_popup.h"
#include "foundation/message_popup.h"

void FirstLoadingPopups::Awake() {
  Singleton::Awake();
  if (!IsInstance()) return;
  dict_popupsUIData.clear();
  // The map stores pointers to the vector's elements, hence the loop by reference. Adding or
  // removing templates after this would leave those pointers dangling.
  for (auto& data : _popupsUIData)
    if (!dict_popupsUIData.try_emplace(data.Type, &data))
      engine::Debug::LogError("FirstLoadingPopups: popup " + std::string(EnumToString(data.Type)) +
                              " is set more than once; the first is kept");
}

// A missing template is logged and gives null, on which the callers return without showing
// anything.
PopupsManager::PopupUIData* FirstLoadingPopups::DataOf(PopupType type) {
  auto it = dict_popupsUIData.find(type);
  if (it != dict_popupsUIData.end()) return it->second;
  engine::Debug::LogError("FirstLoadingPopups: no template for popup " +
                          std::string(EnumToString(type)));
  return nullptr;
}

void FirstLoadingPopups::ShowForcedMessage(const std::string& content,
                                           const std::string& buttonContent,
                                           CustomDelegates::EmptyDelegate actionDelegate,
                                           bool enableClose) {
  auto* data = DataOf(PopupType::ForcedMsg);
  if (!data) return;
  engine::Debug::Log("Forced message: " + content);
  // Captures copies of the texts and the delegate, so the callback doesn't depend on the caller's
  // arguments still existing.
  data->LoadPopup([=](UIPopup* p) {
    auto* popup = dynamic_cast<ForcedMessagePopup*>(p);
    if (!popup) return;
    popup->InitPopupData(content, buttonContent, actionDelegate, enableClose);
    popup->Display(0);
  });
}

void FirstLoadingPopups::ShowLoading(engine::Event<>& ueOnComplete, const std::string& content,
                                     std::function<void()> cancelAction) {
  // Recorded before the template lookup, so it is set even when no popup can be shown.
  OnLoadingPopupComplete = &ueOnComplete;
  auto* data = DataOf(PopupType::Loading);
  if (!data) return;
  // The event is captured by address, not copied, so the caller must keep it alive for as long as
  // the popup may use it.
  engine::Event<>* complete = &ueOnComplete;
  data->LoadPopup([complete, content, cancelAction](UIPopup* p) {
    auto* popup = dynamic_cast<LoadingPopup*>(p);
    if (!popup) return;
    popup->InitPopupData(*complete, content, cancelAction);
    popup->Display(0);
  });
}
