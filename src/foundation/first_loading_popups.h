#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/ordered_map.h"
#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/popups_manager.h"
#include "foundation/singleton.h"

// The first scene's own presenter of the two popups start-up uses, with templates of its
// own, so that start-up can stop the user before any other manager is ready.
class FirstLoadingPopups : public Singleton<FirstLoadingPopups> {
 public:
  std::vector<PopupsManager::PopupUIData> _popupsUIData;
  OrderedMap<PopupType, PopupsManager::PopupUIData*> dict_popupsUIData;
  engine::Event<>* OnLoadingPopupComplete = nullptr;

  void Awake() override;
  void ShowForcedMessage(const std::string& content, const std::string& buttonContent,
                         CustomDelegates::EmptyDelegate actionDelegate, bool enableClose);
  void ShowLoading(engine::Event<>& ueOnComplete, const std::string& content,
                   std::function<void()> cancelAction);

 private:
  PopupsManager::PopupUIData* DataOf(PopupType type);
};
