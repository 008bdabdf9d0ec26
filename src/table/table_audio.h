#pragma once

#include <string_view>

// The table's sound effects, played once through the installed sound system. The card
// sounds pick a random clip of their group. Without a sound system nothing plays.
namespace TableAudio {
inline constexpr std::string_view kCardsPlayGroup = "CardsPlay";
inline constexpr std::string_view kCardsShoveGroup = "CardsShove";
inline constexpr std::string_view kCardsDistributionGroup = "CardsDistribution";

// False when the clip is unknown or no sound system is installed.
bool PlaySFX(std::string_view name);
bool HasClip(std::string_view name);
void PlaySound_HandCardToTable();
void PlaySound_CardShove();
void PlaySound_CardDistribution();
// The effect named by a face emoji's code.
void PlaySound_FaceEmojie(std::string_view code);
}  // namespace TableAudio
