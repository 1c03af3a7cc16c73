#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace rl {

class Prefs;

/// One row's data on the quest board.
struct QuestItem {
  /// The quest number, 0..99.
  int No = 0;
  /// Progress in percent; −10 once claimed, so claimed quests sort to the bottom.
  int Percentage = 0;
  int Original_Percentage = 0;
  /// Medal reward.
  int medal = 0;
  std::string Task;

  template <class V>
  void fields(V& v) {
    v("No", No);
    v("Percentage", Percentage);
    v("Original_Percentage", Original_Percentage);
    v("medal", medal);
    v("Task", Task);
  }
};

/// The quest board: a hundred quests (kill so many enemies, play so many minutes, finish a
/// mission, head shots, kills with a gun, a long shot), each with a target and a medal
/// reward from the scene. When the menu starts it works out and stores every open quest's
/// progress from the statistics the missions stored, and counts the quests ready to claim
/// into `PlayerPref.TotalQuest` and the main menu's badge. `resetQuest` fills the board's
/// rows, most advanced first and claimed ones at the bottom; the claim itself is the main
/// menu's `QuestTaskComplete`, after which the scene calls `resetQuest` again.
///
/// The rows are the board object's children "quest1 (1)", "quest1 (2)", … in that order,
/// each with "Task", "Txt_percent", "slider_percentage", "Text_medal", "Completed", "GOOD"
/// and "Claim" (holding the sliders "No" and "Price" the claim reads).
class Quest : public Component {
 public:
  static constexpr const char* kTypeName = "Quest";

  /// The rows' data, sorted for display.
  std::vector<QuestItem> items;
  /// The row objects, in board order.
  std::vector<Ref<SceneObject>> quest;
  std::vector<Ref<Text>> TxtTarget;
  std::vector<int> percentage_acievement;
  bool isRestData = true;
  std::vector<int> Percentage_accievemetn;
  /// Medal reward of quest k.
  std::vector<int> medal;
  /// Display text of quest k, built at start.
  std::vector<std::string> QuestTask;
  /// Target of quest k: kills, minutes, head shots or metres.
  std::vector<int> Target;
  /// Rows found on the board.
  int totalquest = 0;
  /// The badge with the number of quests ready to claim.
  Ref<Text> TextTotalQuest;
  /// The object whose children are the rows. The board sits on a panel that is hidden
  /// when the menu starts, so the component may live elsewhere and name it; when unset
  /// the component's own object is the board.
  Ref<SceneObject> board;

  template <class V>
  void fields(V& v) {
    v("items", items);
    v("quest", quest);
    v("TxtTarget", TxtTarget);
    v("percentage_acievement", percentage_acievement);
    v("isRestData", isRestData);
    v("Percentage_accievemetn", Percentage_accievemetn);
    v("medal", medal);
    v("QuestTask", QuestTask);
    v("Target", Target);
    v("totalquest", totalquest);
    v("TextTotalQuest", TextTotalQuest);
    v("board", board);
  }

  template <class M>
  static void methods(M& m) {
    m("resetQuest", &Quest::resetQuest);
    m("LogItems", &Quest::LogItems);
    m("claimOnRow", &Quest::claimOnRow);
  }

  /// Builds the texts, stores every open quest's progress and counts the ready quests.
  void start() override;

  /// Fills the board: the rows' data from the store, sorted by progress (claimed last),
  /// then the rows.
  void resetQuest();
  /// Shows sorted item i on row i. The title is only a name for the caller's own use.
  void LogItems(std::string title);
  /// A tap on a row, or the focus's submit there: claims the row's quest when its claim
  /// button is on show (as that button would), and does nothing otherwise.
  void claimOnRow(std::string row);

 private:
  SceneObject& boardObject() const;
  /// The board's rows in order: children named "quest1 (" + n + ")" for n = 1, 2, 3, …
  std::vector<SceneObject*> rows() const;
  Prefs& prefs() const;
  void showTotal();
  /// One log line per distinct complaint for the life of the board.
  void complain(const std::string& line);

  std::set<std::string> complaints_;
};

}  // namespace rl
