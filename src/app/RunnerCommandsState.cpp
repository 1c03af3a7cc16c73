// Playtest commands for the game's process-wide records: `set state FIELD VALUE` and the
// probe `state FIELD` (print state FIELD / expect state FIELD VALUE). FIELD is a field of
// PlayerPref ("Health"), or RECORD.FIELD for any record below ("PlayerPrefQuest.ClickButton").

#include <functional>
#include <string_view>

#include "app/Runner.h"
#include "state/PlayerPrefFields.h"

namespace rl {
namespace {

/// The records scripts can reach, PlayerPref first: a plain field name is looked up there.
const std::vector<std::reference_wrapper<const StateRecord>>& stateRecords() {
  static const std::vector<std::reference_wrapper<const StateRecord>> records = {
      playerPrefFields(),
      playerPrefQuestFields(),
  };
  return records;
}

/// The field a script names, or nothing after one line saying what is wrong.
const StateField* findField(Runner& r, const std::string& name) {
  const size_t dot = name.find('.');
  const std::string_view recordName = dot == std::string::npos
                                          ? std::string_view("PlayerPref")
                                          : std::string_view(name).substr(0, dot);
  const std::string_view fieldName =
      dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
  for (const StateRecord& record : stateRecords()) {
    if (record.name != recordName) {
      continue;
    }
    if (const StateField* field = record.find(fieldName)) {
      return field;
    }
    r.fail("state: " + record.name + " has no field \"" + std::string(fieldName) + "\"");
    return nullptr;
  }
  r.fail("state: no record called \"" + std::string(recordName) + "\"");
  return nullptr;
}

bool setState(Runner& r, const std::vector<std::string>& a) {
  const StateField* field = findField(r, a[0]);
  if (field == nullptr) {
    return false;
  }
  if (!field->set(a[1])) {
    return r.fail("set state " + a[0] + ": \"" + a[1] + "\" is not " + field->typeName());
  }
  return true;
}

std::optional<std::string> readState(Runner& r, const std::vector<std::string>& a) {
  const StateField* field = findField(r, a[0]);
  if (field == nullptr) {
    return std::nullopt;
  }
  return field->text();
}

}  // namespace

void appendStateCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  (void)commands;
  probes.push_back({"state", 1, "state FIELD", readState});
}

void appendStateSetters(std::vector<RunnerSetter>& setters) {
  setters.push_back({"state", 2, 2, "state FIELD VALUE", setState});
}

}  // namespace rl
