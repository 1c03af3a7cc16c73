#include "platform/pool/PlayAudioAtPos.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/pool/ObjectPoolRegistry.h"
#include "platform/pool/VellObjectPool.h"

namespace rl {

namespace {

// Entry 0 of the pool holds the temporary sound objects.
constexpr int kSoundEntry = 0;

Sequence recycleAfter(Ref<VellObjectPool> pool, Ref<SceneObject> soundObject, float seconds) {
  co_await wait(seconds);
  if (pool && soundObject) {
    pool->RecyclePooledObj(kSoundEntry, *soundObject);
  }
}

}  // namespace

AudioSource* PlayAudioAtPos::PlayClipAt(Engine& engine, const AudioClipPtr& clip,
                                        const Vec3& position, float volume, float blend,
                                        float pitch, float minDist, float maxDist) {
  // A missing clip skips its sound.
  if (!clip) {
    return nullptr;
  }
  VellObjectPool* pool = VellObjectPool::instance(engine);
  if (pool == nullptr) {
    auto* registry = engine.service<ObjectPoolRegistry>();
    if (registry == nullptr || registry->firstMissingReport()) {
      Log::warning("sound \"{}\" at a position: the scene has no VellObjectPool; skipped",
                   clip->name);
    }
    return nullptr;
  }
  SceneObject* soundObject = pool->SpawnPooledObjs(kSoundEntry, position, kIdentity);
  if (soundObject == nullptr) {
    return nullptr;
  }
  AudioSource* source = soundObject->component<AudioSource>();
  if (source == nullptr) {
    source = &soundObject->addComponent<AudioSource>();
    source->playOnAwake = false;
  }
  // Set up the source for this sound.
  source->clip = clip;
  source->spatialBlend = blend;
  source->minDistance = minDist;
  source->maxDistance = maxDist;
  source->volume = volume;
  source->pitch = pitch;
  source->loop = false;
  source->Play();
  // Give the object back when the clip is over; a copy taken again before then drops
  // the earlier return.
  source->stopAllSequences();
  source->startSequence(
      recycleAfter(Ref<VellObjectPool>(pool), Ref<SceneObject>(soundObject), clip->length));
  return source;
}

}  // namespace rl
