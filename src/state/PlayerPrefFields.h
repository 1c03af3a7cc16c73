#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rl {

/// One process-wide value of a game record (a static field of PlayerPref, of the mission
/// manager, …) reachable by name, for playtest scripts and tools.
struct StateField {
  /// The field's name as the record spells it ("Health", "TotalDoller").
  std::string name;
  std::variant<int*, float*, bool*, std::string*> value;

  /// The value as text: whole numbers in decimal, numbers in their shortest form,
  /// switches as true/false.
  std::string text() const;
  /// Writes `text` read as the field's type; false (nothing written) when it is not one:
  /// a whole number, a finite number, true/false (or 1/0). Any text is a text.
  bool set(std::string_view text) const;
  /// What a value must be, for messages: "a whole number", "a number", "true or false"
  /// or "a text".
  const char* typeName() const;
};

/// A record's fields under the record's name ("PlayerPref").
struct StateRecord {
  std::string name;
  std::vector<StateField> fields;

  const StateField* find(std::string_view fieldName) const;
};

/// Every int, float, bool and text field of PlayerPref, in the record's order.
const StateRecord& playerPrefFields();
/// PlayerPrefQuest's field.
const StateRecord& playerPrefQuestFields();

}  // namespace rl
