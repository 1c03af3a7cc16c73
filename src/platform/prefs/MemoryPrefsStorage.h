#pragma once

#include "platform/prefs/PrefsStorage.h"

namespace rl {

/// Keeps nothing beyond the run: the store's own memory is the whole save. Used when the
/// platform options ask for a memory-only save (tests), and as the fallback when no save
/// file can be made.
class MemoryPrefsStorage : public PrefsStorage {
 public:
  std::vector<PrefEntry> readAll() override { return {}; }
  bool write(const std::string&, const PrefValue&, std::string&) override { return true; }
  std::string describe() const override { return "memory"; }
};

}  // namespace rl
