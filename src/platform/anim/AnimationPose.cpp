/*
 * Turns clip curves into values on scene objects in two stages. Binding resolves each curve to a
 * channel, one per written property, which clips with the same target share. Per frame, begin()
 * resets the channels, add() accumulates weighted samples, endLayer() blends that sum over the
 * result so far, and apply() writes the outcome. The steps hand data on through the channels and
 * the inLayer_ list, so they must run in that order. Curves without a target keep index -1 and are
 * passed over.
 */
#include "platform/anim/AnimationPose.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentType.h"
#include "platform/render/Renderer.h"

namespace rl {

namespace {

// A vector of almost no length has no direction, so it becomes the identity rotation; dividing by
// its length would spread NaN or infinity into the transform.
Vec4 normalizedRotation(const Vec4& v) {
  const float len = glm::length(v);
  return len > 1e-12f ? v / len : Vec4{0, 0, 0, 1};
}

}  // namespace

int AnimationPose::channelFor(ClipProperty property, SceneObject& object, Component* component,
                              float* field) {
  // The key is the address of the narrowest thing written: field, else component, else object.
  // Position, rotation and scale of one object share its address, which is why the property is
  // compared as well.
  const void* key = field != nullptr       ? static_cast<const void*>(field)
                    : component != nullptr ? static_cast<const void*>(component)
                                           : static_cast<const void*>(&object);
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].key == key && channels_[i].property == property) {
      return static_cast<int>(i);
    }
  }
  Channel c;
  c.property = property;
  c.object = Ref<SceneObject>(&object);
  c.component = Ref<Component>(component);
  c.renderer = dynamic_cast<Renderer*>(component);
  c.field = field;
  c.key = key;
  // read() goes through c.renderer for a material colour, so the fields above must be filled
  // first. A clip bound later to the same channel keeps this first rest value.
  c.rest = read(c);
  channels_.push_back(std::move(c));
  // A channel enters inLayer_ at most once per layer, so room for all channels means add() never
  // has to grow the list during a frame.
  inLayer_.reserve(channels_.size());
  return static_cast<int>(channels_.size() - 1);
}

int AnimationPose::bind(SceneObject& root, std::shared_ptr<const AnimationClip> clip,
                        std::string_view who) {
  Binding binding;
  // Each early continue below leaves its curve at -1, which add() skips, so curve indices stay in
  // step with the clip.
  binding.channelOfCurve.assign(clip->curves.size(), -1);
  for (size_t i = 0; i < clip->curves.size(); ++i) {
    const AnimationCurve& curve = clip->curves[i];
    auto skip = [&](const std::string& why) {
      Log::warning("{} on {}: clip {}, {}: {}; that curve is left out", who, root.path(),
                   clip->file, curve.place, why);
    };
    SceneObject* target = curve.path.empty() ? &root : root.findChild(curve.path);
    if (target == nullptr) {
      skip(fmt::format("no object \"{}\" below it", curve.path));
      continue;
    }
    Component* component = nullptr;
    float* field = nullptr;
    if (curve.property == ClipProperty::MaterialColor ||
        curve.property == ClipProperty::ComponentFloat) {
      component = target->component(curve.component);
      if (component == nullptr) {
        skip(fmt::format("{} has no {}", target->path(), curve.component));
        continue;
      }
      if (curve.property == ClipProperty::MaterialColor) {
        if (dynamic_cast<Renderer*>(component) == nullptr) {
          skip(fmt::format("{} is not a renderer", curve.component));
          continue;
        }
      } else {
        // A component type may offer no lookup for number fields at all; that ends in the same
        // warning as an unknown field name.
        field = component->type().floatField != nullptr
                    ? component->type().floatField(*component, curve.field)
                    : nullptr;
        if (field == nullptr) {
          skip(fmt::format("{} has no number field \"{}\"", curve.component, curve.field));
          continue;
        }
      }
    }
    binding.channelOfCurve[i] = channelFor(curve.property, *target, component, field);
  }
  // Moved only now, because the loop and the skip lambda still read the clip. The binding then
  // shares ownership, which keeps the curves alive for add().
  binding.clip = std::move(clip);
  bindings_.push_back(std::move(binding));
  return static_cast<int>(bindings_.size() - 1);
}

// Clearing touched makes the first layer of the frame blend from the rest value instead of last
// frame's result.
void AnimationPose::begin() {
  for (Channel& c : channels_) {
    c.touched = false;
    c.layerWeight = 0;
  }
  inLayer_.clear();
}

void AnimationPose::add(int binding, float time, float weight) {
  // Written as a negation so that a NaN weight is turned away along with zero and negative ones.
  if (!(weight > 0) || binding < 0 || binding >= static_cast<int>(bindings_.size())) {
    return;
  }
  const Binding& b = bindings_[binding];
  const std::vector<AnimationCurve>& curves = b.clip->curves;
  for (size_t i = 0; i < curves.size(); ++i) {
    const int ch = b.channelOfCurve[i];
    if (ch < 0) {
      continue;
    }
    Channel& c = channels_[ch];
    Vec4 v = curves[i].sample(time);
    // The first sample of a layer overwrites layerSum, so old sums need no clearing, and it alone
    // lists the channel for endLayer().
    if (c.layerWeight <= 0) {
      c.layerSum = v * weight;
      c.layerWeight = weight;
      inLayer_.push_back(ch);
      continue;
    }
    // Rotations add up on one side of the sphere: q and −q are the same rotation.
    if (c.property == ClipProperty::LocalRotation && glm::dot(c.layerSum, v) < 0) {
      v = -v;
    }
    c.layerSum += v * weight;
    c.layerWeight += weight;
  }
}

void AnimationPose::endLayer(float layerWeight) {
  for (int ch : inLayer_) {
    Channel& c = channels_[ch];
    const float total = c.layerWeight;
    // Reset before the early exit below, so the next layer starts a new sum even when this one has
    // no weight.
    c.layerWeight = 0;
    // Example: clips at weights 0.5 and 0.25 sample x as 2 and 8. The sum is 3, the total 0.75 and
    // the mean 4. With layer weight 1, t is 0.75, so over an x of 0 the result is 3.
    const float t = std::min(total, 1.0f) * std::clamp(layerWeight, 0.0f, 1.0f);
    if (!(t > 0)) {
      continue;
    }
    const Vec4& below = c.touched ? c.value : c.rest;
    if (c.property == ClipProperty::LocalRotation) {
      // No division by the total is needed here, since normalising removes the scale of the sum.
      const Vec4 mean = normalizedRotation(c.layerSum);
      c.value = vecOf(glm::slerp(quatOf(normalizedRotation(below)), quatOf(mean), t));
    } else {
      const Vec4 mean = c.layerSum / total;
      c.value = below + (mean - below) * t;
    }
    c.touched = true;
  }
  inLayer_.clear();
}

void AnimationPose::apply() {
  for (Channel& c : channels_) {
    if (c.touched) {
      write(c, c.value);
    }
  }
}

// Gives the current value as a Vec4, with unused parts 0. If the target is gone it returns a
// neutral value for the property, such as scale 1 or the identity rotation.
Vec4 AnimationPose::read(Channel& c) {
  SceneObject* object = c.object.get();
  Component* component = c.component.get();
  switch (c.property) {
    case ClipProperty::LocalPosition:
      return object != nullptr ? Vec4(object->transform().localPosition(), 0) : Vec4{0, 0, 0, 0};
    case ClipProperty::LocalScale:
      return object != nullptr ? Vec4(object->transform().localScale(), 0) : Vec4{1, 1, 1, 0};
    case ClipProperty::LocalRotation:
      return object != nullptr ? vecOf(object->transform().localRotation()) : Vec4{0, 0, 0, 1};
    case ClipProperty::MaterialColor: {
      if (component == nullptr) {
        return {1, 1, 1, 1};
      }
      // The renderer's own copy: tinting one object leaves those sharing its material alone.
      const Color& col = c.renderer->material().color;
      return {col.r, col.g, col.b, col.a};
    }
    case ClipProperty::ComponentFloat:
      return {component != nullptr ? *c.field : 0.0f, 0, 0, 0};
  }
  return {0, 0, 0, 0};
}

void AnimationPose::write(Channel& c, const Vec4& v) {
  switch (c.property) {
    case ClipProperty::LocalPosition:
    case ClipProperty::LocalScale:
    case ClipProperty::LocalRotation: {
      SceneObject* object = c.object.get();
      if (object == nullptr) {
        return;
      }
      Transform& t = object->transform();
      if (c.property == ClipProperty::LocalPosition) {
        t.setLocalPosition(Vec3(v));
      } else if (c.property == ClipProperty::LocalScale) {
        t.setLocalScale(Vec3(v));
      } else {
        t.setLocalRotation(quatOf(normalizedRotation(v)));
      }
      return;
    }
    case ClipProperty::MaterialColor:
      // The raw renderer and field pointers belong to this component, so the weak reference must
      // be checked before either is followed.
      if (c.component.get() != nullptr) {
        c.renderer->material().color = Color{v.x, v.y, v.z, v.w};
      }
      return;
    case ClipProperty::ComponentFloat:
      if (c.component.get() != nullptr) {
        *c.field = v.x;
      }
      return;
  }
}

}  // namespace rl
