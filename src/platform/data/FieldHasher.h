#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/data/FieldCodecs.h"

namespace rl {

/// Visitor that folds every listed field into one 64-bit hash, for fingerprints
/// of the running world that two runs of the same input must share. It takes the same
/// field types as the JSON writer, but numbers go in bit for bit (no rounding to text, so
/// the smallest drift shows), references by their target's path (never an address), and
/// lists and nested field lists element by element, in the order the list names them.
/// Each kind of value goes in with a tag of its own and texts with their length, so
/// neighbouring values cannot run into each other.
class FieldHasher {
 public:
  /// Content hashes of shared assets that carry a stamp of their state (meshes), by
  /// stamp. A stamp names one state of one asset for the whole run, so a hash found here
  /// is that state's, and a mesh of thousands of vertices is read once per change instead
  /// of once per fingerprint.
  struct AssetMemo {
    std::unordered_map<uint64_t, uint64_t> byStamp;
  };

  FieldHasher() = default;
  explicit FieldHasher(AssetMemo* memo) : memo_(memo) {}

  template <class X>
  void operator()(const char*, X& field) {
    add(field);
  }

  /// Eight bytes at a time; the last few padded with zeros (texts go in with their length
  /// first, so the padding is never mistaken for content).
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      uint64_t word = 0;
      std::memcpy(&word, p, 8);
      u64(word);
    }
    if (size > 0) {
      uint64_t word = 0;
      std::memcpy(&word, p, size);
      u64(word);
    }
  }
  void tag(char t) { u64(static_cast<unsigned char>(t)); }
  /// One word folded in: a multiply spreads it over the hash, a shift brings the high bits
  /// back down.
  void u64(uint64_t v) {
    h_ = (h_ ^ v) * 0x9e3779b97f4a7c15ULL;
    h_ ^= h_ >> 32;
  }

  void add(bool v) { tag(v ? 'T' : 'F'); }
  void add(int v) {
    tag('i');
    u64(static_cast<uint64_t>(static_cast<int64_t>(v)));
  }
  void add(int64_t v) {
    tag('i');
    u64(static_cast<uint64_t>(v));
  }
  void add(uint64_t v) {
    tag('u');
    u64(v);
  }
  void add(float v) {
    tag('f');
    u64(std::bit_cast<uint32_t>(v));
  }
  void add(double v) {
    tag('d');
    u64(std::bit_cast<uint64_t>(v));
  }
  void add(std::string_view v) {
    tag('s');
    u64(v.size());
    bytes(v.data(), v.size());
  }
  void add(const std::string& v) { add(std::string_view(v)); }
  void add(const char* v) { add(std::string_view(v)); }
  void add(const Vec2& v) {
    add(v.x);
    add(v.y);
  }
  void add(const Vec3& v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  void add(const Vec4& v) {
    add(v.x);
    add(v.y);
    add(v.z);
    add(v.w);
  }
  void add(const Quat& q) {
    add(q.w);
    add(q.x);
    add(q.y);
    add(q.z);
  }
  void add(const Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  void add(const Value& v) {
    add(static_cast<uint64_t>(v.index()));
    std::visit(
        [this](const auto& x) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) {
            add(x);
          }
        },
        v);
  }
  template <class T>
  requires std::is_enum_v<T>
  void add(const T& v) { add(static_cast<int64_t>(v)); }
  template <class T>
  void add(const Ref<T>& r) {
    addPathOf(r.get());
  }
  /// The path of an object, or of a component's object, as `objectPathOf` spells it, name
  /// by name from the top; a missing target as nothing.
  void addPathOf(const Object* target);
  template <class T>
  void add(const std::vector<T>& list) {
    tag('[');
    u64(list.size());
    for (const T& e : list) {
      add(e);
    }
  }
  template <class T>
  requires HasFields<T>
  void add(const T& nested) {
    tag('{');
    const_cast<T&>(nested).fields(*this);
    tag('}');
  }
  /// Shared assets (meshes, materials, clips): their own fields where they list them.
  template <class T>
  void add(const std::shared_ptr<T>& asset) {
    if (!asset) {
      tag('n');
    } else if constexpr (HasFields<std::remove_const_t<T>> && requires { asset->stamp(); }) {
      addStamped(*asset);
    } else if constexpr (HasFields<std::remove_const_t<T>>) {
      add(*asset);
    } else {
      addJson(writeJson(asset));
    }
  }
  /// Any other field type a service reads and writes itself: as its JSON writer puts it.
  template <class T>
  requires(!HasFields<T> && !std::is_enum_v<T> &&
           !std::is_arithmetic_v<T>) void add(const T& other) {
    addJson(writeJson(other));
  }

  /// A written value: numbers as the writer holds them (floats widened to double exactly),
  /// object keys in the writer's order.
  void addJson(const Json& j) {
    switch (j.type()) {
      case Json::value_t::null:
        tag('n');
        break;
      case Json::value_t::boolean:
        add(j.get<bool>());
        break;
      case Json::value_t::number_integer:
        add(j.get<int64_t>());
        break;
      case Json::value_t::number_unsigned:
        add(j.get<uint64_t>());
        break;
      case Json::value_t::number_float:
        add(j.get<double>());
        break;
      case Json::value_t::string:
        add(j.get_ref<const std::string&>());
        break;
      case Json::value_t::array:
        tag('[');
        u64(j.size());
        for (const Json& e : j) {
          addJson(e);
        }
        break;
      case Json::value_t::object:
        tag('{');
        u64(j.size());
        for (const auto& [key, value] : j.items()) {
          add(key);
          addJson(value);
        }
        break;
      default:
        tag('?');  // binary and discarded values: no field writer makes them
        break;
    }
  }

  uint64_t value() const { return h_; }

 private:
  template <class T>
  void addStamped(const T& asset) {
    if (memo_ == nullptr) {
      add(asset);
      return;
    }
    auto [it, fresh] = memo_->byStamp.try_emplace(asset.stamp(), 0);
    if (fresh) {
      FieldHasher content(memo_);
      content.add(asset);
      it->second = content.value();
    }
    tag('m');
    u64(it->second);
  }

  AssetMemo* memo_ = nullptr;
  uint64_t h_ = 0xcbf29ce484222325ULL;
  std::vector<const SceneObject*> chain_;
};

}  // namespace rl
