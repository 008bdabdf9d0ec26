#pragma once

// The words the client reads in the room server's messages. Enum members carry the client's
// numbers and their names travel as text, case-sensitive, so every enum here has one table
// that turns a member into its text and back.

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/card.h"

namespace devserver::rules {

enum class BiddingType : int32_t {
  Pass = 0,
  Wala = 1,
  Waraq = 2,
  Sun = 3,
  Ashkel = 4,
  Hukum = 5,
  Double = 6,
  Three = 7,
  Four = 8,
  Kahwa = 9,
  First = 10,
  Second = 11,
  Heart = 12,
  Spade = 13,
  Diamond = 14,
  Club = 15,
  HukumAwal = 16,
  HukumTany = 17,
  ConfirmHukum = 18,
  None = 19,
  Closed = 20,
  Opened = 21
};

enum class ProjectType : int32_t { Sira = 0, Fifty = 1, Hundred = 2, Fourhundred = 3 };

enum class ChallengeStatus : int32_t {
  Pending = 0,
  Initing = 1,
  Bidding = 2,
  Playing = 3,
  Finished = 4,
  Matching = 5,
  None = 6
};

// Sent as its number.
enum class CheatingType : int32_t {
  NO_CHEAT_TYPE = 0,
  QAYD_QATE3 = 1,        // did not follow the led suit
  MA_DAQQ_B_HUKUM = 2,   // did not trump when bound to
  MA_KABAR_B_HUKUM = 3,  // did not beat the highest trump when able
  RABBA3_FE_DOUBLE = 4   // led trump in a closed game
};

std::string_view NameOf(BiddingType v);
std::string_view NameOf(CardColor v);
std::string_view NameOf(CardValue v);
std::string_view NameOf(ProjectType v);
std::string_view NameOf(ChallengeStatus v);
std::string_view NameOf(CheatingType v);

std::optional<BiddingType> BiddingTypeFromName(std::string_view name);
std::optional<CardColor> CardColorFromName(std::string_view name);
std::optional<CardValue> CardValueFromName(std::string_view name);
std::optional<ProjectType> ProjectTypeFromName(std::string_view name);
std::optional<ChallengeStatus> ChallengeStatusFromName(std::string_view name);
std::optional<CheatingType> CheatingTypeFromName(std::string_view name);

// "team_1" holds seats 0 and 2 (team index 0), "team_2" seats 1 and 3 (team index 1).
std::string_view TeamId(int team);
std::optional<int> TeamFromId(std::string_view id);

// The bid that names a suit, and back: Heart <-> BiddingType::Heart and so on.
std::optional<BiddingType> BidForColor(CardColor c);
std::optional<CardColor> ColorOfBid(BiddingType b);

// The doubling chain names the next double by its factor: 2 Double, 3 Three, 4 Four, 5 Kahwa.
std::optional<BiddingType> DoubleForFactor(int factor);

}  // namespace devserver::rules
