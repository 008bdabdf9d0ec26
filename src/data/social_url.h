/*
 * Numbers the social pages and pairs each with its name for lookup through EnumEntries. Because
 * the numbers serve as list indices, reordering members would point them at other addresses, and
 * the list needs six entries to cover 0 to 5.
 */
#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// The app's social pages, by index into the configured list of addresses.
enum class SocialURL : int32_t {
  FacebookPage = 0,
  InstagramPage = 1,
  TwitterPage = 2,
  YoutubePage = 3,
  YoutubeVideo = 4,
  DiscordPage = 5,
};
inline constexpr EnumEntry<SocialURL> kSocialURLNames[] = {
    ENUM_ENTRY(SocialURL, FacebookPage), ENUM_ENTRY(SocialURL, InstagramPage),
    ENUM_ENTRY(SocialURL, TwitterPage),  ENUM_ENTRY(SocialURL, YoutubePage),
    ENUM_ENTRY(SocialURL, YoutubeVideo), ENUM_ENTRY(SocialURL, DiscordPage),
};
constexpr std::span<const EnumEntry<SocialURL>> EnumEntries(SocialURL) {
  return kSocialURLNames;
}
