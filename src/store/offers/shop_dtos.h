#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/date_time.h"

class GSData;
namespace GS {
class Response;
class RequestData;
}  // namespace GS

// The records of the older back end's offer shop: one current offer with products grouped
// in categories, each product priced in one or more currencies.

// A record the back end sent without a value it must have.
class ShopReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CostDTO {
 public:
  CostDTO() = default;
  CostDTO(std::string currency, int32_t amount, int32_t discountAmount = -1)
      : Currency(std::move(currency)), Amount(amount), DiscountAmount(discountAmount) {}
  // Throws ShopReadError without "currency" or "amount".
  explicit CostDTO(const GSData& data);

  std::string Currency;
  int32_t Amount = 0;
  // -1: no discount.
  int32_t DiscountAmount = -1;

  int32_t FinalAmount() const { return DiscountAmount < 0 ? Amount : DiscountAmount; }
  // {"currency", "amount": the final amount}: the price the buyer expects to pay.
  GS::RequestData ToGsData() const;
};

class PriceDTO {
 public:
  PriceDTO() = default;
  explicit PriceDTO(const GSData& data);
  std::vector<CostDTO> Costs;
};

class ProductDTO;

class CategoryDTO {
 public:
  explicit CategoryDTO(const GSData& data);
  std::optional<std::string> Id, Name, Description;
  // Filled by the offer.
  std::vector<std::shared_ptr<ProductDTO>> Products;
};

class ProductDTO {
 public:
  ProductDTO(std::string offerId, const GSData& data);
  std::string OfferId;
  std::optional<std::string> Name, Description, VirtualGood;
  std::vector<std::string> CategoryIds;
  std::optional<PriceDTO> BasePrice;
  std::optional<PriceDTO> SegmentPrice;
  // Filled by the offer (not owned: the offer holds its categories).
  std::vector<std::weak_ptr<CategoryDTO>> Categories;

  // The costs of the segment price when there is one, else of the base price.
  std::vector<CostDTO> FinalCosts() const;
  bool ContainsCategory(const std::string& categoryId) const;
};

class OfferDTO {
 public:
  static constexpr const char* DATE_FORMAT = "yyyy-MM-ddTHH:mm:ss.fffZ";
  // The earliest date: what an absent date reads as.
  static constexpr DateTime kEarliest =
      DateTime(-62135596800000LL /* 0001-01-01 */, DateTimeKind::Utc);

  OfferDTO() = default;
  explicit OfferDTO(const GSData& data);

  std::optional<std::string> Id, Name, Description;
  DateTime FromTime = kEarliest;
  DateTime ToTime = kEarliest;
  std::vector<std::shared_ptr<CategoryDTO>> Categories;
  std::vector<std::shared_ptr<ProductDTO>> Products;

  // Now (UTC) is after ToTime or before FromTime.
  bool IsOutdated() const;

  // A date text of DATE_FORMAT (the fraction and the zone mark may be left out) as UTC;
  // nothing when it is not one.
  static std::optional<DateTime> ParseDate(const std::string& text);
};

class ItemBoughtDTO {
 public:
  static constexpr const char* QUANTITY_KEY = "quantity";
  static constexpr const char* VIRTUAL_GOOD_KEY = "shortCode";
  explicit ItemBoughtDTO(const GSData& data);
  int32_t Quantity = 0;
  std::optional<std::string> VirtualGood;
};

class FetchOfferResponse {
 public:
  enum class ErrorCode : int32_t {
    NoError = 0,
    FetchFailed = 1,
    NoActiveOffer = 2,
    GameSparksError = 3
  };
  explicit FetchOfferResponse(const GS::Response& response);

  std::shared_ptr<GSData> BaseData;
  std::string ErrorMessage;
  ErrorCode Code = ErrorCode::NoError;
  std::shared_ptr<OfferDTO> Offer;
  bool HasErrors() const { return Code != ErrorCode::NoError; }
};

class BuyResponse {
 public:
  enum class ErrorCode : int32_t {
    NoError = 0,
    MissingOffer = 1,
    PriceMismatch = 2,
    ExceedingItemsLimit = 3,
    OutdatedOffer = 4,
    MissingProductInOffer = 5,
    InsufficientFunds = 6,
    InternalPurchaseError = 7,
    GameSparksError = 8
  };
  explicit BuyResponse(const GS::Response& response);

  std::shared_ptr<GSData> BaseData;
  std::string ErrorMessage;
  ErrorCode Code = ErrorCode::NoError;
  std::optional<CostDTO> Cost;
  std::vector<ItemBoughtDTO> Items;
  bool HasErrors() const { return Code != ErrorCode::NoError; }
};

// The names of the codes ("NoError", "OutdatedOffer", ...), as the harness logs them.
std::string ToString(FetchOfferResponse::ErrorCode code);
std::string ToString(BuyResponse::ErrorCode code);
