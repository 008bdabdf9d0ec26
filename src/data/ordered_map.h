#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A map that iterates in the order keys were first inserted. Assigning to a present key
// keeps its place; erasing shifts the later entries up. Lookups are hashed.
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
  void reserve(size_t n) {
    _entries.reserve(n);
    _index.reserve(n);
  }
  void clear() {
    _entries.clear();
    _index.clear();
  }

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

  bool contains(const K& key) const { return _index.count(key) != 0; }
  size_t count(const K& key) const { return _index.count(key); }

  iterator find(const K& key) {
    auto it = _index.find(key);
    return it == _index.end() ? _entries.end() : _entries.begin() + it->second;
  }
  const_iterator find(const K& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? _entries.end() : _entries.begin() + it->second;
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
    auto it = _index.find(key);
    if (it != _index.end()) return _entries[it->second].second;
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, V{});
    return _entries.back().second;
  }

  // Adds the pair, or replaces the value of a present key in place. True when added.
  template <class M>
  bool insert_or_assign(const K& key, M&& value) {
    auto it = _index.find(key);
    if (it != _index.end()) {
      _entries[it->second].second = std::forward<M>(value);
      return false;
    }
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, std::forward<M>(value));
    return true;
  }
  // Adds the pair only when the key is absent. True when added.
  template <class M>
  bool try_emplace(const K& key, M&& value) {
    if (contains(key)) return false;
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, std::forward<M>(value));
    return true;
  }

  bool erase(const K& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    size_t pos = it->second;
    _index.erase(it);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    for (size_t i = pos; i < _entries.size(); ++i) _index[_entries[i].first] = i;
    return true;
  }

  bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

 private:
  std::vector<value_type> _entries;
  std::unordered_map<K, size_t, Hash, Eq> _index;
};
