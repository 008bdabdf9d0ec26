#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <unordered_map>

// A dictionary of at most `capacity` entries that forgets the key added first.
template <class K, class V>
class LimitedDictonary {
 public:
  explicit LimitedDictonary(int32_t capacity) : capacity(capacity) {
    if (capacity > 0) dictionary.reserve(static_cast<size_t>(capacity));
  }

  // When full, the oldest entry goes first; then the pair is added unless the key is
  // present, in which case the stored value and its place are kept.
  void Add(const K& key, const V& value) {
    if (capacity <= 0) return;  // no room at all
    if (static_cast<int32_t>(dictionary.size()) >= capacity && !keys.empty()) {
      dictionary.erase(keys.front());
      keys.pop_front();
    }
    if (dictionary.try_emplace(key, value).second) keys.push_back(key);
  }

  // The stored value; throws std::out_of_range for an absent key (test ContainsKey first).
  const V& operator[](const K& key) const {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) throw std::out_of_range("LimitedDictonary: key not found");
    return it->second;
  }

  bool ContainsKey(const K& key) const { return dictionary.count(key) != 0; }
  int32_t Count() const { return static_cast<int32_t>(dictionary.size()); }
  int32_t Capacity() const { return capacity; }

 private:
  std::unordered_map<K, V> dictionary;
  std::deque<K> keys;  // in the order added; exactly the keys of the dictionary
  int32_t capacity;
};
