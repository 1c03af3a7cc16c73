#pragma once

#include <string>
#include <variant>
#include <vector>

namespace rl {

/// A stored value. The variant index is the type number kept next to it in the save:
/// 0 whole number, 1 number, 2 text.
using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

/// Where the preference store keeps its values between runs. The store itself reads
/// from memory; a back end only has to hand back everything once when the store opens
/// and to commit each write as it happens.
class PrefsStorage {
 public:
  virtual ~PrefsStorage() = default;

  /// Every entry kept from earlier runs, read once when the store opens.
  virtual std::vector<PrefEntry> readAll() = 0;
  /// Commits one value durably before returning. False when it could not be stored;
  /// `error` then says why. A save opened read-only takes every write without keeping it:
  /// the player was told once, when it opened, that the run's progress is not kept.
  virtual bool write(const std::string& key, const PrefValue& value, std::string& error) = 0;
  /// Commits several values together: all of them are kept, or (false, `error` saying
  /// why) none. One commit for many values costs about what one write does.
  virtual bool writeAll(const std::vector<PrefEntry>& entries, std::string& error) {
    for (const PrefEntry& e : entries) {
      if (!write(e.key, e.value, error)) {
        return false;
      }
    }
    return true;
  }
  /// Where the values live, for log lines.
  virtual std::string describe() const = 0;
};

}  // namespace rl
