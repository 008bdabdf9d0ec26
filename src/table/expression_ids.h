#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The expressions a player can send: face emojis ("fEmojie_NN"), ordinary quick-chat
// phrases ("fChat_NN") and the phrases of the special packs ("fChat_sPP_NN"). An id from
// another player is only used once it names one of these.
namespace ExpressionIds {

// Face emojis "fEmojie_00" to "fEmojie_09".
inline constexpr int kFaceEmojis = 10;
// Ordinary phrases "fChat_00" to "fChat_07".
inline constexpr int kPhrases = 8;

// One special phrase pack: the inventory item that unlocks it, its code (the second
// segment of its ids), the prefix of its button labels and its number of phrases.
struct SpecialPack {
  std::string_view item;
  std::string_view code;
  std::string_view labelPrefix;
  int phrases;
};
inline constexpr std::array<SpecialPack, 3> kSpecialPacks{{
    {"fChatPack_06", "s00", "fChatBtn_s00_", 4},
    {"fChatPack_ramadan", "s01", "fChatBtn_s01_", 4},
    {"fChatPack_eidAladha", "s02", "fChatBtn_s02_", 4},
}};

enum class Kind { FaceEmoji, Phrase, SpecialPhrase };

struct Parsed {
  Kind kind;
  // The emotion or phrase number.
  int number;
  // The pack's place in kSpecialPacks (special phrases only).
  int pack = -1;
};

// The id's meaning, or none for anything that is not exactly one of the known ids.
std::optional<Parsed> Parse(std::string_view id);

// Two digits: 7 -> "07".
std::string TwoDigits(int32_t value);
// The avatar code of the phrase terms: the equipped avatar index in two digits, except
// that avatar 1 (and anything below 0) gives "00".
std::string AvatarCode(int32_t avatarIndex);
std::string FaceEmojiId(int number);
std::string PhraseId(int number);
std::string SpecialPhraseId(int pack, int number);

}  // namespace ExpressionIds
