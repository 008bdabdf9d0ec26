/*
 * Builds the shop's event requests, keeps the latest offer answer, sends purchases, and drives all
 * this from a small keyboard harness. FetchOffer hands out the kept answer while it is free of
 * errors and its offer is current; otherwise it sends a request and keeps whatever comes back. An
 * offer-updated message drops the kept answer before the listeners run, so a listener that fetches
 * doesn't get the old offer. Client callbacks that need the manager reach it through a weak
 * pointer to _self.
 */
#include "store/offers/shop_manager.h"

#include "data/gs_data.h"
#include "engine/log.h"
#include "services/gs/client.h"
#include "services/gs/request_data.h"
#include "services/locator.h"
#include "ui/input.h"

// ---------------------------------------------------------------- requests

namespace {

// An empty id leaves the key out of the request altogether.
GS::EventRequest WithChallenge(GS::EventRequest request, const std::string& challengeInstanceId) {
  if (!challengeInstanceId.empty()) request.Set("challengeInstanceId", challengeInstanceId);
  return request;
}

// What a request answers when there is no client to send it: a failed request.
GS::Response NoClientAnswer() {
  const std::string errors = R"({"error":"no client of the older back end"})";
  return GS::Response(R"({"error":{"error":"no client of the older back end"}})", errors, "");
}

}  // namespace

GS::EventRequest ShopRequests::GetOffer(const std::string& challengeInstanceId) {
  return WithChallenge(GS::EventRequest(kGetOffer), challengeInstanceId);
}

GS::EventRequest ShopRequests::Buy(const std::string& offerId, int32_t quantity,
                                   const std::string& virtualGood, const CostDTO& expectedPrice,
                                   const std::string& challengeInstanceId) {
  GS::EventRequest request(kBuy);
  request.Set("offerId", offerId)
      .Set("quantity", quantity)
      .Set("virtualGood", virtualGood)
      .Set("expectedPrice", expectedPrice.ToGsData());
  return WithChallenge(std::move(request), challengeInstanceId);
}

GS::EventRequest ShopRequests::RunUnitTests(const std::string& challengeInstanceId) {
  return WithChallenge(GS::EventRequest(kRunUnitTests), challengeInstanceId);
}

// ---------------------------------------------------------------- the manager

ShopManager::ShopManager(std::shared_ptr<GS::Client> client)
    : _client(client ? std::move(client) : services::Locator::Find<GS::Client>()),
      _self(std::make_shared<ShopManager*>(this)) {
  // Without a client there is nothing to listen to, but the manager stays usable: FetchOffer and
  // Buy then answer with a failed response.
  if (!_client) return;
  // _self is a small shared cell that holds `this`. Once the manager has released it, lock() gives
  // null and the listener returns. Locking keeps the cell alive, not the manager.
  std::weak_ptr<ShopManager*> weak = _self;
  _listener = _client->AddScriptMessageListener([weak](const GS::Message& message) {
    auto self = weak.lock();
    if (!self || message.extCode != OFFER_UPDATED_MSG_CODE) return;
    (*self)->ClearCachedOffer();
    (*self)->OnOfferUpdated.Invoke();
  });
}

ShopManager::~ShopManager() {
  Dispose();
}

// Can be called repeatedly, as happens when Sample::OnDestroy is followed by the destructor: the
// zeroed id makes later calls do nothing. It stops only the update messages; the kept answer and
// the OnOfferUpdated listeners remain.
void ShopManager::Dispose() {
  if (_client && _listener) _client->RemoveListener(_listener);
  _listener = 0;
}

void ShopManager::AddOfferUpdatedListener(std::function<void()> listener) {
  OnOfferUpdated.AddListener(std::move(listener), "OfferUpdated");
}

void ShopManager::RemoveOfferUpdatedListeners() {
  OnOfferUpdated.RemoveAllListeners();
}

// The dates are compared with the clock on each call, so an offer that runs out while it is kept
// stops being valid without any message.
bool ShopManager::ContainsValidCachedOffer() const {
  return m_CachedFetchResponse &&
         m_CachedFetchResponse->Code == FetchOfferResponse::ErrorCode::NoError &&
         m_CachedFetchResponse->Offer && !m_CachedFetchResponse->Offer->IsOutdated();
}

void ShopManager::ClearCachedOffer() {
  m_CachedFetchResponse.reset();
}

void ShopManager::FetchOffer(std::function<void(const FetchOfferResponse&)> handler,
                             bool forceFetch) {
  // Calling an empty std::function throws, so a missing handler is replaced by one that does
  // nothing.
  if (!handler) handler = [](const FetchOfferResponse&) {};
  if (!forceFetch && ContainsValidCachedOffer()) {
    // Here the handler runs before FetchOffer returns, so a caller must have its own state ready
    // before the call.
    handler(*m_CachedFetchResponse);
    return;
  }
  // Dropped before the request goes out, so a forced fetch doesn't leave the old offer to be
  // handed out while the answer is pending. An unforced fetch made in that time sends its own
  // request.
  ClearCachedOffer();
  if (!_client) {
    auto response = std::make_shared<FetchOfferResponse>(NoClientAnswer());
    m_CachedFetchResponse = response;
    handler(*response);
    return;
  }
  std::weak_ptr<ShopManager*> weak = _self;
  _client->Send(ShopRequests::GetOffer(), [weak, handler](const GS::Response& answer) {
    auto response = std::make_shared<FetchOfferResponse>(answer);
    // Kept also when it reports an error; the next fetch that is not forced tries again.
    if (auto self = weak.lock()) (*self)->m_CachedFetchResponse = response;
    // Runs even if the manager is gone. The local shared pointer keeps the response alive for the
    // handler should the kept copy be cleared meanwhile.
    handler(*response);
  });
}

void ShopManager::Buy(const ProductDTO& product, int32_t amount, const CostDTO& cost,
                      std::function<void(const BuyResponse&)> handler) {
  if (!handler) handler = [](const BuyResponse&) {};
  if (!_client) {
    handler(BuyResponse(NoClientAnswer()));
    return;
  }
  // A product without a virtual good is sent with an empty one. The callback captures only the
  // handler, so the result is delivered even after the manager is destroyed, and the kept offer
  // isn't changed by a purchase.
  _client->Send(ShopRequests::Buy(product.OfferId, amount, product.VirtualGood.value_or(""), cost),
                [handler](const GS::Response& answer) { handler(BuyResponse(answer)); });
}

// ---------------------------------------------------------------- the harness

void Sample::Awake() {
  _manager = std::make_unique<ShopManager>();
  _manager->AddOfferUpdatedListener([] { engine::Debug::Log("Offer updated"); });
  auto client = services::Locator::Find<GS::Client>();
  // The manager already exists at this point, so the keys handled in Update work without a login
  // name too.
  if (!client || userName.empty()) return;
  engine::Debug::Log("Send authentication request");
  client->Authenticate(userName, password, GS::RequestData(), [](const GS::Response& response) {
    engine::Debug::Log(response.HasErrors() ? "Error when connecting" : "Connected");
  });
}

void Sample::Update() {
  if (ui::Input::GetKeyDown(ui::KeyCode::Q)) Fetch(false);
  if (ui::Input::GetKeyDown(ui::KeyCode::W)) Fetch(true);
  if (ui::Input::GetKeyDown(ui::KeyCode::E)) BuyFirst();
}

void Sample::OnDestroy() {
  if (_manager) _manager->Dispose();
}

void Sample::Fetch(bool force) {
  // The answer may come after this object is destroyed, so the callback goes through a Ref; the
  // result is logged either way.
  engine::Ref<Sample> self(this);
  _manager->FetchOffer(
      [self](const FetchOfferResponse& response) {
        // A failed fetch stores null here, which makes BuyFirst do nothing until a later fetch
        // succeeds.
        if (Sample* s = self.get()) s->_offer = response.Offer;
        engine::Debug::Log(ToString(response.Code) + " " +
                           (response.BaseData ? response.BaseData->JSON() : std::string()));
      },
      force);
}

// Needs an earlier successful fetch. Buys one of the first product at the first of its final
// costs: if that product is priced in two currencies, the one listed first is used.
void Sample::BuyFirst() {
  if (!_offer || _offer->Products.empty()) return;
  const auto& product = *_offer->Products.front();
  const auto costs = product.FinalCosts();
  if (costs.empty()) return;
  _manager->Buy(product, 1, costs.front(), [](const BuyResponse& response) {
    engine::Debug::Log(ToString(response.Code) + " " +
                       (response.BaseData ? response.BaseData->JSON() : std::string()));
  });
}
