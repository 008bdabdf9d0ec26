/*
 * Gives one emptiness test for containers held by pointer, shared pointer, optional or value,
 * counting a missing container as empty.
 */
#pragma once

#include <memory>
#include <optional>

struct CollectionsExtension {
  // True when the collection is missing or has no elements.
  template <class C>
  static bool IsNullOrEmpty(const C* collection) {
    return collection == nullptr || collection->empty();
  }
  template <class C>
  static bool IsNullOrEmpty(const std::shared_ptr<C>& collection) {
    return IsNullOrEmpty(collection.get());
  }
  template <class C>
  static bool IsNullOrEmpty(const std::optional<C>& collection) {
    return !collection || collection->empty();
  }
  // The constraint keeps this overload to types that have empty() themselves.
  template <class C>
  requires requires(const C& c) { c.empty(); }
  static bool IsNullOrEmpty(const C& collection) { return collection.empty(); }
};
