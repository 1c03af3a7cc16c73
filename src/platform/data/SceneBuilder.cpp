/*
 * Turns JSON text into the objects of a scene or a template, in steps that can be spread over
 * frames. parseText keeps the document and lists its top entries by pointer, so the document must
 * stay in place while building goes on. buildSome builds top trees until its budget is spent;
 * finish builds the rest, resolves the references and checks the bindings queued during reading;
 * take then hands the objects over. The first error is logged and sets failed_, after which
 * buildSome and finish do no more work.
 */
#include "platform/data/SceneBuilder.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/data/ObjectCloner.h"
#include "platform/data/TemplateStore.h"

namespace rl {
namespace {

const std::set<std::string, std::less<>> kObjectKeys = {
    "name",     "tag",   "layer",      "active",   "keepAcrossScenes", "position",
    "rotation", "scale", "components", "children", "template"};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "fields"};

/// Names one more field of the place being read for as long as it lives.
class FieldScope {
 public:
  FieldScope(ReadContext& ctx, const std::string& name) : ctx_(ctx) { ctx_.pushField(name); }
  ~FieldScope() { ctx_.popField(); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  ReadContext& ctx_;
};

/// "[i]", the field name of a list's i-th entry.
std::string entryName(size_t i) {
  // Built piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "[" + std::string.
  std::string name = "[";
  name += std::to_string(i);
  name += ']';
  return name;
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string label, Kind kind)
    : engine_(engine), label_(std::move(label)), kind_(kind) {
  ctx_.engine = &engine_;
  ctx_.file = label_;
}

SceneBuilder::~SceneBuilder() = default;

// Logs and keeps the first error only; later calls change nothing. The constant false lets a
// caller report and return in one statement.
bool SceneBuilder::reportFailure() {
  if (!failed_) {
    failed_ = true;
    error_ = ctx_.error();
    Log::error("{}", error_);
  }
  return false;
}

bool SceneBuilder::fail(const std::string& message) {
  ctx_.fail(message);
  return reportFailure();
}

bool SceneBuilder::failHere(const std::string& message) {
  ctx_.failHere(message);
  return reportFailure();
}

bool SceneBuilder::failAt(const std::string& where, const std::string& message) {
  ctx_.failAt(where, message);
  return reportFailure();
}

bool SceneBuilder::parseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return fail("cannot open the file");
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseText(text.str());
}

// Counts the objects an entry should make. A placed template of 5 objects with two plain children
// listed in the entry counts 5 + 1 + 1 = 7. A template that is not found counts as 1 here, and
// buildObject reports it later.
size_t SceneBuilder::countObjects(const Json& doc) {
  // A placed template brings its whole tree, so a level placed as one entry still
  // spreads its building, and the load's progress, over several frames.
  size_t n = 1;
  if (auto placed = doc.find("template"); placed != doc.end() && placed->is_string()) {
    std::string whyNot;
    if (const SceneObject* original = engine_.templates().get(placed->get<std::string>(), whyNot)) {
      n = treeSize(*original);
    }
  }
  auto it = doc.find("children");
  if (it != doc.end() && it->is_array()) {
    for (const Json& c : *it) {
      n += c.is_object() ? countObjects(c) : 0;
    }
  }
  return n;
}

size_t SceneBuilder::treeSize(const SceneObject& root) {
  size_t n = 1;
  for (const Transform* child : root.transform().children()) {
    n += treeSize(child->object());
  }
  return n;
}

bool SceneBuilder::parseText(std::string_view text) {
  std::string why;
  if (!parseJson(text, doc_, why)) {
    return fail(why);
  }
  if (!doc_.is_object()) {
    return fail("expected a JSON object at the top");
  }
  if (kind_ == Kind::Template) {
    rootDocs_.push_back(&doc_);
  } else {
    for (const auto& [key, value] : doc_.items()) {
      if (key != "name" && key != "settings" && key != "objects") {
        return fail("unknown key \"" + key + "\" at the top of the scene");
      }
    }
    if (auto it = doc_.find("name"); it != doc_.end()) {
      FieldScope field(ctx_, "name");
      if (!it->is_string()) {
        return failHere("expected text");
      }
      sceneName_ = it->get<std::string>();
    }
    if (auto it = doc_.find("settings"); it != doc_.end()) {
      FieldScope field(ctx_, "settings");
      if (!it->is_object()) {
        return failHere("expected an object");
      }
      // Moved out: only the object lists of the document are read after this.
      settings_ = std::move(*it);
    }
    auto it = doc_.find("objects");
    if (it != doc_.end()) {
      FieldScope field(ctx_, "objects");
      if (!it->is_array()) {
        return failHere("expected a list");
      }
      for (const Json& o : *it) {
        rootDocs_.push_back(&o);
      }
    }
  }
  for (const Json* r : rootDocs_) {
    totalObjects_ += r->is_object() ? countObjects(*r) : 1;
  }
  return true;
}

// A top tree is not split between calls, so the budget may be overrun. With maxObjects 10 and
// trees of 4 and 9 objects, the first leaves 6 and the second ends the call after 13.
bool SceneBuilder::buildSome(size_t maxObjects) {
  size_t budget = maxObjects;
  while (!failed_ && !built() && budget > 0) {
    const size_t before = builtObjects_;
    SceneObject* top = buildObject(*rootDocs_[nextRoot_], nullptr, "", nextRoot_);
    ++nextRoot_;
    if (top != nullptr) {
      tops_.push_back(top);
    }
    const size_t made = builtObjects_ - before;
    // size_t has no negative values, so a tree larger than what is left gives 0 instead of
    // wrapping to a huge budget.
    budget = made >= budget ? 0 : budget - made;
  }
  return !failed_;
}

// With nothing to build the load counts as complete, which also avoids dividing by zero. The cap
// holds the figure at 1 if more is built than was counted.
float SceneBuilder::progress() const {
  if (totalObjects_ == 0) {
    return 1.0f;
  }
  return std::min(1.0f, static_cast<float>(builtObjects_) / static_cast<float>(totalObjects_));
}

// Builds one entry, then its children by recursion. Null means the failure is already reported,
// and each level passes it up, so one bad child ends the whole build. Objects made until then stay
// in objects_.
SceneObject* SceneBuilder::buildObject(const Json& doc, SceneObject* parent,
                                       const std::string& parentPath, size_t index) {
  // Until its name is read an object is named by its place in its parent's list:
  // "object /Camp, field children[2]", "field objects[2]" at the top of a scene, and
  // nothing more for the root of a template.
  auto failUnnamed = [&](const char* field, const std::string& message) {
    // A sibling built earlier leaves its own path in ctx_, so the place is set back to the parent
    // first.
    ctx_.objectPath = parentPath;
    ctx_.componentName.clear();
    std::optional<FieldScope> list, entry, named;
    if (parent != nullptr || kind_ == Kind::Scene) {
      list.emplace(ctx_, parent != nullptr ? "children" : "objects");
      entry.emplace(ctx_, entryName(index));
    }
    if (field != nullptr) {
      named.emplace(ctx_, field);
    }
    return failHere(message);
  };
  if (!doc.is_object()) {
    failUnnamed(nullptr, "expected an object");
    return nullptr;
  }
  std::string name = "Object";
  if (auto it = doc.find("name"); it != doc.end()) {
    if (!it->is_string()) {
      failUnnamed("name", "expected text");
      return nullptr;
    }
    name = it->get<std::string>();
  }
  const std::string path = parentPath + "/" + name;
  ctx_.objectPath = path;

  SceneObject* object = nullptr;
  bool placed = false;
  if (auto it = doc.find("template"); it != doc.end()) {
    // A placed copy of a template, with overrides.
    FieldScope field(ctx_, "template");
    if (!it->is_string()) {
      failHere("expected a template name");
      return nullptr;
    }
    std::string whyNot;
    SceneObject* original = engine_.templates().get(it->get<std::string>(), whyNot);
    if (original == nullptr) {
      failHere("no template named \"" + it->get<std::string>() + "\"" +
               (whyNot.empty() ? "" : " (" + whyNot + ")"));
      return nullptr;
    }
    // The size before the copy tells how many objects it added: for a template of 5, 4 are counted
    // here and the root together with the plain objects below.
    const size_t before = objects_.size();
    object = cloneTree(engine_, *original, objects_);
    builtObjects_ += objects_.size() - before - 1;  // the root is counted below
    // Without a name in the entry the copy keeps the template's; setName below would otherwise
    // rename it to "Object".
    if (doc.find("name") == doc.end()) {
      name = object->name();
    }
    placed = true;
  } else {
    objects_.push_back(std::make_unique<SceneObject>(engine_, name));
    object = objects_.back().get();
  }
  object->setName(name);
  if (parent != nullptr) {
    object->transform().setParent(&parent->transform(), false);
  }
  ++builtObjects_;
  if (!applyObjectKeys(doc, *object, path, placed)) {
    return nullptr;
  }

  if (auto it = doc.find("children"); it != doc.end()) {
    if (!it->is_array()) {
      ctx_.objectPath = path;
      ctx_.componentName.clear();
      FieldScope field(ctx_, "children");
      failHere("expected a list");
      return nullptr;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      if (buildObject((*it)[i], object, path, i) == nullptr) {
        return nullptr;
      }
    }
  }
  return object;
}

// Values are first read into locals that start from the object's present state, so a key left out
// keeps the template's value on a placed copy and the default on a new object. These settings
// reach the object only after all of them were read and the layer was checked; components follow
// last.
bool SceneBuilder::applyObjectKeys(const Json& doc, SceneObject& object, const std::string& path,
                                   bool placed) {
  ctx_.objectPath = path;
  ctx_.componentName.clear();
  for (const auto& [key, value] : doc.items()) {
    if (!kObjectKeys.contains(key)) {
      FieldScope field(ctx_, key);
      return failHere("unknown field");
    }
  }
  auto readKey = [&](const char* key, auto& out) {
    auto it = doc.find(key);
    if (it == doc.end()) {
      return true;
    }
    FieldScope field(ctx_, key);
    readJson(*it, out, ctx_);
    return !ctx_.failed() || reportFailure();
  };
  std::string tag = object.tag();
  int layer = object.layer();
  bool active = object.activeSelf();
  // Starts from false, not from the object: cloneTree does not carry this flag over, so only the
  // entry can set it.
  bool keep = false;
  Vec3 position = object.transform().localPosition();
  Quat rotation = object.transform().localRotation();
  Vec3 scale = object.transform().localScale();
  if (!readKey("tag", tag) || !readKey("layer", layer) || !readKey("active", active) ||
      !readKey("keepAcrossScenes", keep) || !readKey("position", position) ||
      !readKey("rotation", rotation) || !readKey("scale", scale)) {
    return false;
  }
  if (layer < 0 || layer > 31) {
    FieldScope field(ctx_, "layer");
    return failHere("must be 0..31");
  }
  object.setTag(tag);
  object.setLayer(layer);
  object.setActive(active);
  object.setKeepAcrossScenes(keep);
  object.transform().setLocalPosition(position);
  object.transform().setLocalRotation(rotation);
  object.transform().setLocalScale(scale);
  if (auto it = doc.find("components"); it != doc.end()) {
    if (!applyComponents(*it, object, path, placed)) {
      return false;
    }
  }
  return true;
}

bool SceneBuilder::applyComponents(const Json& list, SceneObject& object, const std::string& path,
                                   bool placed) {
  ctx_.objectPath = path;
  ctx_.componentName.clear();
  if (!list.is_array()) {
    FieldScope field(ctx_, "components");
    return failHere("expected a list");
  }
  for (const Json& entry : list) {
    ctx_.componentName.clear();
    std::string typeName;
    const ComponentType* type = nullptr;
    {
      // Ends with this block, so "components" does not stay in front of the names of the
      // component's own fields.
      FieldScope field(ctx_, "components");
      if (!entry.is_object()) {
        return failHere("expected objects");
      }
      auto typeIt = entry.find("type");
      if (typeIt == entry.end() || !typeIt->is_string()) {
        return failHere("a component without \"type\"");
      }
      typeName = typeIt->get<std::string>();
      type = engine_.registry().find(typeName);
      if (type == nullptr) {
        return failHere("unknown component type \"" + typeName + "\"");
      }
    }
    // The component's own keys are named as its fields: "field Recorder.enabled".
    ctx_.componentName = typeName;
    for (const auto& [key, value] : entry.items()) {
      if (!kComponentKeys.contains(key)) {
        FieldScope field(ctx_, key);
        return failHere("unknown field");
      }
    }
    // On a placed copy an entry changes the component of its type that is found there and adds one
    // only if there is none. On a new object each entry adds a component, even when a type
    // repeats.
    Component* component = placed ? object.component(typeName) : nullptr;
    if (component == nullptr) {
      component = &object.addComponent(*type);
    }
    if (auto it = entry.find("enabled"); it != entry.end()) {
      if (!it->is_boolean()) {
        FieldScope field(ctx_, "enabled");
        return failHere("expected true or false");
      }
      component->setEnabled(it->get<bool>());
    }
    if (auto it = entry.find("fields"); it != entry.end()) {
      if (!it->is_object()) {
        FieldScope field(ctx_, "fields");
        return failHere("expected an object");
      }
      // readFields shows the reader each field of the type, and the reader notes its name.
      // checkUnknown must come after that, when the set of known names is complete.
      JsonFieldReader reader(*it, ctx_);
      type->readFields(*component, reader);
      reader.checkUnknown();
      if (ctx_.failed()) {
        return reportFailure();
      }
    }
    ctx_.componentName.clear();
  }
  return true;
}

// Finds the object a path names. "#Hut/Door" looks for Door inside the template Hut, and "#Hut" is
// that template's root; "/Camp/Fire" looks for Fire below a top object named Camp. A path with any
// other start, or an empty one, gives null.
SceneObject* SceneBuilder::resolve(const std::string& path) {
  if (path.empty()) {
    return nullptr;
  }
  if (path.front() == '#') {
    const std::string rest = path.substr(1);
    const size_t slash = rest.find('/');
    SceneObject* root = engine_.templates().get(rest.substr(0, slash));
    if (root == nullptr || slash == std::string::npos) {
      return root;
    }
    return root->findChild(rest.substr(slash + 1));
  }
  if (path.front() != '/') {
    return nullptr;
  }
  const std::string rest = path.substr(1);
  const size_t slash = rest.find('/');
  const std::string top = rest.substr(0, slash);
  const std::string below = slash == std::string::npos ? "" : rest.substr(slash + 1);
  // Top objects may share a name. A bare "/Camp" gives the first, but for "/Camp/Fire" the search
  // goes on to the next Camp when one has no Fire.
  for (SceneObject* t : tops_) {
    if (t->name() != top) {
      continue;
    }
    if (below.empty()) {
      return t;
    }
    if (SceneObject* o = t->findChild(below)) {
      return o;
    }
  }
  // Searched after the objects just built, so a new object wins over a kept one at the same path.
  if (kind_ == Kind::Scene) {
    // Objects kept from the previous scene can be named too.
    for (SceneObject* r : engine_.roots()) {
      if (!r->keepAcrossScenes() || r->name() != top) {
        continue;
      }
      if (below.empty()) {
        return r;
      }
      if (SceneObject* o = r->findChild(below)) {
        return o;
      }
    }
  }
  return nullptr;
}

// References wait until here because one may name an object built later than its owner. After a
// success both queues are empty, so they are not worked through twice; after a failure each
// further call returns false at once.
bool SceneBuilder::finish() {
  if (failed_) {
    return false;
  }
  if (!built()) {
    buildSome(SIZE_MAX);
  }
  if (failed_) {
    return false;
  }
  for (auto& ref : ctx_.refs) {
    SceneObject* target = resolve(ref.path);
    if (target == nullptr) {
      return failAt(ref.where, "no object at \"" + ref.path + "\"");
    }
    if (!ref.assign(target)) {
      return failAt(ref.where, ref.path + " has no " + ref.wanted);
    }
  }
  // Must follow the references: a target that is itself a queued reference is not set until the
  // loop above has run.
  for (auto& b : ctx_.bindings) {
    SceneObject* target = b.binding->target.get();
    if (target == nullptr) {
      return failAt(b.where, "the binding names no target object");
    }
    // A binding to the object itself accepts one method, with no argument or a single bool; a
    // number or two bools are refused. It has no component, so the checks below are skipped.
    if (b.binding->targetsObjectItself()) {
      const auto& args = b.binding->args;
      const bool oneSwitchAtMost =
          args.empty() || (args.size() == 1 && std::holds_alternative<bool>(args.front()));
      if (b.binding->method != MethodBinding::kSetActive || !oneSwitchAtMost) {
        return failAt(b.where, std::string("an object binding is \"") + MethodBinding::kSetActive +
                                   "\" with one switch");
      }
      continue;
    }
    const ComponentType* type = engine_.registry().find(b.binding->component);
    if (type == nullptr) {
      return failAt(b.where, "unknown component type \"" + b.binding->component + "\"");
    }
    if (target->component(b.binding->component) == nullptr) {
      return failAt(b.where, target->path() + " has no " + b.binding->component);
    }
    const MethodInfo* method = type->method(b.binding->method);
    if (method == nullptr) {
      return failAt(b.where,
                    b.binding->component + " has no operation named \"" + b.binding->method + "\"");
    }
    // Only too many arguments are refused. With an arity of 1, none or one passes and two fail.
    if (static_cast<int>(b.binding->args.size()) > method->arity) {
      return failAt(b.where, b.binding->component + "." + b.binding->method + " takes " +
                                 std::to_string(method->arity) + " argument(s)");
    }
  }
  ctx_.refs.clear();
  ctx_.bindings.clear();
  return true;
}

// tops_ holds plain pointers to objects that objects_ owns, so it is emptied as ownership goes to
// the caller, and resolve can no longer reach them through it.
std::vector<std::unique_ptr<SceneObject>> SceneBuilder::take() {
  tops_.clear();
  return std::move(objects_);
}

}  // namespace rl
