#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rl {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent, and the
/// parent/child hierarchy. World values are computed on demand from the parent chain and
/// kept until this transform or one above it changes, so asking again (physics following
/// an animated bone, a renderer, a ray from the camera) costs no walk up the chain.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
  }

  void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
  /// Rotates by Euler degrees about the object's own axes.
  void rotate(const Vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
  void lookAt(const Vec3& worldTarget, const Vec3& up = kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Moves this transform under `parent` (null: to the top). With `keepWorldPose` the
  /// world position, rotation and (as far as possible) scale stay as they are.
  void setParent(Transform* parent, bool keepWorldPose = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  /// Descendant by relative path "child/grandchild"; null when any step is missing.
  Transform* find(std::string_view path) const;
  Transform& root();
  bool isChildOf(const Transform& other) const;
  int siblingIndex() const;

  /// Rises whenever this transform's local pose changes; with `worldStamp` a consumer
  /// (physics) tells whether a world pose may have moved since it last looked.
  uint64_t stamp() const { return stamp_; }
  /// Highest stamp along the parent chain.
  uint64_t worldStamp() const;
  /// The newest stamp handed to any transform: unchanged means no pose moved anywhere.
  static uint64_t latestStamp();
  /// Highest stamp in this transform's subtree, its own included: with `worldStamp`, whether
  /// anything at or below it may have moved (physics skips a still soldier's bones at once).
  uint64_t subtreeStamp() const { return subtreeStamp_; }
  /// Rises whenever any transform changes parent.
  static uint64_t parentChanges();

 private:
  /// The world pose as last computed, valid until this transform or one above it changes.
  struct World {
    Mat4 matrix{1.0f};
    Quat rotation = kIdentity;
    Vec3 scale{1, 1, 1};
    uint64_t stamp = 0;
  };

  void touch();
  const World& world() const;
  /// Forgets the kept world pose here and below. A transform's pose is only ever kept
  /// while its parent's is, so the walk stops where nothing is kept.
  void forgetWorld();

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = kIdentity;
  Vec3 localScale_{1, 1, 1};
  uint64_t stamp_ = 0;
  uint64_t subtreeStamp_ = 0;
  mutable World world_;
  mutable bool worldKept_ = false;
};

}  // namespace rl
