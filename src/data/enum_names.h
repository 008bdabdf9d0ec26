#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// One name table per enumeration: member names travel as text (JSON, server fields,
// analytics), exactly and case-sensitively. An enumeration takes part by declaring, next
// to itself, a function `EnumEntries(E)` returning its table; it is found by argument-
// dependent lookup, so the table lives in the enumeration's own namespace.
template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// An entry whose text is the member's own spelling, so a table cannot drift from the code.
#define ENUM_ENTRY(E, member) \
  EnumEntry<E> {              \
    E::member, #member        \
  }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumTable() {
  return EnumEntries(E{});
}

// The member name, or empty for a value that has no member.
template <NamedEnum E>
constexpr std::string_view EnumToString(E value) {
  for (const auto& entry : EnumTable<E>())
    if (entry.value == value) return entry.name;
  return {};
}

template <NamedEnum E>
constexpr bool EnumIsDefined(E value) {
  for (const auto& entry : EnumTable<E>())
    if (entry.value == value) return true;
  return false;
}

// The member with exactly this name; unknown names are refused.
template <NamedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) {
  for (const auto& entry : EnumTable<E>())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// The member with this numeric value; values without a member are refused.
template <NamedEnum E>
constexpr std::optional<E> EnumFromValue(int64_t value) {
  for (const auto& entry : EnumTable<E>())
    if (static_cast<int64_t>(entry.value) == value) return entry.value;
  return std::nullopt;
}

template <class E>
constexpr auto EnumValueOf(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}
