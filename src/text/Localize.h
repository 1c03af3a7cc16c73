#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rl {

/// Puts a table text, or a picture the table names, on this object's widget when the
/// object is created:
///   - a `Text` label gets the table text of `Key`;
///   - else an `Image` gets the sprite resource whose path is the table text of `Key`
///     ("" when there is no such resource).
/// With neither on the object, nothing happens.
class Localize : public Component {
 public:
  static constexpr const char* kTypeName = "Localize";

  /// Lookup key (the Chinese source text), set in the scene.
  std::string Key;

  template <class V>
  void fields(V& v) {
    v("Key", Key);
  }
  template <class M>
  static void methods(M& m) {
    m("LoadKey", &Localize::LoadKey);
  }

  void awake() override { LoadKey(); }

  /// Applies the table to this object's widget.
  void LoadKey();
};

}  // namespace rl
