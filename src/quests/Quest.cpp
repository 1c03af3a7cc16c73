/*
 * Runs the quest board from stored preferences. At start it has the quest table write fresh
 * percentages, then counts the claimable quests into the static counter the badge shows. A reset
 * reads those percentages back without recomputing them, sorts the data and hands over to the row
 * drawing, which pairs sorted entry i with row i. Rows therefore stay put while quests move
 * between them, and the sliders under a row's claim button carry the quest number and medals.
 * Start has to come first, since it builds the task texts and the progress that a reset reads.
 */
#include "quests/Quest.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "quests/QuestTable.h"
#include "state/PlayerPref.h"
#include "state/PrefsOrMemory.h"

namespace rl {
namespace {

namespace qt = quest_table;

/// A quest counts as ready from this progress on.
constexpr int kReady = 100;
/// The progress a claimed quest sorts by.
constexpr int kClaimed = -10;

std::string rowName(int n) {
  return "quest1 (" + std::to_string(n) + ")";
}

// Accepts null, so a row that lacks one of its children still shows the rest.
void setShown(SceneObject* o, bool shown) {
  if (o != nullptr) {
    o->setActive(shown);
  }
}

}  // namespace

SceneObject& Quest::boardObject() const {
  SceneObject* b = board.get();
  return b != nullptr ? *b : object();
}

Prefs& Quest::prefs() const {
  return prefsOrMemory(engine(), object().path());
}

// The next number wanted is one more than the rows found so far, so a child counts only when its
// turn has come. Children numbered 1, 3, 2 give rows 1 and 2: the 3 is passed over while 2 is
// awaited and is not revisited.
std::vector<SceneObject*> Quest::rows() const {
  std::vector<SceneObject*> found;
  for (Transform* child : boardObject().transform().children()) {
    SceneObject& row = child->object();
    if (row.name() == rowName(static_cast<int>(found.size()) + 1)) {
      found.push_back(&row);
    }
  }
  return found;
}

void Quest::complain(const std::string& line) {
  // The set's insert reports true only for a line it did not hold yet, which keeps repeated board
  // refreshes from logging the same line again.
  if (complaints_.insert(line).second) {
    Log::warning("{}", line);
  }
}

void Quest::start() {
  if (Target.size() < static_cast<size_t>(qt::kQuestCount)) {
    complain(fmt::format(
        "{}: Quest.Target has {} entries for {} quests; quests {} to {} make no "
        "progress",
        object().path(), Target.size(), qt::kQuestCount, Target.size(), qt::kQuestCount - 1));
  }
  if (medal.size() < static_cast<size_t>(qt::kQuestCount)) {
    complain(fmt::format(
        "{}: Quest.medal has {} entries for {} quests; quests {} to {} cannot be "
        "claimed",
        object().path(), medal.size(), qt::kQuestCount, medal.size(), qt::kQuestCount - 1));
  }
  QuestTask.assign(static_cast<size_t>(qt::kQuestCount), std::string());
  for (int k = 0; k < qt::kQuestCount; ++k) {
    // A quest without a target gets 0 here, so its text still exists and shows 0 as the number.
    const int target = static_cast<size_t>(k) < Target.size() ? Target[static_cast<size_t>(k)] : 0;
    QuestTask[static_cast<size_t>(k)] = qt::text(k, target, &object());
  }

  Prefs& store = prefs();
  // Has to run before the count below, which reads the percentages this call stores.
  qt::storeProgress(store, Target);

  // The ready count.
  const std::vector<SceneObject*> found = rows();
  totalquest = 0;
  PlayerPref::TotalQuest = 0;
  for (size_t n = 0; n < found.size(); ++n) {
    // Row n stands for quest n at this point, as nothing is sorted yet. The range checks come
    // first in the condition because the key lookups and the medal list are valid only for
    // existing quests. A quest without a medal entry is left out, matching the row drawing, which
    // keeps its claim button hidden.
    const int k = totalquest;
    if (k < qt::kQuestCount && static_cast<size_t>(k) < medal.size() &&
        store.getInt(qt::completedKey(k)) != 1 && store.getInt(qt::percentageKey(k)) >= kReady) {
      ++PlayerPref::TotalQuest;
    }
    ++totalquest;
  }
  showTotal();
}

// Pads to two digits, so 3 shows as "03" while 100 keeps its three. The number is whatever the
// shared counter holds now; a reset redraws it without recounting.
void Quest::showTotal() {
  if (Text* t = TextTotalQuest.get()) {
    t->text = fmt::format("{:02}", PlayerPref::TotalQuest);
  }
}

void Quest::resetQuest() {
  items.clear();
  quest.clear();
  totalquest = 0;
  const Prefs& store = prefs();
  for (SceneObject* row : rows()) {
    const int k = totalquest;
    if (k >= qt::kQuestCount) {
      complain(
          fmt::format("{}: the board has rows past the {} quests; {} and those after it stay "
                      "as they are",
                      boardObject().path(), qt::kQuestCount, row->name()));
      break;
    }
    QuestItem item;
    item.No = k;
    // The completed flag outranks the stored percentage: a claimed quest whose progress reads 100
    // still enters the list as -10.
    item.Percentage =
        store.getInt(qt::completedKey(k)) == 1 ? kClaimed : store.getInt(qt::percentageKey(k));
    item.Original_Percentage = item.Percentage;
    // Before start has run there are no texts, and the task is left empty.
    if (static_cast<size_t>(k) < QuestTask.size()) {
      item.Task = QuestTask[static_cast<size_t>(k)];
    }
    item.medal = static_cast<size_t>(k) < medal.size() ? medal[static_cast<size_t>(k)] : 0;
    quest.emplace_back(row);
    items.push_back(std::move(item));
    ++totalquest;
  }
  // Highest progress first. Percentages can exceed 100, so 250 stands above 100, and claimed
  // quests at -10 fall below those at 0. The stable sort keeps equal quests in number order. Only
  // the data moves; the row objects keep their board order.
  std::stable_sort(items.begin(), items.end(), [](const QuestItem& a, const QuestItem& b) {
    return a.Percentage > b.Percentage;
  });
  LogItems("Sorted");
  showTotal();
}

void Quest::LogItems(std::string title) {
  static_cast<void>(title);
  // Both lists are public and this method can be called by name, so the shorter one bounds the
  // loop.
  const size_t count = std::min(items.size(), quest.size());
  for (size_t i = 0; i < count; ++i) {
    SceneObject* row = quest[i].get();
    if (row == nullptr) {
      continue;
    }
    const QuestItem& item = items[i];
    const auto child = [&](const char* name) {
      SceneObject* found = row->findChild(name);
      if (found == nullptr) {
        complain(fmt::format("{}: quest row has no child \"{}\"; the row shows without it",
                             row->path(), name));
      }
      return found;
    };
    SceneObject* task = child("Task");
    SceneObject* percent = child("Txt_percent");
    SceneObject* bar = child("slider_percentage");
    SceneObject* reward = child("Text_medal");
    SceneObject* completed = child("Completed");
    SceneObject* good = child("GOOD");
    SceneObject* claim = child("Claim");
    Slider* number = nullptr;
    Slider* price = nullptr;
    if (claim != nullptr) {
      SceneObject* n = claim->findChild("No");
      SceneObject* p = claim->findChild("Price");
      number = n != nullptr ? n->component<Slider>() : nullptr;
      price = p != nullptr ? p->component<Slider>() : nullptr;
      if (number == nullptr || price == nullptr) {
        complain(
            fmt::format("{}: the claim button has no slider \"{}\"; this row cannot be "
                        "claimed",
                        claim->path(), number == nullptr ? "No" : "Price"));
      }
    }
    // Every row first returns to the in-progress look, because after a new sort it may show a
    // different quest than before. The branches at the end change only what differs for ready and
    // claimed quests.
    setShown(bar, true);
    setShown(percent, true);
    setShown(reward, true);
    setShown(completed, false);
    setShown(good, false);
    setShown(claim, false);

    const auto setText = [](SceneObject* o, std::string text) {
      if (Text* t = o != nullptr ? o->component<Text>() : nullptr) {
        t->text = std::move(text);
      }
    };
    setText(percent, std::to_string(item.Percentage) + "%");
    setText(reward, "+" + std::to_string(item.medal));
    setText(task, item.Task);
    bool payable = number != nullptr && price != nullptr;
    if (payable) {
      number->setValue(static_cast<float>(item.No));
      price->setValue(static_cast<float>(item.medal));
      // The claim reads its quest number and medals from these sliders, so both are read back
      // after being set. If a slider ended up at 50 for a reward of 80, the claim would pay the
      // wrong amount; the button then stays hidden.
      if (static_cast<int>(price->value()) != item.medal ||
          static_cast<int>(number->value()) != item.No) {
        complain(
            fmt::format("{}: the claim sliders cannot hold quest {} and its {} medals; this "
                        "row cannot be claimed",
                        claim->path(), item.No, item.medal));
        payable = false;
      }
    }
    if (Slider* s = bar != nullptr ? bar->component<Slider>() : nullptr) {
      s->setValue(static_cast<float>(item.Percentage));
    }
    // A quest beyond the medal list was given 0 medals as a filler, which must not be offered as a
    // reward to claim.
    const bool hasReward = static_cast<size_t>(item.No) < medal.size();
    // From 100 percent the bar and number give way to the claim button; if the row is not payable,
    // just the task and reward remain. Negative progress marks a claimed quest. From 0 to 99 the
    // look set above stands.
    if (item.Percentage >= kReady) {
      setShown(bar, false);
      setShown(percent, false);
      setShown(claim, payable && hasReward);
    } else if (item.Percentage < 0) {
      setShown(bar, false);
      setShown(percent, false);
      setShown(reward, false);
      setShown(completed, true);
      setShown(good, true);
    }
  }
}

// Presses the row's own button, so the claim runs through whatever that button is wired to and
// takes its values from the sliders. A row that is not found is logged; a claim button that is
// missing, or hidden itself or through a parent, is quietly ignored.
void Quest::claimOnRow(std::string row) {
  SceneObject* found = engine().find(row);
  if (found == nullptr) {
    complain(fmt::format("{}: claimOnRow: no quest row at \"{}\"; nothing is claimed",
                         object().path(), row));
    return;
  }
  SceneObject* claim = found->findChild("Claim");
  Button* button = claim != nullptr ? claim->component<Button>() : nullptr;
  if (button != nullptr && claim->activeInHierarchy()) {
    button->press();
  }
}

}  // namespace rl
