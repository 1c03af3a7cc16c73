#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiFixture.h"

namespace rl::test {

/// On the 1280 × 720 layout: a list 400 × 230 at (100, 100) of twelve button rows "Row0" …
/// "Row11", 50 high with 10 between them, so four rows fit; a tap on a row says its name.
/// A button "Outside" sits right of the list.
inline std::string scrollListScene() {
  std::string rows;
  for (int i = 0; i < 12; ++i) {
    rows += fmt::format(R"({}{{"name": "Row{}", "components": [{{"type": "RectTransform"}},
      {{"type": "Image"}}, {{"type": "Button", "fields": {{"onClick": [{{"target": "/GP_Manager",
        "component": "Receiver", "method": "Say", "args": ["Row{}"]}}]}}}}]}})",
                        i == 0 ? "" : ",", i, i);
  }
  return fmt::format(R"({{"name": "Menu", "objects": [
  {{"name": "GP_Manager", "components": [{{"type": "Receiver"}}]}},
  {{"name": "Menu", "components": [{{"type": "Canvas"}}, {{"type": "RectTransform"}}], "children": [
    {{"name": "List", "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [400, 230], "anchoredPosition": [100, 100]}}}},
      {{"type": "Image"}},
      {{"type": "ScrollList", "fields": {{"rowHeight": 50, "spacing": 10}}}}],
     "children": [{}]}},
    {{"name": "Outside", "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [100, 50], "anchoredPosition": [700, 100]}}}},
      {{"type": "Image"}}, {{"type": "Button"}}]}}
  ]}}
]}})",
                     rows);
}

class ScrollListFixture : public UiFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load(scrollListScene()));
    engine.frame();
  }
  ScrollList& list() { return at<ScrollList>("/Menu/List"); }
  /// The rows on show, by number.
  std::vector<int> shown() {
    std::vector<int> rows;
    for (int i = 0; i < 12; ++i) {
      if (engine.find("/Menu/List/Row" + std::to_string(i))->activeSelf()) {
        rows.push_back(i);
      }
    }
    return rows;
  }
  std::vector<std::string>& calls() { return at<Receiver>("/GP_Manager").calls; }
};

}  // namespace rl::test
