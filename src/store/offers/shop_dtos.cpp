/*
 * Turns the older back end's shop answers into offer, product, category and cost records. The
 * small helpers read the fields: a missing optional value becomes an empty optional or list, while
 * a missing required number throws ShopReadError. The two response constructors run ReadCommon
 * first and then read their own payload. They catch ShopReadError, so their callers learn of
 * unreadable data from Code and ErrorMessage.
 */
#include "store/offers/shop_dtos.h"

#include <cstdio>
#include <limits>

#include "data/gs_data.h"
#include "services/gs/request_data.h"
#include "services/gs/response.h"

namespace {

// Reads 64 bits first so that a number too large for int32_t is refused and not cut short:
// 2147483647 passes, 2147483648 throws. An absent key and a value that isn't a number give the
// same message.
int32_t RequiredInt(const GSData& data, std::string_view key) {
  const BCGSValue* v = data.Find(key);
  std::optional<int64_t> n = v ? v->ToInt64() : std::nullopt;
  if (!n) throw ShopReadError("\"" + std::string(key) + "\" is missing or not a number");
  if (*n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
    throw ShopReadError("\"" + std::string(key) + "\" is out of range");
  return int32_t(*n);
}

std::optional<std::string> Text(const GSData& data, std::string_view key) {
  return data.GetString(key);
}

// A missing list reads as an empty one, so callers can loop over the result without a check.
std::vector<std::string> Texts(const GSData& data, std::string_view key) {
  auto list = data.GetStringList(key);
  return list ? *list : std::vector<std::string>{};
}

std::vector<std::shared_ptr<GSData>> Objects(const GSData& data, std::string_view key) {
  auto list = data.GetGSDataList(key);
  return list ? *list : std::vector<std::shared_ptr<GSData>>{};
}

}  // namespace

// An absent or null discount becomes -1, which FinalAmount takes as no discount; one that is
// present must be a valid number or the whole cost throws. A discount of 0 is a real one and makes
// the final amount 0.
CostDTO::CostDTO(const GSData& data)
    : Currency(Text(data, "currency").value_or("")),
      Amount(RequiredInt(data, "amount")),
      DiscountAmount(data.ContainsKey("discountAmount") && !data.Find("discountAmount")->IsNull()
                         ? RequiredInt(data, "discountAmount")
                         : -1) {
  // Currency already holds "" for a missing key, so the key is asked for again to refuse that
  // case. The amount has been read by now, so a cost lacking both reports the amount.
  if (!data.GetString("currency")) throw ShopReadError("a cost without its \"currency\"");
}

// Sends one amount and not the discount beside it: 100 with a discount of 80 goes out as 80, and
// 100 with -1 as 100.
GS::RequestData CostDTO::ToGsData() const {
  GS::RequestData out;
  out.Set("currency", Currency);
  out.Set("amount", FinalAmount());
  return out;
}

PriceDTO::PriceDTO(const GSData& data) {
  for (const auto& cost : Objects(data, "costs")) Costs.emplace_back(*cost);
}

CategoryDTO::CategoryDTO(const GSData& data)
    : Id(Text(data, "id")), Name(Text(data, "name")), Description(Text(data, "description")) {}

ProductDTO::ProductDTO(std::string offerId, const GSData& data)
    : OfferId(std::move(offerId)),
      Name(Text(data, "name")),
      Description(Text(data, "description")),
      VirtualGood(Text(data, "virtualGood")),
      CategoryIds(Texts(data, "categoryIds")) {
  if (auto base = data.GetGSData("basePrice")) BasePrice.emplace(*base);
  const auto segments = Objects(data, "segmentPrices");
  // Only the first segment price is kept. With an empty list SegmentPrice stays unset, and
  // FinalCosts falls back to the base price.
  if (!segments.empty()) SegmentPrice.emplace(*segments.front());
}

// The choice depends on whether a segment price exists, not on its contents: one with an empty
// cost list still hides the base price.
std::vector<CostDTO> ProductDTO::FinalCosts() const {
  if (SegmentPrice) return SegmentPrice->Costs;
  if (BasePrice) return BasePrice->Costs;
  return {};
}

bool ProductDTO::ContainsCategory(const std::string& categoryId) const {
  for (const auto& id : CategoryIds)
    if (id == categoryId) return true;
  return false;
}

OfferDTO::OfferDTO(const GSData& data)
    : Id(Text(data, "id")), Name(Text(data, "name")), Description(Text(data, "description")) {
  // An absent or unreadable date becomes kEarliest. As a start it sets no lower limit; as an end
  // it makes the offer outdated at once.
  if (auto from = Text(data, "availableFromUtc")) FromTime = ParseDate(*from).value_or(kEarliest);
  if (auto to = Text(data, "availableToUtc")) ToTime = ParseDate(*to).value_or(kEarliest);
  for (const auto& c : Objects(data, "categories"))
    Categories.push_back(std::make_shared<CategoryDTO>(*c));
  for (const auto& p : Objects(data, "products"))
    Products.push_back(std::make_shared<ProductDTO>(Id.value_or(""), *p));
  // Linking needs both lists complete, so it comes last. Categories own their products while
  // products point back weakly, which avoids a cycle of shared pointers. A category without an id
  // gets no products, and a product that names an id twice is still linked once to that category.
  for (const auto& product : Products) {
    for (const auto& category : Categories) {
      if (category->Id && product->ContainsCategory(*category->Id)) {
        product->Categories.push_back(category);
        category->Products.push_back(product);
      }
    }
  }
}

// Both ends are inclusive: at exactly FromTime or ToTime the offer is still current.
bool OfferDTO::IsOutdated() const {
  const DateTime now = DateTime::UtcNow();
  return now > ToTime || now < FromTime;
}

std::optional<DateTime> OfferDTO::ParseDate(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  // %n stores how many characters were read but isn't counted in the result, so a full match
  // returns 6. The rest of the text is checked from that position.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return std::nullopt;
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
      s < 0 || s > 59)
    return std::nullopt;
  size_t at = size_t(used);
  // The fraction is brought to three digits: ".5" gives 500, ".05" gives 50, and ".1239" gives 123
  // because later digits are read but dropped. A dot without digits fails.
  int millis = 0;
  if (at < text.size() && text[at] == '.') {
    int digits = 0;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
      if (digits < 3) millis = millis * 10 + (text[at] - '0');
    if (digits == 0) return std::nullopt;
    for (int i = digits; i < 3; ++i) millis *= 10;
  }
  if (at < text.size() && text[at] == 'Z') ++at;
  // Any leftover text fails the parse, so a time with an offset such as "+02:00" is refused and
  // not taken as UTC.
  if (at != text.size()) return std::nullopt;
  return DateTime(y, mo, d, h, mi, s, millis, DateTimeKind::Utc);
}

ItemBoughtDTO::ItemBoughtDTO(const GSData& data)
    : Quantity(RequiredInt(data, QUANTITY_KEY)), VirtualGood(Text(data, VIRTUAL_GOOD_KEY)) {}

namespace {

// Steps 1 to 3 of reading an answer: the data kept, a failed request's errors, else the
// script data's "Code" (and the read of the rest when it is 0). Returns the script data
// when the code is 0.
template <typename Response, typename Code>
std::shared_ptr<GSData> ReadCommon(Response& out, const GS::Response& response, Code failed) {
  // Set before the first return, so the answer can be logged for failures too.
  out.BaseData = std::make_shared<GSData>(response.JSON());
  if (response.HasErrors()) {
    out.Code = failed;
    out.ErrorMessage = response.ErrorsJson();
    return nullptr;
  }
  auto script = std::make_shared<GSData>(response.ScriptDataJson());
  try {
    const int32_t code = RequiredInt(*script, "Code");
    // The number is cast without a check, so Code can hold a value that has no enumerator. In a
    // purchase answer, 4 becomes OutdatedOffer.
    out.Code = static_cast<Code>(code);
    if (code != 0) {
      out.ErrorMessage = script->GetString("Message").value_or("");
      return nullptr;
    }
  } catch (const ShopReadError& e) {
    out.Code = failed;
    out.ErrorMessage = e.what();
    return nullptr;
  }
  return script;
}

}  // namespace

FetchOfferResponse::FetchOfferResponse(const GS::Response& response) {
  auto script = ReadCommon(*this, response, ErrorCode::GameSparksError);
  if (!script) return;
  try {
    auto offer = script->GetGSData("shopOffer");
    if (!offer) throw ShopReadError("an answer without its \"shopOffer\"");
    Offer = std::make_shared<OfferDTO>(*offer);
  } catch (const ShopReadError& e) {
    // ReadCommon has left Code at NoError, so it must be replaced here; otherwise HasErrors would
    // be false with no offer present.
    Code = ErrorCode::FetchFailed;
    ErrorMessage = e.what();
    Offer.reset();
  }
}

BuyResponse::BuyResponse(const GS::Response& response) {
  auto script = ReadCommon(*this, response, ErrorCode::GameSparksError);
  if (!script) return;
  try {
    auto cost = script->GetGSData("Cost");
    if (!cost) throw ShopReadError("an answer without its \"Cost\"");
    Cost.emplace(*cost);
    // Items are added one at a time: if the third is unreadable, Cost and the first two stay
    // filled while Code reports the error. Check HasErrors before using them.
    for (const auto& item : Objects(*script, "Items")) Items.emplace_back(*item);
  } catch (const ShopReadError& e) {
    // The purchase went through but its answer is unreadable.
    Code = ErrorCode::InternalPurchaseError;
    ErrorMessage = e.what();
  }
}

std::string ToString(FetchOfferResponse::ErrorCode code) {
  using C = FetchOfferResponse::ErrorCode;
  switch (code) {
    case C::NoError:
      return "NoError";
    case C::FetchFailed:
      return "FetchFailed";
    case C::NoActiveOffer:
      return "NoActiveOffer";
    case C::GameSparksError:
      return "GameSparksError";
  }
  // Reached for a number without an enumerator, which ReadCommon lets through: 7 prints as "7".
  return std::to_string(int32_t(code));
}

std::string ToString(BuyResponse::ErrorCode code) {
  using C = BuyResponse::ErrorCode;
  switch (code) {
    case C::NoError:
      return "NoError";
    case C::MissingOffer:
      return "MissingOffer";
    case C::PriceMismatch:
      return "PriceMismatch";
    case C::ExceedingItemsLimit:
      return "ExceedingItemsLimit";
    case C::OutdatedOffer:
      return "OutdatedOffer";
    case C::MissingProductInOffer:
      return "MissingProductInOffer";
    case C::InsufficientFunds:
      return "InsufficientFunds";
    case C::InternalPurchaseError:
      return "InternalPurchaseError";
    case C::GameSparksError:
      return "GameSparksError";
  }
  return std::to_string(int32_t(code));
}
