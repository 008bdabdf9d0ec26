#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "progression/leagues/league_promotion_data.h"
#include "progression/leagues/leagues_data.h"
#include "services/json.h"

namespace Leagues {

namespace UI {
class LeaguePromotionPopup;
}

// Which promotion popup template belongs to which rank; the loaded popup is kept.
class LeaguePromotionDTO {
 public:
  LeaguePromotionDTO(LeagueRankType toRank, std::string assetRef)
      : ToRank(toRank), promotionPopupAssetRef(std::move(assetRef)) {}

  LeagueRankType ToRank = LeagueRankType::none;
  // The template's content key.
  std::string promotionPopupAssetRef;

  // The popup component of a copy of the template made under `parent` (the cached one while
  // it lives); null when there is no such template.
  UI::LeaguePromotionPopup* LoadPromotionPopup(engine::Transform* parent);
  UI::LeaguePromotionPopup* PromotionPopup() const;

 private:
  engine::Ref<UI::LeaguePromotionPopup> _promotionPopup;
};

using LeaguesAndEnergyErrorDelegate = std::function<void(
    const CustomDelegates::ErrorResult& error, const std::shared_ptr<LeaguesData>& data,
    const std::shared_ptr<EnergyData>& energyData)>;
using EnergyErrorDelegate = std::function<void(const CustomDelegates::ErrorResult& error,
                                               const std::shared_ptr<EnergyData>& energyData)>;

// The hub of the leagues: the ladder and the energy record as the server gave them, league
// matches started after the server's can-play check, the way back to the leagues screen
// after a league match, promotions (frame swap and popup) and energy recharges.
class LeaguesManager : public Singleton<LeaguesManager> {
 public:
  static constexpr const char* kEnergyScript = "root/events/leagues/leagues_loadEnergy";
  static constexpr const char* kRechargeScript = "root/events/leagues/leagues_rechargeEnergy";
  static constexpr float SECOND_ATTEMPT_DELAY = 15;

  LeaguePromotionUE OnLeaguePromotion;
  engine::Event<> OnLeaguesGameFinished;
  engine::Event<> OnClaimedFirstGamePrize;
  EnergyDataUpdatedUE OnEnergyDataUpdated;
  std::vector<LeaguePromotionDTO> LeaguePromotionsPopupsMap;
  // The ladder, replaced whenever the gameplay configuration is read.
  std::shared_ptr<Leagues::LeaguesData> LeaguesData;
  // The energy record, replaced by each answer of the server.
  std::shared_ptr<Leagues::EnergyData> EnergyData;
  // The local player's league matches left since the app started.
  int32_t gamesFinished = 0;

  void Awake() override;
  void OnDestroy() override;

  // Reads the "leagues" block of the gameplay configuration; a block that cannot be read
  // leaves the previous ladder in place.
  void SetLeaguesData(const Json& leaguesJson);
  // Asks whether leagues are open and starts a league match search.
  void RequestPlayGame(CustomDelegates::DefaultErrorDelegate del);
  // The ladder (read once from the gameplay configuration) and the server's energy record.
  void Req_LoadLeaguesData(LeaguesAndEnergyErrorDelegate del);
  void UpdateEnergy();
  void Req_RechargeEnergy(EnergyErrorDelegate del);
  void RegisterGameFinish();
  void CallLeaguesMenuOpen();
  void Reset();
  void HandleLeaguePromotion(const LeaguePromotopnData& promotionData);
  const LeaguePromotopnData& LastLeaguePromotion() const { return _lastLeaguePromotion; }

 private:
  void InvokeAndClearLeaguesGameFinished();
  void ConsumeOldFrame();
  void HandleFrameEquiping();
  void HandlePromtionPoup();
  void DisplayLeaguePromotionPopup();
  void Req_LoadEnergy(EnergyErrorDelegate del);
  void Req_LoadLadder(CustomDelegates::DefaultErrorDelegate del);
  // Takes the server's energy record into both holders (this manager and the user's).
  void TakeEnergy(const std::shared_ptr<Leagues::EnergyData>& data);

  std::string _challengeID;
  LeaguePromotopnData _lastLeaguePromotion;
  engine::ListenerToken _finishedToken{};
  engine::ListenerToken _promotionToken{};
  bool _finishArmed = false;
  bool _promotionWaits = false;
};

}  // namespace Leagues
