#include "app/CombineCommand.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/Bootstrap.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentType.h"
#include "platform/data/FieldCodecs.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderCodecs.h"
#include "tools/MeshCombiner.h"

namespace rl {

namespace {

// ---- writing a data file in its own layout ----

/// How a data file is laid out, read from its text, so a file the tool rewrites changes
/// only where its content does.
struct Layout {
  int indent = 2;
  /// Levels of lists and objects spread over lines of their own; -1 every level (the
  /// scenes), 2 the levels' one object per line, 0 one line for the whole file.
  int expandDepth = -1;
  bool ascii = false;
  bool finalNewline = true;
};

/// A number with a point as the level scripts write one: the shortest digits that read
/// back the same, in plain notation from 1e-4 up to 1e16 ("2.0", "0.0005") and as
/// "1.5e-07" beyond.
std::string floatText(double v) {
  char buf[64];
  const auto done = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, done.ptr);
  const size_t e = sci.find('e');
  std::string mantissa = sci.substr(0, e);
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string sign;
  if (!mantissa.empty() && mantissa.front() == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') {
      digits += c;
    }
  }
  if (exponent < -4 || exponent >= 16) {
    std::string m = digits.substr(0, 1);
    if (digits.size() > 1) {
      m += "." + digits.substr(1);
    }
    const int a = exponent < 0 ? -exponent : exponent;
    return sign + m + "e" + (exponent < 0 ? "-" : "+") + (a < 10 ? "0" : "") + std::to_string(a);
  }
  std::string whole;
  std::string fraction;
  if (exponent < 0) {
    whole = "0";
    fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    const size_t point = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= point) {
      whole = digits + std::string(point - digits.size(), '0');
    } else {
      whole = digits.substr(0, point);
      fraction = digits.substr(point);
    }
  }
  return sign + whole + "." + (fraction.empty() ? "0" : fraction);
}

void print(const Json& j, const Layout& l, int depth, std::string& out) {
  const bool spread = l.expandDepth < 0 || depth < l.expandDepth;
  const bool object = j.is_object();
  if (j.is_number_float()) {
    out += floatText(j.get<double>());
    return;
  }
  if (!object && !j.is_array()) {
    out += j.dump(-1, ' ', l.ascii);
    return;
  }
  if (j.empty()) {
    out += object ? "{}" : "[]";
    return;
  }
  out += object ? '{' : '[';
  const std::string inner(static_cast<size_t>((depth + 1) * l.indent), ' ');
  bool firstItem = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!firstItem) {
      out += spread ? "," : ", ";
    }
    firstItem = false;
    if (spread) {
      out += '\n';
      out += inner;
    }
    if (object) {
      out += Json(it.key()).dump(-1, ' ', l.ascii);
      out += ": ";
    }
    print(it.value(), l, depth + 1, out);
  }
  if (spread) {
    out += '\n';
    out += std::string(static_cast<size_t>(depth * l.indent), ' ');
  }
  out += object ? '}' : ']';
}

/// The layout `text` is written in, tried against the layouts the data files use: one
/// line, the levels' one object per line, spread with an indent of 1 to 4. A file in none
/// of them is written spread with an indent of 1, as the scenes are.
Layout layoutOf(const std::string& text, const Json& doc) {
  std::vector<Layout> candidates;
  for (int depth : {0, 2}) {
    Layout l;
    l.expandDepth = depth;
    candidates.push_back(l);
  }
  for (int indent = 1; indent <= 4; ++indent) {
    Layout l;
    l.indent = indent;
    candidates.push_back(l);
  }
  const bool ascii = text.find("\\u") != std::string::npos;
  const bool finalNewline = !text.empty() && text.back() == '\n';
  for (Layout& l : candidates) {
    l.ascii = ascii;
    l.finalNewline = finalNewline;
    std::string out;
    print(doc, l, 0, out);
    if (finalNewline) {
      out += '\n';
    }
    if (out == text) {
      return l;
    }
  }
  Layout fallback;
  fallback.indent = 1;
  fallback.ascii = ascii;
  fallback.finalNewline = finalNewline;
  return fallback;
}

/// A number as the files spell one: to a ten-thousandth, whole numbers without a point.
Json number(float v) {
  double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
  if (r == 0) {
    r = 0;  // no "-0"
  }
  if (std::fabs(r) < 1e9 && r == std::floor(r)) {
    return Json(static_cast<int64_t>(r));
  }
  return Json(r);
}

Json numbers(std::initializer_list<float> vs) {
  Json a = Json::array();
  for (float v : vs) {
    a.push_back(number(v));
  }
  return a;
}

// ---- the combined mesh in scene data ----

/// The mesh spelled out in the space of the object that shows it. Normals are left out:
/// the reader works them out from the triangles, as the combine did.
Json meshJson(const Mesh& m, const Mat4& toLocal) {
  Json j = Json::object();
  j["name"] = m.name;
  Json vertices = Json::array();
  for (const Vec3& v : m.vertices) {
    const Vec4 p = toLocal * Vec4(v, 1);
    vertices.push_back(numbers({p.x / p.w, p.y / p.w, p.z / p.w}));
  }
  j["vertices"] = std::move(vertices);
  if (!m.tangents.empty()) {
    const glm::mat3 turn(toLocal);
    Json tangents = Json::array();
    for (const Vec4& t : m.tangents) {
      Vec3 d = turn * Vec3(t);
      const float length = glm::length(d);
      d = length > 0 ? d / length : d;
      tangents.push_back(numbers({d.x, d.y, d.z, t.w}));
    }
    j["tangents"] = std::move(tangents);
  }
  auto uvs = [&](const char* key, const std::vector<Vec2>& list) {
    if (list.empty()) {
      return;
    }
    Json a = Json::array();
    for (const Vec2& uv : list) {
      a.push_back(numbers({uv.x, uv.y}));
    }
    j[key] = std::move(a);
  };
  uvs("uv", m.uv);
  uvs("uv2", m.uv2);
  if (!m.colors.empty()) {
    Json a = Json::array();
    for (const Color& c : m.colors) {
      a.push_back(numbers({c.r, c.g, c.b, c.a}));
    }
    j["colors"] = std::move(a);
  }
  Json submeshes = Json::array();
  for (const auto& s : m.submeshes) {
    submeshes.push_back(Json(s));
  }
  j["submeshes"] = std::move(submeshes);
  return j;
}

/// A material as scene data spells it, only what differs from a fresh one.
Json materialJson(const Material& m) {
  Json j = Json::object();
  if (!m.name.empty()) {
    j["name"] = m.name;
  }
  j["color"] = numbers({m.color.r, m.color.g, m.color.b, m.color.a});
  if (!m.texture.empty()) {
    j["texture"] = m.texture;
  }
  if (m.decal) {
    j["decal"] = true;
  }
  if (!m.floats.empty()) {
    Json floats = Json::array();
    for (const MaterialProperty& f : m.floats) {
      Json e = Json::object();
      e["name"] = f.name;
      e["value"] = number(f.value);
      floats.push_back(std::move(e));
    }
    j["floats"] = std::move(floats);
  }
  return j;
}

Json* componentEntry(Json& node, std::string_view type) {
  auto list = node.find("components");
  if (list == node.end() || !list->is_array()) {
    return nullptr;
  }
  for (Json& entry : *list) {
    auto t = entry.find("type");
    if (entry.is_object() && t != entry.end() && t->is_string() && t->get<std::string>() == type) {
      return &entry;
    }
  }
  return nullptr;
}

/// Sets a component's fields whole, adding the entry when the object has none.
void setComponent(Json& node, const char* type, Json fields) {
  if (Json* entry = componentEntry(node, type)) {
    (*entry)["fields"] = std::move(fields);
    return;
  }
  if (!node.contains("components")) {
    node["components"] = Json::array();
  }
  Json entry = Json::object();
  entry["type"] = type;
  entry["fields"] = std::move(fields);
  node["components"].push_back(std::move(entry));
}

void eraseComponents(Json& node, std::initializer_list<std::string_view> types) {
  auto list = node.find("components");
  if (list == node.end() || !list->is_array()) {
    return;
  }
  Json kept = Json::array();
  for (Json& entry : *list) {
    auto t = entry.find("type");
    const bool drop = entry.is_object() && t != entry.end() && t->is_string() &&
                      std::find(types.begin(), types.end(), t->get<std::string>()) != types.end();
    if (!drop) {
      kept.push_back(std::move(entry));
    }
  }
  if (kept.empty()) {
    node.erase("components");
  } else {
    *list = std::move(kept);
  }
}

/// Nothing left but a name and a pose: no components, no children, no template.
bool isEmptyNode(const Json& node) {
  auto children = node.find("children");
  return !node.contains("components") && !node.contains("template") &&
         (children == node.end() || children->empty());
}

void setPose(Json& node, const Transform& t) {
  node.erase("position");
  node.erase("rotation");
  node.erase("scale");
  const Vec3 p = t.localPosition();
  if (p != Vec3(0)) {
    node["position"] = numbers({p.x, p.y, p.z});
  }
  const Vec3 e = t.localEulerAngles();
  if (number(e.x) != Json(0) || number(e.y) != Json(0) || number(e.z) != Json(0)) {
    node["rotation"] = numbers({e.x, e.y, e.z});
  }
  const Vec3 s = t.localScale();
  if (s != Vec3(1)) {
    node["scale"] = numbers({s.x, s.y, s.z});
  }
}

/// Removes the nulls left where objects were taken out of their lists.
void sweep(Json& node) {
  for (const char* key : {"children", "objects"}) {
    auto list = node.find(key);
    if (list == node.end() || !list->is_array()) {
      continue;
    }
    Json kept = Json::array();
    for (Json& child : *list) {
      if (!child.is_null()) {
        sweep(child);
        kept.push_back(std::move(child));
      }
    }
    *list = std::move(kept);
  }
}

// ---- engine objects and their places in the file ----

using NodeMap = std::unordered_map<const SceneObject*, Json*>;

/// Pairs a list of objects in the file with the engine's objects in the same order, by
/// name (a placed template without a name of its own takes the next one). Objects the
/// game made as it woke (a pool's copies) have no place and are passed over.
void mapList(const std::vector<SceneObject*>& objects, Json& list, NodeMap& map);

void mapNode(SceneObject& object, Json& node, NodeMap& map) {
  map[&object] = &node;
  if (node.contains("template")) {
    return;  // its children come from the template's own file
  }
  auto children = node.find("children");
  if (children == node.end() || !children->is_array()) {
    return;
  }
  std::vector<SceneObject*> kids;
  for (Transform* t : object.transform().children()) {
    kids.push_back(&t->object());
  }
  mapList(kids, *children, map);
}

void mapList(const std::vector<SceneObject*>& objects, Json& list, NodeMap& map) {
  size_t k = 0;
  for (Json& node : list) {
    if (!node.is_object()) {
      continue;
    }
    auto name = node.find("name");
    const bool named = name != node.end() && name->is_string();
    while (k < objects.size() && named && objects[k]->name() != name->get<std::string>()) {
      ++k;
    }
    if (k >= objects.size()) {
      return;
    }
    mapNode(*objects[k], node, map);
    ++k;
  }
}

/// The object at a path from the top, "/Level/TargetDummy"; a name may end in "[N]" for
/// the Nth object of that name among its siblings, counting from 1 ("/Level/TargetDummy[2]").
SceneObject* findByPath(const Engine& engine, std::string_view path) {
  if (path.empty() || path.front() != '/') {
    return nullptr;
  }
  std::vector<SceneObject*> level(engine.roots().begin(), engine.roots().end());
  SceneObject* found = nullptr;
  path.remove_prefix(1);
  while (true) {
    const size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    int nth = 1;
    if (!segment.empty() && segment.back() == ']') {
      const size_t open = segment.rfind('[');
      if (open == std::string_view::npos) {
        return nullptr;
      }
      nth = std::atoi(std::string(segment.substr(open + 1, segment.size() - open - 2)).c_str());
      segment = segment.substr(0, open);
      if (nth < 1) {
        return nullptr;
      }
    }
    found = nullptr;
    for (SceneObject* o : level) {
      if (o->name() == segment && --nth == 0) {
        found = o;
        break;
      }
    }
    if (found == nullptr) {
      return nullptr;
    }
    if (slash == std::string_view::npos) {
      return found;
    }
    path.remove_prefix(slash + 1);
    level.clear();
    for (Transform* t : found->transform().children()) {
      level.push_back(&t->object());
    }
  }
}

/// What a merged child may carry besides its mesh: colliders stay and need nothing of the
/// mesh. Anything else (a pulsing light, a breakable crate, a body) may need its own
/// renderer or moves, so such a child is not combined.
const Component* unmergeable(const SceneObject& o) {
  for (const auto& c : o.allComponents()) {
    const Component* component = c.get();
    if (dynamic_cast<const MeshFilter*>(component) == nullptr &&
        dynamic_cast<const MeshRenderer*>(component) == nullptr &&
        dynamic_cast<const Collider*>(component) == nullptr) {
      return component;
    }
  }
  return nullptr;
}

bool readText(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeText(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path temp = file.string() + ".combining";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

/// The first warning or error the engine logged, for the one line a refusal prints.
std::string firstProblem(const LogCapture& log) {
  for (const LogLine& line : log.lines()) {
    if (line.level >= LogLevel::Warning) {
      return line.text;
    }
  }
  return "the engine refused it";
}

}  // namespace

int runCombineCommand(const std::filesystem::path& sceneFile, const std::string& objectPath,
                      std::ostream& out, std::ostream& err) {
  const std::string file = sceneFile.string();
  std::string text;
  if (!readText(sceneFile, text)) {
    err << file << ": no such file\n";
    return 1;
  }
  const std::filesystem::path folder = sceneFile.parent_path();
  const std::string kind = folder.filename().string();
  if (kind != "scenes" && kind != "templates") {
    err << file << ": not a file of a data folder's scenes/ or templates/\n";
    return 1;
  }
  const bool isTemplate = kind == "templates";
  const std::string name = sceneFile.stem().string();
  const std::string label = kind + "/" + sceneFile.filename().string();
  Json doc;
  std::string why;
  if (!parseJson(text, doc, why) || !doc.is_object()) {
    err << label << ": " << (why.empty() ? "not an object" : why) << "\n";
    return 1;
  }

  LogCapture log;
  LaunchOptions options;
  options.dataRoot = folder.parent_path();
  options.platform.memorySave = true;
  options.platform.language = "en";
  Engine engine(EngineConfig{options.dataRoot, options.seed});
  bootstrap(engine, options);

  // Loaded as the game loads it: a scene through the scene manager, a template as a copy
  // the game places, at the origin.
  NodeMap nodes;
  SceneObject* top = nullptr;
  if (isTemplate) {
    SceneObject* original = engine.templates().get(name, why);
    if (original == nullptr) {
      err << label << ": " << (why.empty() ? firstProblem(log) : why) << "\n";
      return 1;
    }
    top = engine.spawn(*original, Vec3(0), kIdentity);
    if (top == nullptr) {
      err << label << ": " << firstProblem(log) << "\n";
      return 1;
    }
    mapNode(*top, doc, nodes);
  } else {
    if (!engine.scenes().loadSceneText(label, text)) {
      err << firstProblem(log) << "\n";
      return 1;
    }
    auto list = doc.find("objects");
    if (list != doc.end() && list->is_array()) {
      mapList(engine.roots(), *list, nodes);
    }
  }

  SceneObject* target = findByPath(engine, objectPath);
  if (target == nullptr) {
    err << label << ": no object at " << objectPath << "\n";
    return 1;
  }
  auto targetNode = nodes.find(target);
  if (targetNode == nodes.end()) {
    err << label << ": " << objectPath
        << " comes from a placed template; combine it in the template's own file\n";
    return 1;
  }
  auto* combiner = target->component<MeshCombiner>();
  if (combiner == nullptr) {
    combiner = &target->addComponent<MeshCombiner>();
  }

  // Each child mesh must be the child's own in this file, so it can be taken out again;
  // its materials are written back as the file spells them.
  std::unordered_map<const Material*, Json> materialsAsWritten;
  int total = 0;
  for (MeshFilter* f : combiner->childMeshFilters()) {
    if (!f->mesh) {
      continue;
    }
    total += f->mesh->vertexCount();
    SceneObject& o = f->object();
    if (const Component* other = unmergeable(o)) {
      err << label << ": " << o.path() << " carries " << other->type().name
          << ", which may need its own mesh; combine a part without it\n";
      return 1;
    }
    auto node = nodes.find(&o);
    if (node == nodes.end() || componentEntry(*node->second, "MeshFilter") == nullptr) {
      err << label << ": the mesh of " << o.path()
          << " comes from a placed template; combine it in the template's own file\n";
      return 1;
    }
    Json* renderer = componentEntry(*node->second, "MeshRenderer");
    auto* r = o.component<MeshRenderer>();
    if (renderer != nullptr && r != nullptr && renderer->contains("fields") &&
        (*renderer)["fields"].contains("materials")) {
      const Json& list = (*renderer)["fields"]["materials"];
      for (size_t s = 0; s < r->materials.size() && s < list.size(); ++s) {
        materialsAsWritten.emplace(r->materials[s].get(), list[s]);
      }
    }
  }
  if (isTemplate && target == top && total >= MeshCombiner::kVertexLimit) {
    err << label << ": " << objectPath << " holds " << total
        << " vertices, more than one mesh holds, and the top of a template cannot be split into "
           "groups\n";
    return 1;
  }

  std::unordered_set<const SceneObject*> rootsBefore(engine.roots().begin(), engine.roots().end());
  const CombineResult result = combiner->combine();
  if (!result.ok()) {
    err << label << ": " << result.fault << "\n";
    return 1;
  }
  if (result.groups.empty()) {
    out << label << ": " << objectPath << " has one mesh below it; nothing to combine\n";
    return 0;
  }

  // The groups that now hold a combined mesh: the object itself, or new objects at the
  // top of the file after a split.
  std::unordered_map<const SceneObject*, Json> newNodes;
  auto nodeFor = [&](const SceneObject& o) -> Json& {
    if (auto it = nodes.find(&o); it != nodes.end()) {
      return *it->second;
    }
    Json& made = newNodes[&o];
    if (made.is_null()) {
      made = Json::object();
      made["name"] = o.name();
    }
    return made;
  };
  for (const Ref<SceneObject>& g : result.groups) {
    if (!g) {
      continue;
    }
    Json& node = nodeFor(*g);
    Json filter = Json::object();
    filter["mesh"] = meshJson(*g->component<MeshFilter>()->mesh, g->transform().worldToLocal());
    setComponent(node, "MeshFilter", std::move(filter));
    const MeshRenderer& r = *g->component<MeshRenderer>();
    Json fields = Json::object();
    Json materials = Json::array();
    for (const auto& m : r.materials) {
      auto written = materialsAsWritten.find(m.get());
      materials.push_back(written != materialsAsWritten.end() ? written->second : materialJson(*m));
    }
    fields["materials"] = std::move(materials);
    if (r.shadowCastingMode != ShadowCastingMode::On) {
      fields["shadowCastingMode"] = static_cast<int>(r.shadowCastingMode);
    }
    if (!r.receiveShadows) {
      fields["receiveShadows"] = false;
    }
    if (r.staticBatching) {
      fields["staticBatching"] = true;
    }
    setComponent(node, "MeshRenderer", std::move(fields));
  }
  // The merged children keep their colliders, tags and the rest; only what drew them goes,
  // and a child left with nothing at all goes too.
  std::unordered_set<const SceneObject*> dropped;
  for (const Ref<SceneObject>& m : result.merged) {
    if (!m) {
      continue;
    }
    Json& node = *nodes.at(m.get());
    eraseComponents(node, {"MeshFilter", "MeshRenderer"});
    if (isEmptyNode(node)) {
      dropped.insert(m.get());
    }
  }

  // After a split: the new groups go at the top of the file with their children moved
  // into them, placed where they stood; the object that was split is gone.
  std::vector<SceneObject*> newRoots;
  for (SceneObject* r : engine.roots()) {
    if (rootsBefore.count(r) == 0) {
      newRoots.push_back(r);
    }
  }
  std::vector<Json> groupNodes;
  for (SceneObject* root : newRoots) {
    Json node = newNodes.count(root) ? std::move(newNodes[root]) : Json::object();
    if (!node.contains("name")) {
      node["name"] = root->name();
    }
    Json children = Json::array();
    for (Transform* t : root->transform().children()) {
      SceneObject& child = t->object();
      auto found = nodes.find(&child);
      if (found == nodes.end()) {
        continue;
      }
      Json moved = std::move(*found->second);
      *found->second = nullptr;
      if (dropped.count(&child) > 0) {
        continue;
      }
      setPose(moved, t->object().transform());
      children.push_back(std::move(moved));
    }
    if (!children.empty()) {
      node["children"] = std::move(children);
    }
    groupNodes.push_back(std::move(node));
  }
  // Dropped pieces first: they may lie inside the split object's node, which goes next
  // and takes its whole subtree with it.
  for (const SceneObject* d : dropped) {
    auto it = nodes.find(d);
    if (it != nodes.end() && !it->second->is_null()) {
      *it->second = nullptr;
    }
  }
  if (!newRoots.empty()) {
    *targetNode->second = nullptr;  // the split object, now empty
  }
  Json& topList = isTemplate ? doc["children"] : doc["objects"];
  for (Json& g : groupNodes) {
    topList.push_back(std::move(g));
  }
  sweep(doc);

  if (!writeText(sceneFile, writeInLayoutOf(doc, text))) {
    err << label << ": could not be written\n";
    return 1;
  }
  out << label << ": combined " << objectPath << ": " << result.meshes << " meshes, "
      << result.vertices << " vertices, " << result.submeshes << " submeshes in "
      << result.groups.size() << (result.groups.size() == 1 ? " group" : " groups");
  if (!result.untouched.empty()) {
    out << ", " << result.untouched.size() << " left as they were";
  }
  out << "; " << dropped.size() << " mesh-only children removed\n";
  return 0;
}

std::string writeInLayoutOf(const Json& doc, const std::string& originalText) {
  Json original;
  std::string why;
  const Layout layout =
      parseJson(originalText, original, why) ? layoutOf(originalText, original) : Layout{};
  std::string written;
  print(doc, layout, 0, written);
  if (layout.finalNewline) {
    written += '\n';
  }
  return written;
}

int runLevelTools(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const std::string usage =
      "usage: ridgeline-tools combine SCENE OBJECT\n"
      "  SCENE   a scene or template file of a data folder (data/templates/VillageLevel.json)\n"
      "  OBJECT  the path of the object inside it (/Level/HouseLaneWest1)\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    out << usage;
    return 0;
  }
  if (argc != 4 || std::string_view(argv[1]) != "combine") {
    err << "ridgeline-tools: expected \"combine SCENE OBJECT\" (see --help)\n";
    return 2;
  }
  return runCombineCommand(argv[2], argv[3], out, err);
}

}  // namespace rl
