#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A map that iterates in the order keys were first inserted. Assigning to a present key
// keeps its place; erasing shifts the later entries up. Each key is stored once, in the
// entries; a small map is searched in order, a larger one through a hashed table of entry
// positions. Maps with text keys are also searched by std::string_view, without a copy.
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> init) {
    for (const auto& kv : init) insert_or_assign(kv.first, kv.second);
  }

  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void reserve(size_t n) { _entries.reserve(n); }
  void clear() {
    _entries.clear();
    _slots.clear();
  }

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

  bool contains(const K& key) const { return Position(key) != kNone; }
  size_t count(const K& key) const { return contains(key) ? 1 : 0; }

  iterator find(const K& key) { return At(Position(key)); }
  const_iterator find(const K& key) const { return At(Position(key)); }

  // Text keys by view.
  template <class Q = K, class = std::enable_if_t<std::is_same_v<Q, std::string>>>
  bool contains(std::string_view key) const {
    return Position(key) != kNone;
  }
  template <class Q = K, class = std::enable_if_t<std::is_same_v<Q, std::string>>>
  iterator find(std::string_view key) {
    return At(Position(key));
  }
  template <class Q = K, class = std::enable_if_t<std::is_same_v<Q, std::string>>>
  const_iterator find(std::string_view key) const {
    return At(Position(key));
  }

  // Throws std::out_of_range for an absent key, as a dictionary lookup fails.
  V& at(const K& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("key not found");
    return it->second;
  }
  const V& at(const K& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("key not found");
    return it->second;
  }

  V& operator[](const K& key) {
    size_t pos = Position(key);
    if (pos != kNone) return _entries[pos].second;
    Append(key, V{});
    return _entries.back().second;
  }

  // Adds the pair, or replaces the value of a present key in place. True when added.
  template <class KK, class M>
  bool insert_or_assign(KK&& key, M&& value) {
    size_t pos = Position(key);
    if (pos != kNone) {
      _entries[pos].second = std::forward<M>(value);
      return false;
    }
    Append(std::forward<KK>(key), std::forward<M>(value));
    return true;
  }
  // Adds the pair only when the key is absent. True when added.
  template <class KK, class M>
  bool try_emplace(KK&& key, M&& value) {
    if (Position(key) != kNone) return false;
    Append(std::forward<KK>(key), std::forward<M>(value));
    return true;
  }

  bool erase(const K& key) {
    size_t pos = Position(key);
    if (pos == kNone) return false;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    Reindex();
    return true;
  }

  bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

 private:
  static constexpr size_t kNone = size_t(-1);
  // Up to this many entries a search goes through them in order.
  static constexpr size_t kLinear = 8;

  template <class Q>
  static size_t HashOf(const Q& key) {
    if constexpr (std::is_same_v<K, std::string>)
      return std::hash<std::string_view>{}(std::string_view(key));  // equal to hash<string>
    else
      return Hash{}(key);
  }
  template <class Q>
  static bool Same(const K& stored, const Q& key) {
    if constexpr (std::is_same_v<K, std::string>)
      return std::string_view(stored) == std::string_view(key);
    else
      return Eq{}(stored, key);
  }

  iterator At(size_t pos) {
    return pos == kNone ? _entries.end() : _entries.begin() + static_cast<std::ptrdiff_t>(pos);
  }
  const_iterator At(size_t pos) const {
    return pos == kNone ? _entries.end() : _entries.begin() + static_cast<std::ptrdiff_t>(pos);
  }

  template <class Q>
  size_t Position(const Q& key) const {
    if (_slots.empty()) {
      for (size_t i = 0; i < _entries.size(); ++i)
        if (Same(_entries[i].first, key)) return i;
      return kNone;
    }
    const size_t mask = _slots.size() - 1;
    for (size_t s = HashOf(key) & mask;; s = (s + 1) & mask) {
      const uint32_t slot = _slots[s];
      if (slot == 0) return kNone;
      if (Same(_entries[slot - 1].first, key)) return slot - 1;
    }
  }

  template <class KK, class M>
  void Append(KK&& key, M&& value) {
    _entries.emplace_back(std::forward<KK>(key), std::forward<M>(value));
    if (_entries.size() <= kLinear) return;
    if (_slots.size() < _entries.size() * 2) {
      Reindex();
    } else {
      Place(_entries.size() - 1);
    }
  }

  void Place(size_t pos) {
    const size_t mask = _slots.size() - 1;
    size_t s = HashOf(_entries[pos].first) & mask;
    while (_slots[s] != 0) s = (s + 1) & mask;
    _slots[s] = static_cast<uint32_t>(pos + 1);
  }

  // Rebuilds the table for the entries (none for a small map), at most half full.
  void Reindex() {
    _slots.clear();
    if (_entries.size() <= kLinear) return;
    size_t capacity = 16;
    while (capacity < _entries.size() * 4) capacity *= 2;
    _slots.assign(capacity, 0);
    for (size_t i = 0; i < _entries.size(); ++i) Place(i);
  }

  std::vector<value_type> _entries;
  // 0: empty; otherwise an entry's position + 1.
  std::vector<uint32_t> _slots;
};
