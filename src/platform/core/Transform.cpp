/*
 * Keeps local poses as the source of truth and derives world poses from them on demand. Setters
 * for either space end in a local setter, which calls touch to take a new stamp and drop kept
 * world poses below. The next world read refills them from the top of the chain down, so even
 * const getters may write the cache. Stamps come from one counter shared by all transforms, which
 * makes them comparable across the hierarchy.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "platform/core/SceneObject.h"

namespace rl {
namespace {
uint64_t gStampCounter = 0;
uint64_t gParentChanges = 0;
}  // namespace

// The new stamp is the highest so far, so ancestors can take it as their subtree maximum without
// comparing. Descendants are not stamped; they see the change through worldStamp.
void Transform::touch() {
  stamp_ = ++gStampCounter;
  for (Transform* t = this; t != nullptr; t = t->parent_) {
    t->subtreeStamp_ = stamp_;
  }
  forgetWorld();
}

uint64_t Transform::parentChanges() {
  return gParentChanges;
}

void Transform::forgetWorld() {
  if (!worldKept_) {
    return;
  }
  worldKept_ = false;
  for (Transform* c : children_) {
    c->forgetWorld();
  }
}

// Asking the parent first fills its cache too, which upholds the rule that forgetWorld's early
// stop relies on. The stamp is the newest along the chain: own stamp 4 under a parent at 9 gives
// 9.
const Transform::World& Transform::world() const {
  if (worldKept_) {
    return world_;
  }
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  if (parent_ == nullptr) {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
    world_.stamp = stamp_;
  } else {
    const World& above = parent_->world();
    world_.matrix = above.matrix * local;
    world_.rotation = glm::normalize(above.rotation * localRotation_);
    // Multiplied axis by axis, ignoring rotation between levels, so it is approximate when a
    // rotated child sits under an unevenly scaled parent. The matrix does carry the resulting
    // skew.
    world_.scale = above.scale * localScale_;
    world_.stamp = std::max(stamp_, above.stamp);
  }
  worldKept_ = true;
  return world_;
}

uint64_t Transform::latestStamp() {
  return gStampCounter;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  touch();
}

void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  touch();
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  touch();
}

Mat4 Transform::localToWorld() const {
  return world().matrix;
}

// Inverted anew on each call. It needs non-zero scale on every axis along the chain, unlike
// inverseTransformPoint.
Mat4 Transform::worldToLocal() const {
  return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
  if (parent_ == nullptr) {
    return localPosition_;
  }
  return Vec3(world().matrix[3]);
}

Quat Transform::rotation() const {
  if (parent_ == nullptr) {
    return localRotation_;
  }
  return world().rotation;
}

Vec3 Transform::lossyScale() const {
  if (parent_ == nullptr) {
    return localScale_;
  }
  return world().scale;
}

// Without a parent no matrix is needed: scale, rotate, then move. Scale 2 at x = 1 with no
// rotation takes local x = 3 to 7.
Vec3 Transform::transformPoint(const Vec3& local) const {
  if (parent_ == nullptr) {
    return localPosition_ + localRotation_ * (localScale_ * local);
  }
  return Vec3(world().matrix * Vec4(local, 1.0f));
}

// Recurses to the top first, then undoes each level in reverse order: move, rotation, scale. World
// x = 7 with position 1 and scale 2 gives 3. An axis scaled to 0 gives 0 rather than a division by
// zero.
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  const Vec3 inParent = parent_ != nullptr ? parent_->inverseTransformPoint(world) : world;
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ != nullptr ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * q : q);
}

// Either order gives the same pose, as the local position depends on the parent and not on this
// rotation. Each setter takes its own stamp.
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& up) {
  const Vec3 dir = worldTarget - position();
  // A target at the transform's own position gives no direction, so the rotation stays.
  if (glm::length(dir) < 1e-6f) {
    return;
  }
  setRotation(lookRotation(dir, up));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) {
    return;
  }
  // A loop would keep the upward walks in touch and root from ending.
  if (parent != nullptr && (parent == this || parent->isChildOf(*this))) {
    return;  // no cycles
  }
  // Read before relinking, while these values still come from the old parent chain.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  // The old parent's subtreeStamp_ does not rise when a child leaves; this counter shows the
  // change.
  ++gParentChanges;
  forgetWorld();
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  }
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vec3 ps = parent_ != nullptr ? parent_->lossyScale() : Vec3(1.0f);
    // World scale 6 under a parent scaled 2 becomes local 3. Under a parent scaled 0 no local
    // value can restore it, so the world scale is stored as it is.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    setLocalScale(
        {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  } else {
    // The local pose is unchanged but the world pose may differ, so a new stamp is still needed.
    touch();
  }
  // Comes last, so the owner sees the new links and the settled pose.
  owner_.onParentChanged();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) {
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Empty steps are skipped, so "/a//b" equals "a/b", and an empty path returns this transform. The
// first child with a matching name is taken without backtracking: if a second "Arm" holds "Hand",
// "Arm/Hand" still searches just the first.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) {
      continue;
    }
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->object().name() == part) {
        next = c;
        break;
      }
    }
    if (next == nullptr) {
      return nullptr;
    }
    at = next;
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) {
    t = t->parent_;
  }
  return *t;
}

// Also true for the transform itself, which setParent's loop check relies on.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &other) {
      return true;
    }
  }
  return false;
}

// A top-level transform gives 0, the same as a first child.
int Transform::siblingIndex() const {
  if (parent_ == nullptr) {
    return 0;
  }
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

uint64_t Transform::worldStamp() const {
  return parent_ == nullptr ? stamp_ : world().stamp;
}

}  // namespace rl
