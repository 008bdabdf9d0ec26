/*
 * Parses and builds the text ids of expressions, taking the counts and pack codes from the header
 * as the one list of what exists. Parse strips a prefix with Consume and hands the rest to Number,
 * so an id passes only when nothing is left over. The builders go the other way through TwoDigits
 * and check no range.
 */
#include "table/expression_ids.h"

#include <cstdio>

namespace ExpressionIds {

namespace {

// Exactly two decimal digits below `limit`.
std::optional<int> Number(std::string_view text, int limit) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
    return std::nullopt;
  const int n = (text[0] - '0') * 10 + (text[1] - '0');
  if (n >= limit) return std::nullopt;
  return n;
}

bool Consume(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::optional<Parsed> Parse(std::string_view id) {
  std::string_view rest = id;
  if (Consume(rest, "fEmojie_")) {
    if (auto n = Number(rest, kFaceEmojis)) return Parsed{Kind::FaceEmoji, *n};
    return std::nullopt;
  }
  if (!Consume(rest, "fChat_")) return std::nullopt;
  if (auto n = Number(rest, kPhrases)) return Parsed{Kind::Phrase, *n};
  for (size_t p = 0; p < kSpecialPacks.size(); ++p) {
    // Each pack starts from a fresh copy, because a code can match and be consumed before the
    // underscore fails. "fChat_s01_02" leaves "s01_02", skips s00, then yields number 2 and pack
    // 1.
    std::string_view phrase = rest;
    if (!Consume(phrase, kSpecialPacks[p].code) || !Consume(phrase, "_")) continue;
    if (auto n = Number(phrase, kSpecialPacks[p].phrases))
      return Parsed{Kind::SpecialPhrase, *n, int(p)};
    return std::nullopt;
  }
  return std::nullopt;
}

std::string TwoDigits(int32_t value) {
  // Two digits are a minimum, so 123 stays "123".
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(value));
  return digits;
}

std::string AvatarCode(int32_t avatarIndex) {
  return avatarIndex == 1 || avatarIndex < 0 ? "00" : TwoDigits(avatarIndex);
}

std::string FaceEmojiId(int number) {
  return "fEmojie_" + TwoDigits(number);
}

std::string PhraseId(int number) {
  return "fChat_" + TwoDigits(number);
}

std::string SpecialPhraseId(int pack, int number) {
  return "fChat_" + std::string(kSpecialPacks[size_t(pack)].code) + "_" + TwoDigits(number);
}

}  // namespace ExpressionIds
