#pragma once

#include <functional>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace rl {

/// The keys of one JSON object in file order, in one flat list searched from the front:
/// scene objects have a handful of keys each, and a flat list is parsed, searched and
/// freed faster than a tree of nodes. Entries are plain pairs (the key is not const), so
/// when the list grows its entries are moved into the new storage, never copied: a key
/// added after a large subtree does not duplicate that subtree.
template <class Key, class T, class IgnoredLess = std::less<Key>, class IgnoredAllocator = void>
class JsonKeyList : public std::vector<std::pair<Key, T>> {
 public:
  using key_type = Key;
  using mapped_type = T;
  using Container = std::vector<std::pair<Key, T>>;
  using value_type = typename Container::value_type;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using size_type = typename Container::size_type;
  using key_compare = std::equal_to<>;

 private:
  // Other key types (string views, C strings) are looked up without making a key.
  template <class K>
  static constexpr bool kUsableKey =
      nlohmann::detail::is_usable_as_key_type<key_compare, key_type, K>::value;

 public:
  JsonKeyList() noexcept = default;
  template <class It>
  JsonKeyList(It first, It last) : Container(first, last) {}
  JsonKeyList(std::initializer_list<value_type> init) : Container(init) {}

  std::pair<iterator, bool> emplace(const key_type& key, T&& value) {
    if (auto it = find(key); it != this->end()) {
      return {it, false};
    }
    this->emplace_back(key, std::move(value));
    return {std::prev(this->end()), true};
  }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  std::pair<iterator, bool> emplace(K&& key, T&& value) {
    if (auto it = find(key); it != this->end()) {
      return {it, false};
    }
    this->emplace_back(std::forward<K>(key), std::move(value));
    return {std::prev(this->end()), true};
  }

  T& operator[](const key_type& key) { return emplace(key, T{}).first->second; }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  T& operator[](K&& key) {
    return emplace(std::forward<K>(key), T{}).first->second;
  }
  const T& operator[](const key_type& key) const { return at(key); }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  const T& operator[](K&& key) const {
    return at(key);
  }

  T& at(const key_type& key) { return found(find(key))->second; }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  T& at(K&& key) {
    return found(find(key))->second;
  }
  const T& at(const key_type& key) const { return found(find(key))->second; }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  const T& at(K&& key) const {
    return found(find(key))->second;
  }

  size_type erase(const key_type& key) { return eraseKey(key); }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  size_type erase(K&& key) {
    return eraseKey(key);
  }
  iterator erase(iterator pos) { return Container::erase(pos); }
  iterator erase(iterator first, iterator last) { return Container::erase(first, last); }

  size_type count(const key_type& key) const { return find(key) == this->end() ? 0 : 1; }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  size_type count(K&& key) const {
    return find(key) == this->end() ? 0 : 1;
  }

  iterator find(const key_type& key) { return findIn(*this, key); }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  iterator find(K&& key) {
    return findIn(*this, key);
  }
  const_iterator find(const key_type& key) const { return findIn(*this, key); }
  template <class K, std::enable_if_t<kUsableKey<K>, int> = 0>
  const_iterator find(K&& key) const {
    return findIn(*this, key);
  }

  std::pair<iterator, bool> insert(value_type&& entry) {
    return emplace(entry.first, std::move(entry.second));
  }
  std::pair<iterator, bool> insert(const value_type& entry) {
    if (auto it = find(entry.first); it != this->end()) {
      return {it, false};
    }
    this->push_back(entry);
    return {std::prev(this->end()), true};
  }
  template <class It,
            class = std::enable_if_t<std::is_convertible_v<
                typename std::iterator_traits<It>::iterator_category, std::input_iterator_tag>>>
  void insert(It first, It last) {
    for (; first != last; ++first) {
      insert(*first);
    }
  }

 private:
  template <class Self, class K>
  static auto findIn(Self& self, const K& key) {
    auto it = self.begin();
    for (; it != self.end(); ++it) {
      if (it->first == key) {
        break;
      }
    }
    return it;
  }
  template <class It>
  It found(It it) const {
    if (it == this->cend()) {
      throw std::out_of_range("key not found");
    }
    return it;
  }
  template <class K>
  size_type eraseKey(const K& key) {
    auto it = find(key);
    if (it == this->end()) {
      return 0;
    }
    Container::erase(it);
    return 1;
  }
};

/// Scene, template and settings data as read from JSON; objects keep their keys in file
/// order.
using Json = nlohmann::basic_json<JsonKeyList>;
static_assert(std::is_nothrow_move_constructible_v<Json::object_t::value_type>,
              "object entries must move, not copy, when their list grows");

/// Deepest nesting of lists and objects a data file may have. Scene trees, settings and
/// copies of documents are walked recursively, so a deeper file is refused before
/// anything walks it. A scene object nests two levels below its parent (an object in a
/// "children" list), which leaves room for trees far deeper than any level needs.
inline constexpr int kMaxJsonDepth = 256;

/// Parses one whole document. Malformed text, a number beyond the range of a double and
/// nesting deeper than kMaxJsonDepth are refused: false, with the reason in `error`
/// (without a file name; the caller names the file). Never throws.
bool parseJson(std::string_view text, Json& out, std::string& error);

}  // namespace rl
