/*
 * Runs the leagues on the client: it loads the ladder and the energy record through server
 * scripts, starts a league match, leads the user back to the leagues menu afterwards and plays out
 * a promotion. The ladder is fetched once and then kept, while energy is requested on each load
 * and passed on to the user's MiscData and Wallet. Work that must wait for the main menu hangs on
 * OnMainMenuSceneStarted, with a flag and a token per purpose so that one listener at a time is
 * registered. Script answers can arrive after the manager is gone, so their callbacks test an
 * engine::Ref before using it.
 */
#include "progression/leagues/leagues_manager.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/equips.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/data_error.h"
#include "data/json_fields.h"
#include "data/main_menu_btn_type.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/general_events_holder.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/popups_manager.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "progression/leaderboards/leaderboards_manager.h"
#include "progression/leagues/league_promotion_popup.h"
#include "progression/leagues/leagues_menu.h"
#include "services/braincloud/client.h"
#include "social/profile/profile_manager.h"

namespace Leagues {

namespace {

// A script's result sits under data.response. The false argument turns off parse exceptions, so
// broken JSON, like a missing level or one that isn't an object, ends as an empty optional.
std::optional<Json> ResponseOf(const std::string& answer) {
  Json parsed = Json::parse(answer, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("data") || !parsed["data"].is_object()) return {};
  Json& data = parsed["data"];
  if (!data.contains("response") || !data["response"].is_object()) return {};
  return data["response"];
}

void ShowError(const CustomDelegates::ErrorResult& error) {
  if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
}

}  // namespace

// ---- LeaguePromotionDTO

UI::LeaguePromotionPopup* LeaguePromotionDTO::PromotionPopup() const {
  return _promotionPopup.get();
}

// Returns the popup that is still alive, if there is one, and otherwise instantiates it from the
// prefab. Null means the prefab wasn't found, which the caller has to handle.
UI::LeaguePromotionPopup* LeaguePromotionDTO::LoadPromotionPopup(engine::Transform* parent) {
  if (_promotionPopup) return _promotionPopup.get();
  engine::Debug::Log("Loading Asset League Promotion Popup: " + std::string(EnumToString(ToRank)));
  const engine::Prefab* prefab = engine::Prefabs::Find(promotionPopupAssetRef);
  if (!prefab) return nullptr;
  auto* popup = engine::Instantiate<UI::LeaguePromotionPopup>(*prefab, parent);
  _promotionPopup = engine::Ref<UI::LeaguePromotionPopup>(popup);
  return popup;
}

// ---- LeaguesManager

void LeaguesManager::Awake() {
  Singleton<LeaguesManager>::Awake();
  // An object that isn't the singleton instance stops here; if it listened too, a promotion would
  // be handled twice.
  if (!IsInstance()) return;
  OnLeaguePromotion.AddListener(this, &LeaguesManager::HandleLeaguePromotion,
                                "HandleLeaguePromotion");
  // Entries set up beforehand are kept. Otherwise each rank but none gets an asset name made from
  // its table name: an entry named "bronze" gives "LeaguePromotionPopup_bronze".
  if (LeaguePromotionsPopupsMap.empty())
    for (const auto& entry : kLeagueRankTypeEntries)
      if (entry.value != LeagueRankType::none)
        LeaguePromotionsPopupsMap.emplace_back(entry.value,
                                               "LeaguePromotionPopup_" + std::string(entry.name));
}

void LeaguesManager::OnDestroy() {
  // Covers both listeners that capture this, the one for a finished game and the one for a waiting
  // promotion; left in place, they would call into a destroyed manager.
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnMainMenuSceneStarted.RemoveListenersOf(this);
}

void LeaguesManager::SetLeaguesData(const Json& leaguesJson) {
  try {
    // The constructor throws before the assignment happens, so an unreadable ladder leaves the
    // previous one in place. Callers learn of the failure only by looking at LeaguesData.
    LeaguesData = std::make_shared<Leagues::LeaguesData>(leaguesJson);
  } catch (const DataError& e) {
    engine::Debug::LogError(std::string("The league ladder cannot be read: ") + e.what());
  }
}

// The delegate is called on success only. Errors and a closed league are shown to the user as
// popups instead.
void LeaguesManager::RequestPlayGame(CustomDelegates::DefaultErrorDelegate del) {
  auto* leaderboards = Leaderboards::LeaderboardsManager::Instance();
  if (!leaderboards) {
    ShowError(Error(ErrorType::OtherError, "no leaderboards manager"));
    return;
  }
  engine::Ref<LeaguesManager> self(this);
  leaderboards->CanPlayLeagues(
      [self, del](const CustomDelegates::ErrorResult& error, bool canPlay) {
        if (error) {
          ShowError(error);
          return;
        }
        if (!canPlay) {
          if (auto* popups = PopupsManager::Instance())
            popups->ShowMessage("MSG_LEAGUES_MAINTENANCE", -1, 0);
          return;
        }
        // Tested only here because the messages above don't need the manager, while arming the way
        // back does.
        if (!self) return;
        LocalUserLoader::OnMainMenuBtnClicked.Invoke(MainMenuBtnType::Leagues);
        auto data = std::make_shared<LobbyData>();
        data->GameType = GameType::leagues;
        data->VsTitle = "VS_TITLE_" + std::string(EnumToString(GameType::leagues));
        if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->Play(data);
        // Exactly one way back is armed: the last match asked for.
        self->OnLeaguesGameFinished.RemoveAllListeners();
        LeaguesManager* manager = self.get();
        self->OnLeaguesGameFinished.AddListener(
            manager,
            [manager] {
              // Runs when InvokeAndClearLeaguesGameFinished fires the event on the main menu's
              // start; the leagues menu follows half a second later.
              manager->Invoke("CallLeaguesMenuOpen", 0.5f,
                              [manager] { manager->CallLeaguesMenuOpen(); });
            },
            "CallLeaguesMenuOpen");
        if (del) del(std::nullopt);
      });
}

void LeaguesManager::Req_LoadLadder(CustomDelegates::DefaultErrorDelegate del) {
  // A ladder already loaded is answered at once, so the delegate may run before this call returns.
  if (LeaguesData) {
    if (del) del(std::nullopt);
    return;
  }
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) {
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"));
    return;
  }
  engine::Ref<LeaguesManager> self(this);
  bc->scripts().Run(
      "root/_s2s/getGameplayConfig", Json{{"additionalEntityTypes", Json::array({"leagues"})}},
      [self, del](const std::string& answer) {
        std::optional<Json> config = ResponseOf(answer);
        if (self && config && config->contains("leagues"))
          self->SetLeaguesData((*config)["leagues"]);
        // SetLeaguesData logs a bad ladder without reporting it, so a LeaguesData that is still
        // null is the sign of failure, whether the key was missing or its content was unreadable.
        if (!self || !self->LeaguesData) {
          if (del)
            del(Error(ErrorType::BrainCloud, "the gameplay configuration has no league ladder"));
          return;
        }
        if (del) del(std::nullopt);
      },
      [del](int status, int reasonCode, const std::string& error) {
        if (del) del(Error(status, reasonCode, error));
      });
}

// Both load and recharge bring a new record in through here. The manager and MiscData share the
// one object, while the wallet gets the balance as a number. The record must not be null, as its
// balance is read whenever a wallet is present.
void LeaguesManager::TakeEnergy(const std::shared_ptr<Leagues::EnergyData>& data) {
  EnergyData = data;
  if (auto& me = LocalUserLoader::User) {
    if (me->MiscData) me->MiscData->EnergyData = data;
    if (me->Wallet) me->Wallet->OverwriteMoney(Currency::energy, data->CurrentEnergyBalance);
  }
}

void LeaguesManager::Req_LoadEnergy(EnergyErrorDelegate del) {
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) {
    // On failure the delegate receives the record held so far along with the error. It is null if
    // none was ever loaded.
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"), EnergyData);
    return;
  }
  engine::Ref<LeaguesManager> self(this);
  bc->scripts().Run(
      kEnergyScript, Json::object(),
      [self, del](const std::string& answer) {
        if (!self) return;
        std::optional<Json> result = ResponseOf(answer);
        try {
          if (!result) throw DataError("no response");
          // FromJson finishes before TakeEnergy starts, so a bad record throws while the old one
          // is still untouched everywhere.
          self->TakeEnergy(EnergyData::FromJson(jsonfields::Require(*result, "energy")));
        } catch (const DataError& e) {
          if (del)
            del(Error(ErrorType::BrainCloud,
                      std::string("an unreadable energy record: ") + e.what()),
                self->EnergyData);
          return;
        }
        if (del) del(std::nullopt, self->EnergyData);
      },
      [self, del](int status, int reasonCode, const std::string& error) {
        // A failed call is reported even when the manager is gone, then with a null record.
        if (del) del(Error(status, reasonCode, error), self ? self->EnergyData : nullptr);
      });
}

// Energy is asked for only once the ladder is there, so a ladder error ends the chain. An energy
// error still hands over the loaded ladder, together with whatever record was held before.
void LeaguesManager::Req_LoadLeaguesData(LeaguesAndEnergyErrorDelegate del) {
  engine::Ref<LeaguesManager> self(this);
  Req_LoadLadder([self, del](const CustomDelegates::ErrorResult& error) {
    if (!self) return;
    if (error) {
      if (del) del(error, self->LeaguesData, self->EnergyData);
      return;
    }
    self->Req_LoadEnergy([self, del](const CustomDelegates::ErrorResult& energyError,
                                     const std::shared_ptr<Leagues::EnergyData>& energy) {
      if (!self) return;
      if (del) del(energyError, self->LeaguesData, energy);
    });
  });
}

void LeaguesManager::UpdateEnergy() {
  // There is nothing to advance until a first record has been loaded.
  if (EnergyData) EnergyData->UpdateEnergyParallelToServer();
}

// The request carries no arguments: price, amount and resulting balance all come from the server's
// answer, and nothing is deducted ahead of it.
void LeaguesManager::Req_RechargeEnergy(EnergyErrorDelegate del) {
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) {
    if (del) del(Error(ErrorType::BrainCloud, "no back-end client"), EnergyData);
    return;
  }
  engine::Ref<LeaguesManager> self(this);
  bc->scripts().Run(
      kRechargeScript, Json::object(),
      [self, del](const std::string& answer) {
        if (!self) return;
        std::optional<Json> result = ResponseOf(answer);
        // Parsed into a local first, so an unreadable answer leaves the balance, the wallet and
        // the held record as they were.
        std::shared_ptr<Leagues::EnergyData> record;
        try {
          if (!result) throw DataError("no response");
          record = EnergyData::FromJson(jsonfields::Require(*result, "energy"));
        } catch (const DataError& e) {
          if (del)
            del(Error(ErrorType::BrainCloud,
                      std::string("an unreadable recharge answer: ") + e.what()),
                self->EnergyData);
          return;
        }
        // The balance, the wallet and the cursor are the server's answer.
        self->TakeEnergy(record);
        self->OnEnergyDataUpdated.Invoke(self->EnergyData);
        // What the recharge cost: the wallet shows the balance the server left.
        if (auto& me = LocalUserLoader::User) {
          // "paid" is optional, and the energy update above stands without it. Its "balance" is
          // what is left, not the price: a balance of 40 sets the wallet to 40 instead of
          // subtracting 40. A missing or mistyped currency or balance leaves that part of the
          // wallet alone.
          const Json paid = result->value("paid", Json::object());
          const auto currency =
              paid.is_object() && paid.contains("currency") && paid["currency"].is_string()
                  ? EnumParse<Currency>(paid["currency"].get<std::string>())
                  : std::nullopt;
          const auto balance = paid.is_object() && paid.contains("balance")
                                   ? jsonfields::AsInt64(paid["balance"])
                                   : std::nullopt;
          if (me->Wallet && currency && balance) me->Wallet->OverwriteMoney(*currency, *balance);
        }
        if (del) del(std::nullopt, self->EnergyData);
      },
      [self, del](int status, int reasonCode, const std::string& error) {
        if (del) del(Error(status, reasonCode, error), self ? self->EnergyData : nullptr);
      });
}

void LeaguesManager::RegisterGameFinish() {
  ++gamesFinished;
  auto* events = GeneralEventsHolder::Instance();
  // Each finished game is counted, but the listener is added once: two games finished before the
  // main menu starts raise the count by two and lead to a single callback.
  if (!events || _finishArmed) return;
  _finishArmed = true;
  _finishedToken = events->OnMainMenuSceneStarted.AddListener(
      this, [this] { InvokeAndClearLeaguesGameFinished(); }, "InvokeAndClearLeaguesGameFinished");
}

void LeaguesManager::InvokeAndClearLeaguesGameFinished() {
  // Removed before the event is fired; otherwise each later start of the main menu would fire it
  // again. Clearing the flag lets the next finished game arm it anew.
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnMainMenuSceneStarted.RemoveListener(_finishedToken);
  _finishArmed = false;
  OnLeaguesGameFinished.Invoke();
}

void LeaguesManager::CallLeaguesMenuOpen() {
  auto open = [] {
    if (auto* menu = MenusRefCache::GetMenu<UI::LeaguesMenu>()) menu->Open();
  };
  auto* loader = LocalUserLoader::Instance();
  if (!loader) return open();
  // The user is reloaded first so that the menu opens on fresh data. The same function serves
  // success and failure, so a failed reload still opens the menu.
  loader->ReloadUserData(open, false, [open](const CustomDelegates::ErrorResult&) { open(); });
}

void LeaguesManager::Reset() {
  StopCoroutine("Req_FindMatchSecondAttempt");
  _challengeID.clear();
}

void LeaguesManager::HandleLeaguePromotion(const LeaguePromotopnData& promotionData) {
  // Stored first because the three steps below read it from the member, the popup possibly much
  // later. A newer promotion overwrites it, so a waiting popup shows the latest one.
  _lastLeaguePromotion = promotionData;
  ConsumeOldFrame();
  HandleFrameEquiping();
  HandlePromtionPoup();
}

void LeaguesManager::ConsumeOldFrame() {
  // Coming from no league, the user has no earlier rank frame to give up.
  if (_lastLeaguePromotion.OldLeague == LeagueRankType::none) return;
  const int32_t value = static_cast<int32_t>(_lastLeaguePromotion.OldLeague);
  // Frame items are numbered with at least two digits: rank value 3 gives "frame_03", 12 gives
  // "frame_12".
  const std::string itemId =
      std::string("frame_") + (value < 10 ? "0" : "") + std::to_string(value);
  auto* profiles = Social::ProfileManager::Instance();
  if (!profiles) return;
  profiles->Req_ConsumeUserItem(itemId, [itemId](const CustomDelegates::ErrorResult&) {
    if (auto& me = LocalUserLoader::User)
      if (me->Inventory) me->Inventory->DecrementVGoodBy(itemId, 1);
  });
}

void LeaguesManager::HandleFrameEquiping() {
  const auto& me = LocalUserLoader::User;
  // A user wearing a frame with an index above 4 keeps it. Otherwise the new rank's value is
  // requested as the frame, so rank value 3 asks for frame 3.
  if (!me || !me->Equips || me->Equips->FrameIndex > 4) return;
  if (auto* profiles = Social::ProfileManager::Instance())
    profiles->Req_Equip(VGoodCategory::frame, static_cast<int32_t>(_lastLeaguePromotion.NewLeague),
                        "", [](const CustomDelegates::ErrorResult&) {});
}

void LeaguesManager::HandlePromtionPoup() {
  // The popup is shown only in the menu scene; elsewhere it waits for the next main menu start. A
  // second promotion in the meantime returns at the flag and adds no second listener.
  if (engine::SceneManager::GetActiveScene().name != "MenuScene") {
    auto* events = GeneralEventsHolder::Instance();
    if (!events || _promotionWaits) return;
    _promotionWaits = true;
    _promotionToken = events->OnMainMenuSceneStarted.AddListener(
        this, [this] { DisplayLeaguePromotionPopup(); }, "DisplayLeaguePromotionPopup");
    return;
  }
  DisplayLeaguePromotionPopup();
}

void LeaguesManager::DisplayLeaguePromotionPopup() {
  // Drops the waiting listener before anything else, since a return further down would otherwise
  // leave it to show the popup on every main menu start.
  if (_promotionWaits) {
    _promotionWaits = false;
    if (auto* events = GeneralEventsHolder::Instance())
      events->OnMainMenuSceneStarted.RemoveListener(_promotionToken);
  }
  // Comes before the popup lookup, so stats listeners are told even when no popup can be shown.
  LocalUserLoader::OnStatsUpdated.Invoke();
  LeaguePromotionDTO* entry = nullptr;
  for (auto& dto : LeaguePromotionsPopupsMap)
    if (dto.ToRank == _lastLeaguePromotion.NewLeague) {
      entry = &dto;
      break;
    }
  if (!entry) {
    engine::Debug::LogError("No league promotion popup for rank " +
                            std::string(EnumToString(_lastLeaguePromotion.NewLeague)));
    return;
  }
  engine::GameObject* root = engine::GameObject::FindWithTag("tag_MainUIRoot");
  // Without an object tagged as the UI root the popup is created with no parent.
  UI::LeaguePromotionPopup* popup = entry->LoadPromotionPopup(root ? &root->transform() : nullptr);
  if (!popup) {
    engine::Debug::LogError("The league promotion popup cannot be loaded: " +
                            entry->promotionPopupAssetRef);
    return;
  }
  // Any reward at all counts as a frame reward, and the new rank's value doubles as the frame
  // index. With an empty list the popup opens without a frame and its ShownFrame() is -1.
  popup->Open(!_lastLeaguePromotion.Rewards.empty(),
              static_cast<int32_t>(_lastLeaguePromotion.NewLeague));
}

}  // namespace Leagues
