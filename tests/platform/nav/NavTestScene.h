#pragma once

// A small walled yard for navigation tests: a 20 × 20 m floor with its top at y = 0 and a
// wall 1 m thick, 2 m high, standing across the middle from z = -6 to z = 6, so an agent
// going from x = -5 to x = 5 has to walk round one of its ends.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSource.h"

namespace rl::test {

/// An axis-aligned box of level geometry that goes into the navigation bake.
class NavBlock : public Component, public NavMeshSource {
 public:
  static constexpr const char* kTypeName = "NavBlock";
  Vec3 size{1, 1, 1};
  bool contributes = true;
  /// Appends an index past the end of the vertex list (a broken source).
  bool broken = false;

  template <class V>
  void fields(V& v) {
    v("size", size);
    v("contributes", contributes);
    v("broken", broken);
  }

  bool contributesToNavMesh() const override { return contributes; }

  void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override {
    const int base = static_cast<int>(vertices.size());
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
      vertices.push_back(transform().transformPoint(corner));
    }
    // Two triangles per face; corners numbered by bits x = 1, y = 2, z = 4.
    static constexpr int kFaces[6][4] = {{0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2},
                                         {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
      for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
        indices.push_back(base + k);
      }
    }
    if (broken) {
      indices.push_back(base + 100);
    }
  }
};

inline std::string floorObject() {
  return R"({"name": "Floor", "position": [0, -0.1, 0],
             "components": [{"type": "NavBlock", "fields": {"size": [20, 0.2, 20]}}]})";
}

inline std::string wallObject() {
  return R"({"name": "Wall", "position": [0, 1, 0],
             "components": [{"type": "NavBlock", "fields": {"size": [1, 2, 12]}}]})";
}

inline std::string agentObject(const std::string& name, Vec3 at, const std::string& fields = "{}") {
  return fmt::format(
      R"({{"name": "{}", "position": [{}, {}, {}],
          "components": [{{"type": "NavAgent", "fields": {}}}]}})",
      name, at.x, at.y, at.z, fields);
}

/// Scene JSON with the given objects and settings block.
inline std::string sceneJson(const std::vector<std::string>& objects,
                             const std::string& settings = "{}") {
  std::string list;
  for (const std::string& o : objects) {
    list += (list.empty() ? "" : ",") + o;
  }
  return fmt::format(R"({{"name": "Yard", "settings": {}, "objects": [{}]}})", settings, list);
}

}  // namespace rl::test
