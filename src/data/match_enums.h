/*
 * Defines the vocabulary of a match as enums with fixed numbers, each paired with a table of its
 * member names. The EnumEntries overloads differ only in parameter type, so generic code can reach
 * the right table from the enum type alone; the argument's value is ignored. The tables have
 * static storage, which keeps the returned spans valid for the whole run. Some values travel as
 * names and others as numbers, so both the spelling and the numbering matter.
 */
#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// Kinds of match; the member name travels as the lobby type and in room settings.
enum class GameType : int32_t {
  playNow = 0,
  roomBased = 1,
  training = 2,
  prologue = 3,
  arena = 4,
  tutorial = 5,
  leagues = 6,
  cup = 7,
  quickPlayNow = 8,
};
inline constexpr EnumEntry<GameType> kGameTypeNames[] = {
    ENUM_ENTRY(GameType, playNow),      ENUM_ENTRY(GameType, roomBased),
    ENUM_ENTRY(GameType, training),     ENUM_ENTRY(GameType, prologue),
    ENUM_ENTRY(GameType, arena),        ENUM_ENTRY(GameType, tutorial),
    ENUM_ENTRY(GameType, leagues),      ENUM_ENTRY(GameType, cup),
    ENUM_ENTRY(GameType, quickPlayNow),
};
constexpr std::span<const EnumEntry<GameType>> EnumEntries(GameType) {
  return kGameTypeNames;
}

// Phase of a match; travels as its number ("chalStatus").
enum class ChallengeStatus : int32_t {
  Pending = 0,
  Initing = 1,
  Bidding = 2,
  Playing = 3,
  Finished = 4,
  Matching = 5,
  None = 6,
};
inline constexpr EnumEntry<ChallengeStatus> kChallengeStatusNames[] = {
    ENUM_ENTRY(ChallengeStatus, Pending),  ENUM_ENTRY(ChallengeStatus, Initing),
    ENUM_ENTRY(ChallengeStatus, Bidding),  ENUM_ENTRY(ChallengeStatus, Playing),
    ENUM_ENTRY(ChallengeStatus, Finished), ENUM_ENTRY(ChallengeStatus, Matching),
    ENUM_ENTRY(ChallengeStatus, None),
};
constexpr std::span<const EnumEntry<ChallengeStatus>> EnumEntries(ChallengeStatus) {
  return kChallengeStatusNames;
}

// Bids, bid options, double levels and the hukum choices; names travel as text.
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
  Opened = 21,
};
inline constexpr EnumEntry<BiddingType> kBiddingTypeNames[] = {
    ENUM_ENTRY(BiddingType, Pass),         ENUM_ENTRY(BiddingType, Wala),
    ENUM_ENTRY(BiddingType, Waraq),        ENUM_ENTRY(BiddingType, Sun),
    ENUM_ENTRY(BiddingType, Ashkel),       ENUM_ENTRY(BiddingType, Hukum),
    ENUM_ENTRY(BiddingType, Double),       ENUM_ENTRY(BiddingType, Three),
    ENUM_ENTRY(BiddingType, Four),         ENUM_ENTRY(BiddingType, Kahwa),
    ENUM_ENTRY(BiddingType, First),        ENUM_ENTRY(BiddingType, Second),
    ENUM_ENTRY(BiddingType, Heart),        ENUM_ENTRY(BiddingType, Spade),
    ENUM_ENTRY(BiddingType, Diamond),      ENUM_ENTRY(BiddingType, Club),
    ENUM_ENTRY(BiddingType, HukumAwal),    ENUM_ENTRY(BiddingType, HukumTany),
    ENUM_ENTRY(BiddingType, ConfirmHukum), ENUM_ENTRY(BiddingType, None),
    ENUM_ENTRY(BiddingType, Closed),       ENUM_ENTRY(BiddingType, Opened),
};
constexpr std::span<const EnumEntry<BiddingType>> EnumEntries(BiddingType) {
  return kBiddingTypeNames;
}

// Suits in deck order; None is no trump (Sun) or no led suit.
enum class CardColor : int32_t {
  Heart = 0,
  Spade = 1,
  Diamond = 2,
  Club = 3,
  None = 4,
};
inline constexpr EnumEntry<CardColor> kCardColorNames[] = {
    ENUM_ENTRY(CardColor, Heart), ENUM_ENTRY(CardColor, Spade), ENUM_ENTRY(CardColor, Diamond),
    ENUM_ENTRY(CardColor, Club),  ENUM_ENTRY(CardColor, None),
};
constexpr std::span<const EnumEntry<CardColor>> EnumEntries(CardColor) {
  return kCardColorNames;
}

// Card ranks in the order of their numbers (not the deck's position order).
enum class CardValue : int32_t {
  Seven = 0,
  Eight = 1,
  Nine = 2,
  Jack = 3,
  Queen = 4,
  King = 5,
  Ten = 6,
  Ace = 7,
};
inline constexpr EnumEntry<CardValue> kCardValueNames[] = {
    ENUM_ENTRY(CardValue, Seven), ENUM_ENTRY(CardValue, Eight), ENUM_ENTRY(CardValue, Nine),
    ENUM_ENTRY(CardValue, Jack),  ENUM_ENTRY(CardValue, Queen), ENUM_ENTRY(CardValue, King),
    ENUM_ENTRY(CardValue, Ten),   ENUM_ENTRY(CardValue, Ace),
};
constexpr std::span<const EnumEntry<CardValue>> EnumEntries(CardValue) {
  return kCardValueNames;
}

// Declared projects, worth 20, 50, 100 and 200.
enum class ProjectType : int32_t {
  Sira = 0,
  Fifty = 1,
  Hundred = 2,
  Fourhundred = 3,
};
inline constexpr EnumEntry<ProjectType> kProjectTypeNames[] = {
    ENUM_ENTRY(ProjectType, Sira),
    ENUM_ENTRY(ProjectType, Fifty),
    ENUM_ENTRY(ProjectType, Hundred),
    ENUM_ENTRY(ProjectType, Fourhundred),
};
constexpr std::span<const EnumEntry<ProjectType>> EnumEntries(ProjectType) {
  return kProjectTypeNames;
}

// Where a seat is drawn on this phone: the local player is always SOUTH.
enum class PlayerPos : int32_t {
  SOUTH = 0,
  EAST = 1,
  NORTH = 2,
  WEST = 3,
  NONE = 4,
};
inline constexpr EnumEntry<PlayerPos> kPlayerPosNames[] = {
    ENUM_ENTRY(PlayerPos, SOUTH), ENUM_ENTRY(PlayerPos, EAST), ENUM_ENTRY(PlayerPos, NORTH),
    ENUM_ENTRY(PlayerPos, WEST),  ENUM_ENTRY(PlayerPos, NONE),
};
constexpr std::span<const EnumEntry<PlayerPos>> EnumEntries(PlayerPos) {
  return kPlayerPosNames;
}

// Stake tiers of tier-based rooms.
enum class RoomTier : int32_t {
  none = 0,
  Beginner = 1,
  Amateur = 2,
  Pro = 3,
};
inline constexpr EnumEntry<RoomTier> kRoomTierNames[] = {
    ENUM_ENTRY(RoomTier, none),
    ENUM_ENTRY(RoomTier, Beginner),
    ENUM_ENTRY(RoomTier, Amateur),
    ENUM_ENTRY(RoomTier, Pro),
};
constexpr std::span<const EnumEntry<RoomTier>> EnumEntries(RoomTier) {
  return kRoomTierNames;
}

// Why a running match is resynchronised with the server.
enum class ResyncReason : int32_t {
  Disconnection = 0,
  OutOfFocus = 1,
  QueueOverflow = 2,
};
inline constexpr EnumEntry<ResyncReason> kResyncReasonNames[] = {
    ENUM_ENTRY(ResyncReason, Disconnection),
    ENUM_ENTRY(ResyncReason, OutOfFocus),
    ENUM_ENTRY(ResyncReason, QueueOverflow),
};
constexpr std::span<const EnumEntry<ResyncReason>> EnumEntries(ResyncReason) {
  return kResyncReasonNames;
}
