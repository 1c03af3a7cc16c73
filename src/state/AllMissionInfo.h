#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace rl {

/// The table of the game's missions, filled in scene data: entry i describes mission i + 1
/// (its name, task, briefing date and location as string-table keys, and the kills that
/// complete it). The menu and every mission scene hold the same table.
class AllMissionInfo : public Component {
 public:
  static constexpr const char* kTypeName = "AllMissionInfo";

  std::vector<std::string> MissionName;
  std::vector<std::string> MissionTask;
  std::vector<std::string> MissionDate;
  std::vector<std::string> MissionLocation;
  std::vector<int> TotalKillInMission;

  template <class V>
  void fields(V& v) {
    v("MissionName", MissionName);
    v("MissionTask", MissionTask);
    v("MissionDate", MissionDate);
    v("MissionLocation", MissionLocation);
    v("TotalKillInMission", TotalKillInMission);
  }

  /// One mission's row, keys untranslated.
  struct Entry {
    std::string name;
    std::string task;
    std::string date;
    std::string location;
    int kills = 0;
  };

  /// Row `index` (mission index + 1), or nothing — logged, naming the object — when any of
  /// the five lists is too short for it.
  std::optional<Entry> entry(int index) const;
  /// Missions every list has a row for.
  int missionCount() const;
};

}  // namespace rl
