#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rl {

/// Puts a table text, or a picture the table names, on this object's widget when the
/// object is created. The widget is found by its type name and given the value through
/// its field list, so this works with any widget types that follow these names:
///   - "Text" label: its field "text" gets the table text of `Key`;
///   - "Image": its field "sprite" gets the sprite resource whose path is the table text
///     of `Key` ("" when there is no such resource);
///   - "RawImage": its field "texture" gets the texture resource at the table text of
///     "FilePath" followed by the table text of `Key` ("" when there is none).
/// The first of these present on the object is used; with none, nothing happens.
class Localize : public Component {
 public:
  static constexpr const char* kTypeName = "Localize";

  /// Lookup key (the Chinese source text), set in the scene.
  std::string Key;
  /// Folder of the raw image's texture: the table text of "FilePath", set when applied.
  std::string filePath;

  template <class V>
  void fields(V& v) {
    v("Key", Key);
    v("filePath", filePath);
  }
  template <class M>
  static void methods(M& m) {
    m("LoadKey", &Localize::LoadKey);
  }

  void awake() override { LoadKey(); }

  /// Applies the table to this object's widget.
  void LoadKey();

 private:
  /// Sets one text field of a widget through its field list; false (logged) when the
  /// widget has no such text field.
  bool setWidgetField(Component& widget, const char* field, const std::string& value);
};

}  // namespace rl
