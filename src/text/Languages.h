#pragma once

#include "platform/core/Component.h"

namespace rl {

class Engine;

/// The one-time choice of language from the system language: Chinese of any kind reads
/// the table "ChineseSimplified", every other language "DefaultLanguage". A Languages
/// component placed in a scene makes the choice as soon as it is created.
class Languages : public Component {
 public:
  static constexpr const char* kTypeName = "Languages";

  /// True once the language has been chosen (once per process).
  static inline bool isInitLanguages = false;

  /// Chooses the language and loads its table through the engine's resources, the first
  /// time only.
  static void Init(const Engine& engine);

  void awake() override { Init(engine()); }

  /// Forgets the choice, as at process start.
  static void reset() { isInitLanguages = false; }
};

}  // namespace rl
