/*
 * Reads five parallel lists as one table: a row exists only where every list has one, so a short
 * list shortens the table instead of causing a read past its end.
 */
#include "state/AllMissionInfo.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace rl {

// With sizes 20, 20, 19, 20 and 20 the count is 19, and index 19 is refused.
int AllMissionInfo::missionCount() const {
  const size_t n = std::min({MissionName.size(), MissionTask.size(), MissionDate.size(),
                             MissionLocation.size(), TotalKillInMission.size()});
  return static_cast<int>(n);
}

std::optional<AllMissionInfo::Entry> AllMissionInfo::entry(int index) const {
  if (index < 0 || index >= missionCount()) {
    Log::error("{} AllMissionInfo: no mission entry {} ({} complete entries)", object().path(),
               index, missionCount());
    return std::nullopt;
  }
  const auto i = static_cast<size_t>(index);
  return Entry{MissionName[i], MissionTask[i], MissionDate[i], MissionLocation[i],
               TotalKillInMission[i]};
}

}  // namespace rl
