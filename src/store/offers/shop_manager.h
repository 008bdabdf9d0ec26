#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "store/offers/shop_dtos.h"

namespace GS {
class Client;
class EventRequest;
}  // namespace GS

// The typed requests of the offer shop's events, each in its plain form and in the form of
// a match, which adds "challengeInstanceId".
class ShopRequests {
 public:
  static constexpr const char* kGetOffer = "shop_GetOffer";
  static constexpr const char* kBuy = "shop_Buy";
  static constexpr const char* kRunUnitTests = "dbg_RunUnitTests";

  static GS::EventRequest GetOffer(const std::string& challengeInstanceId = {});
  static GS::EventRequest Buy(const std::string& offerId, int32_t quantity,
                              const std::string& virtualGood, const CostDTO& expectedPrice,
                              const std::string& challengeInstanceId = {});
  static GS::EventRequest RunUnitTests(const std::string& challengeInstanceId = {});
};

class IShopManager {
 public:
  virtual ~IShopManager() = default;
  virtual void AddOfferUpdatedListener(std::function<void()> listener) = 0;
  virtual void RemoveOfferUpdatedListeners() = 0;
  virtual bool ContainsValidCachedOffer() const = 0;
  virtual void FetchOffer(std::function<void(const FetchOfferResponse&)> handler,
                          bool forceFetch) = 0;
  virtual void Buy(const ProductDTO& product, int32_t amount, const CostDTO& cost,
                   std::function<void(const BuyResponse&)> handler) = 0;
  virtual void ClearCachedOffer() = 0;
};

// The client of the older back end's offer shop: fetches the current offer (kept until a
// forced fetch, a clear, or the back end's "shop_OfferChanged" message), and buys a product
// at the price the user was shown. Answers come through the handlers once, on the main
// thread; a request the client could not send answers as the back end's failure would.
class ShopManager final : public IShopManager {
 public:
  static constexpr const char* OFFER_UPDATED_MSG_CODE = "shop_OfferChanged";

  // With the older back end's client of the Locator when none is given.
  explicit ShopManager(std::shared_ptr<GS::Client> client = nullptr);
  ~ShopManager() override;
  ShopManager(const ShopManager&) = delete;
  ShopManager& operator=(const ShopManager&) = delete;

  void AddOfferUpdatedListener(std::function<void()> listener) override;
  void RemoveOfferUpdatedListeners() override;
  bool ContainsValidCachedOffer() const override;
  void FetchOffer(std::function<void(const FetchOfferResponse&)> handler, bool forceFetch) override;
  void Buy(const ProductDTO& product, int32_t amount, const CostDTO& cost,
           std::function<void(const BuyResponse&)> handler) override;
  void ClearCachedOffer() override;
  // Stops listening to the back end's messages.
  void Dispose();

  const std::shared_ptr<FetchOfferResponse>& CachedFetchResponse() const {
    return m_CachedFetchResponse;
  }
  engine::Event<> OnOfferUpdated;

 private:
  std::shared_ptr<GS::Client> _client;
  int _listener = 0;
  std::shared_ptr<FetchOfferResponse> m_CachedFetchResponse;
  // Lets answers that come after the manager is gone find nothing.
  std::shared_ptr<ShopManager*> _self;
};

// The shop's harness: a scene component that makes a ShopManager and drives it from keys
// (Q fetch, W forced fetch, E buy one of the first product at its first final cost),
// logging the answers. It signs in to the older back end with its user name and password
// when they are set, else uses the session the app already has.
class Sample : public engine::Component {
 public:
  std::string userName;
  std::string password;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  ShopManager* manager() const { return _manager.get(); }
  const std::shared_ptr<OfferDTO>& offer() const { return _offer; }

 private:
  void Fetch(bool force);
  void BuyFirst();
  std::unique_ptr<ShopManager> _manager;
  std::shared_ptr<OfferDTO> _offer;
};
