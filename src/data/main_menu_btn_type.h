/*
 * Pairs each main-menu button's number with its text name and exposes the pairs as a span.
 * EnumEntries picks the table by the type of its argument and ignores the value, so Home and
 * Settings both return the same seventeen rows.
 */
#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// The main-menu buttons, as reported on every tap.
enum class MainMenuBtnType : int32_t {
  Home = 0,
  ChatTopics = 1,
  Collections = 2,
  OnlinePlayers = 3,
  ContactUs = 4,
  Inbox = 5,
  Store = 6,
  PlayNow = 7,
  SinglePlay = 8,
  CreateNewRoom = 9,
  OpenPacks = 10,
  Leagues = 11,
  Profile = 12,
  Notifications = 13,
  Friends = 14,
  Settings = 15,
  QuickPlayNow = 16,
};
// The array takes its length from the rows, so a button added to the enum without a row still
// compiles and is simply absent from the span.
inline constexpr EnumEntry<MainMenuBtnType> kMainMenuBtnTypeNames[] = {
    ENUM_ENTRY(MainMenuBtnType, Home),         ENUM_ENTRY(MainMenuBtnType, ChatTopics),
    ENUM_ENTRY(MainMenuBtnType, Collections),  ENUM_ENTRY(MainMenuBtnType, OnlinePlayers),
    ENUM_ENTRY(MainMenuBtnType, ContactUs),    ENUM_ENTRY(MainMenuBtnType, Inbox),
    ENUM_ENTRY(MainMenuBtnType, Store),        ENUM_ENTRY(MainMenuBtnType, PlayNow),
    ENUM_ENTRY(MainMenuBtnType, SinglePlay),   ENUM_ENTRY(MainMenuBtnType, CreateNewRoom),
    ENUM_ENTRY(MainMenuBtnType, OpenPacks),    ENUM_ENTRY(MainMenuBtnType, Leagues),
    ENUM_ENTRY(MainMenuBtnType, Profile),      ENUM_ENTRY(MainMenuBtnType, Notifications),
    ENUM_ENTRY(MainMenuBtnType, Friends),      ENUM_ENTRY(MainMenuBtnType, Settings),
    ENUM_ENTRY(MainMenuBtnType, QuickPlayNow),
};
constexpr std::span<const EnumEntry<MainMenuBtnType>> EnumEntries(MainMenuBtnType) {
  return kMainMenuBtnTypeNames;
}
