/*
 * Maps the rules' enums to fixed names and back. One table per enum serves both directions: NameOf
 * scans it through Lookup and the FromName functions scan it through Find. A value without an
 * entry gives an empty view, and an unknown name gives nullopt, so callers have to check. Team
 * ids, suit bids and double factors have small conversions of their own at the end.
 */
#include "rules/names.h"

#include <array>
#include <utility>

namespace devserver::rules {
namespace {

// The names are views of string literals, so what NameOf returns stays valid for the whole run and
// needs no copy.
template <class E, size_t N>
using Table = std::array<std::pair<E, std::string_view>, N>;

// The size must match the number of rows. Too many rows do not compile, but too few leave
// zero-valued entries with empty names at the end, which Find could match.
constexpr Table<BiddingType, 22> kBiddingTypes = {{
    {BiddingType::Pass, "Pass"},
    {BiddingType::Wala, "Wala"},
    {BiddingType::Waraq, "Waraq"},
    {BiddingType::Sun, "Sun"},
    {BiddingType::Ashkel, "Ashkel"},
    {BiddingType::Hukum, "Hukum"},
    {BiddingType::Double, "Double"},
    {BiddingType::Three, "Three"},
    {BiddingType::Four, "Four"},
    {BiddingType::Kahwa, "Kahwa"},
    {BiddingType::First, "First"},
    {BiddingType::Second, "Second"},
    {BiddingType::Heart, "Heart"},
    {BiddingType::Spade, "Spade"},
    {BiddingType::Diamond, "Diamond"},
    {BiddingType::Club, "Club"},
    {BiddingType::HukumAwal, "HukumAwal"},
    {BiddingType::HukumTany, "HukumTany"},
    {BiddingType::ConfirmHukum, "ConfirmHukum"},
    {BiddingType::None, "None"},
    {BiddingType::Closed, "Closed"},
    {BiddingType::Opened, "Opened"},
}};

// None is a real entry: "None" parses to CardColor::None, which differs from the nullopt given for
// an unknown name.
constexpr Table<CardColor, 5> kCardColors = {{
    {CardColor::Heart, "Heart"},
    {CardColor::Spade, "Spade"},
    {CardColor::Diamond, "Diamond"},
    {CardColor::Club, "Club"},
    {CardColor::None, "None"},
}};

// Rows follow the enum's numbering, with Ten after King, but the scan compares members, so the
// order has no effect on results.
constexpr Table<CardValue, 8> kCardValues = {{
    {CardValue::Seven, "Seven"},
    {CardValue::Eight, "Eight"},
    {CardValue::Nine, "Nine"},
    {CardValue::Jack, "Jack"},
    {CardValue::Queen, "Queen"},
    {CardValue::King, "King"},
    {CardValue::Ten, "Ten"},
    {CardValue::Ace, "Ace"},
}};

constexpr Table<ProjectType, 4> kProjectTypes = {{
    {ProjectType::Sira, "Sira"},
    {ProjectType::Fifty, "Fifty"},
    {ProjectType::Hundred, "Hundred"},
    {ProjectType::Fourhundred, "Fourhundred"},
}};

constexpr Table<ChallengeStatus, 7> kChallengeStatuses = {{
    {ChallengeStatus::Pending, "Pending"},
    {ChallengeStatus::Initing, "Initing"},
    {ChallengeStatus::Bidding, "Bidding"},
    {ChallengeStatus::Playing, "Playing"},
    {ChallengeStatus::Finished, "Finished"},
    {ChallengeStatus::Matching, "Matching"},
    {ChallengeStatus::None, "None"},
}};

// These names keep the enum's own spelling, underscores and capitals included, and parsing expects
// exactly that.
constexpr Table<CheatingType, 5> kCheatingTypes = {{
    {CheatingType::NO_CHEAT_TYPE, "NO_CHEAT_TYPE"},
    {CheatingType::QAYD_QATE3, "QAYD_QATE3"},
    {CheatingType::MA_DAQQ_B_HUKUM, "MA_DAQQ_B_HUKUM"},
    {CheatingType::MA_KABAR_B_HUKUM, "MA_KABAR_B_HUKUM"},
    {CheatingType::RABBA3_FE_DOUBLE, "RABBA3_FE_DOUBLE"},
}};

template <class E, size_t N>
std::string_view Lookup(const Table<E, N>& table, E v) {
  for (const auto& [member, name] : table) {
    if (member == v) return name;
  }
  // An empty view can still be printed or turned into a std::string, so a value missing from the
  // table leaves a gap in the text and raises no error.
  return {};
}

// The comparison is exact: "Sun" is found, while "sun" or "Sun " gives nullopt.
template <class E, size_t N>
std::optional<E> Find(const Table<E, N>& table, std::string_view name) {
  for (const auto& [member, text] : table) {
    if (text == name) return member;
  }
  return std::nullopt;
}

}  // namespace

// The argument's enum type selects the overload and with it the table. The reverse functions below
// need separate names because C++ cannot overload on return type alone.
std::string_view NameOf(BiddingType v) {
  return Lookup(kBiddingTypes, v);
}
std::string_view NameOf(CardColor v) {
  return Lookup(kCardColors, v);
}
std::string_view NameOf(CardValue v) {
  return Lookup(kCardValues, v);
}
std::string_view NameOf(ProjectType v) {
  return Lookup(kProjectTypes, v);
}
std::string_view NameOf(ChallengeStatus v) {
  return Lookup(kChallengeStatuses, v);
}
std::string_view NameOf(CheatingType v) {
  return Lookup(kCheatingTypes, v);
}

std::optional<BiddingType> BiddingTypeFromName(std::string_view n) {
  return Find(kBiddingTypes, n);
}
std::optional<CardColor> CardColorFromName(std::string_view n) {
  return Find(kCardColors, n);
}
std::optional<CardValue> CardValueFromName(std::string_view n) {
  return Find(kCardValues, n);
}
std::optional<ProjectType> ProjectTypeFromName(std::string_view n) {
  return Find(kProjectTypes, n);
}
std::optional<ChallengeStatus> ChallengeStatusFromName(std::string_view n) {
  return Find(kChallengeStatuses, n);
}
std::optional<CheatingType> CheatingTypeFromName(std::string_view n) {
  return Find(kCheatingTypes, n);
}

// Ids count from 1 while team indexes count from 0, so team 0, which is seats 0 and 2, is
// "team_1". Any other index gives an empty view.
std::string_view TeamId(int team) {
  if (team == 0) return "team_1";
  if (team == 1) return "team_2";
  return {};
}

// Inverse of TeamId; the two must be changed together.
std::optional<int> TeamFromId(std::string_view id) {
  if (id == "team_1") return 0;
  if (id == "team_2") return 1;
  return std::nullopt;
}

// None has no suit bid and ends in nullopt. Leaving out a default case lets compilers warn when a
// new colour is not handled.
std::optional<BiddingType> BidForColor(CardColor c) {
  switch (c) {
    case CardColor::Heart:
      return BiddingType::Heart;
    case CardColor::Spade:
      return BiddingType::Spade;
    case CardColor::Diamond:
      return BiddingType::Diamond;
    case CardColor::Club:
      return BiddingType::Club;
    case CardColor::None:
      break;
  }
  return std::nullopt;
}

// Inverse of BidForColor for the four suits. Every other bid gives nullopt, Hukum included, since
// its value alone does not name a suit.
std::optional<CardColor> ColorOfBid(BiddingType b) {
  switch (b) {
    case BiddingType::Heart:
      return CardColor::Heart;
    case BiddingType::Spade:
      return CardColor::Spade;
    case BiddingType::Diamond:
      return CardColor::Diamond;
    case BiddingType::Club:
      return CardColor::Club;
    default:
      return std::nullopt;
  }
}

std::optional<BiddingType> DoubleForFactor(int factor) {
  if (factor < 2 || factor > 5) return std::nullopt;
  // Relies on the doubling bids having consecutive enum values in factor order: factor 2 becomes 6
  // and factor 5 becomes 9. Renumbering BiddingType would break this without a compile error.
  // Factor 1 is an undoubled game and was turned away above.
  return static_cast<BiddingType>(factor + 4);
}

}  // namespace devserver::rules
