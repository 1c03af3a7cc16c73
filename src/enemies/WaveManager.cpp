/*
 * Runs each wave as a per-frame sequence that picks the plan, arms the paused spawn points, counts
 * down, releases them and hands the warm-up text to a separate fade sequence. StartWave is the
 * single way in and moves on by one wave per call, stopping both sequences first because they
 * share the countdown, colours and flags. The displays are written through the WaveText2 and
 * WarmupText2 lists, so these must be filled before the first wave starts. The enemies left are
 * always derived as NpcsToSpawn minus killedNpcs.
 */
#include "enemies/WaveManager.h"

#include <algorithm>

#include "enemies/NPCSpawner.h"
#include "enemies/WarmupText.h"
#include "enemies/WaveText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// "WAVE COMPLETE" stays this long before the next countdown runs.
constexpr float kCompleteShowSeconds = 3;
/// After the countdown reaches 0, "INCOMING WAVE" stays until it reaches this.
constexpr float kIncomingUntil = -2.75f;
/// Bullet time the player gets at the end of a wave.
constexpr float kWaveEndBulletTime = 1;
/// The fading warm-up text slides by this share of the screen height a second.
constexpr float kFadeSlidePerSecond = 0.05f;

}  // namespace

float WaveManager::now() const {
  return static_cast<float>(engine().time().time);
}

void WaveManager::start() {
  if (waves.empty()) {
    Log::warning(
        "WaveManager on {}: no wave plans are listed (waves is empty); no waves are "
        "started",
        object().path());
    return;
  }
  // Cleared only when plans exist: StartWave can also be called from outside, and waveSequence
  // would index an empty list.
  idle_ = false;
  if (const CameraControl* rig = CameraControl::main(engine())) {
    if (SceneObject* player = rig->playerObj.get()) {
      FPSPlayerComponent = player->component<FPSPlayer>();
    }
  }
  // The source and the displays must be ready before StartWave, since the sequence plays clips and
  // writes to the texts.
  AudioSource& source = object().addComponent<AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 0;
  source.loop = false;
  asource = &source;
  makeDisplays();
  StartWave();
}

void WaveManager::makeDisplays() {
  if (SceneObject* original = waveGuiObj.get()) {
    if (SceneObject* copy = engine().spawn(*original, Vec3{0}, kIdentity)) {
      waveGuiObjInstance = copy;
      // The rl:: prefix is needed because the member of the same name hides the type.
      WaveText = copy->componentInChildren<rl::WaveText>(true);
      WaveText2.clear();
      for (rl::WaveText* text : copy->componentsInChildren<rl::WaveText>(true)) {
        WaveText2.emplace_back(text);
      }
    }
  }
  if (SceneObject* original = warmupGuiObj.get()) {
    if (SceneObject* copy = engine().spawn(*original, Vec3{0}, kIdentity)) {
      warmupGuiObjInstance = copy;
      WarmupText = copy->componentInChildren<rl::WarmupText>(true);
      WarmupText2.clear();
      for (rl::WarmupText* text : copy->componentsInChildren<rl::WarmupText>(true)) {
        WarmupText2.emplace_back(text);
      }
    }
  }
  for (const Ref<rl::WaveText>& entry : WaveText2) {
    if (rl::WaveText* text = entry.get()) {
      text->waveGui = waveNumber;
      text->waveGui2 = NpcsToSpawn - killedNpcs;
    }
  }
  // Entry 0 is the main text and entry 1 its shadow; their configured colours become the working
  // colours, of which later code changes only the alpha. A display with a single text leaves the
  // second set at its defaults.
  if (!WarmupText2.empty() && WarmupText2[0]) {
    tempColor = WarmupText2[0]->textColor;
    WarmupGUIText1 = WarmupText2[0]->guiTextComponent;
  }
  if (WarmupText2.size() > 1 && WarmupText2[1]) {
    tempColor2 = WarmupText2[1]->textColor;
    WarmupGUIText2 = WarmupText2[1]->guiTextComponent;
  }
}

void WaveManager::fixedUpdate() {
  const int remaining = NpcsToSpawn - killedNpcs;
  for (const Ref<rl::WaveText>& entry : WaveText2) {
    if (rl::WaveText* text = entry.get(); text != nullptr && text->waveGui2 != remaining) {
      text->waveGui2 = remaining;
    }
  }
}

void WaveManager::StartWave() {
  if (idle_) {
    return;
  }
  if (waveSequence_ != 0) {
    stopSequence(waveSequence_);
  }
  // A fade still running would take the new countdown's colours away.
  if (fadeSequence_ != 0) {
    // The sequence cannot be left to finish, because it lowers the same alpha values that the new
    // wave sets back to 1.
    stopSequence(fadeSequence_);
    fadeSequence_ = 0;
  }
  waveSequence_ = startSequence(waveSequence());
}

void WaveManager::FadeWarmupText() {
  if (fadeSequence_ != 0) {
    stopSequence(fadeSequence_);
  }
  fadeSequence_ = startSequence(fadeSequence());
}

void WaveManager::playClip(const AudioClipPtr& clip) {
  AudioSource* source = asource.get();
  if (clip && source != nullptr && PlayerPref::IsSoundOn) {
    source->PlayOneShot(clip, 1);
  }
}

void WaveManager::showCountdown() {
  for (const Ref<rl::WarmupText>& entry : WarmupText2) {
    if (rl::WarmupText* text = entry.get()) {
      text->warmupGui = countDown;
    }
  }
}

void WaveManager::applyColours() {
  if (!WarmupText2.empty() && WarmupText2[0]) {
    WarmupText2[0]->textColor = tempColor;
  }
  if (WarmupText2.size() > 1 && WarmupText2[1]) {
    WarmupText2[1]->textColor = tempColor2;
  }
}

void WaveManager::arm(const MultiDimensionalInt& plan) {
  for (size_t i = 0; i < NpcSpawners.size(); ++i) {
    // An empty slot is skipped but still uses up its index, so the plan's lists stay aligned with
    // the spawn points.
    NPCSpawner* point = NpcSpawners[i].get();
    if (point == nullptr) {
      continue;
    }
    // All four lists must reach this index. With three points and only two delays, the third point
    // gets a count of 0 and no template, and keeps its earlier load and delay.
    const bool planned = i < plan.NpcCounts.size() && i < plan.NpcLoads.size() &&
                         i < plan.NpcDelay.size() && i < plan.NpcTypes.size();
    int count = planned ? std::max(plan.NpcCounts[i], 0) : 0;
    if (!planned) {
      Log::warning(
          "WaveManager on {}: wave {} has no full entry for spawn point {} ({}); it "
          "creates nothing this wave",
          object().path(), waveNumber, i, point->object().path());
    } else if (count > 0 && !plan.NpcTypes[i]) {
      Log::warning(
          "WaveManager on {}: wave {} names no character template for spawn point {} "
          "({}); it creates nothing this wave",
          object().path(), waveNumber, i, point->object().path());
      count = 0;
    }
    point->NPCPrefab = planned ? plan.NpcTypes[i] : Ref<SceneObject>();
    point->NpcsToSpawn = count;
    if (planned) {
      point->maxActiveNpcs = plan.NpcLoads[i];
      point->spawnDelay = plan.NpcDelay[i];
    }
    // Adds to the wave's total, so the caller has to zero NpcsToSpawn before arming.
    NpcsToSpawn += count;
    // Held until the countdown runs out; the created count restarts so that the last wave's
    // characters do not count against this plan.
    point->pauseSpawning = true;
    point->spawnedNpcAmt = 0;
    point->unlimitedSpawning = false;
  }
}

Sequence WaveManager::waveSequence() {
  countDown = warmupTime;
  showCountdown();
  killedNpcs = 0;
  NpcsToSpawn = 0;
  // A wave wiped out while "INCOMING WAVE" still showed ended its warm-up early: the new
  // wave must still be let go.
  fxPlayed = false;

  // With three plans the number runs 1, 2, 3, 1 and so on. lastWave marks the wrap, because wave 1
  // after wave 3 follows a finished wave while the very first wave 1 does not. A number beyond the
  // list restarts at 1 without that mark.
  const int plans = static_cast<int>(waves.size());
  if (waveNumber == 0) {
    waveNumber = 1;
  } else if (waveNumber < plans) {
    ++waveNumber;
  } else if (waveNumber == plans) {
    waveNumber = 1;
    lastWave = true;
  } else {
    waveNumber = 1;
  }
  for (const Ref<rl::WaveText>& entry : WaveText2) {
    if (rl::WaveText* text = entry.get()) {
      text->waveGui = waveNumber;
    }
  }

  tempColor.a = 1;
  tempColor2.a = 1;
  for (const Ref<rl::WarmupText>& entry : WarmupText2) {
    if (rl::WarmupText* text = entry.get()) {
      text->waveBegins = false;
    }
  }

  if (waveNumber >= 2 || lastWave) {
    // Starts the "WAVE COMPLETE" delay. The first wave skips this, and the default of -512 lets
    // its countdown run at once.
    startTime = now();
    for (const Ref<rl::WarmupText>& entry : WarmupText2) {
      if (rl::WarmupText* text = entry.get()) {
        text->waveComplete = true;
      }
    }
    // fxPlayed2 stays set until the next release, so restarting a warm-up repeats neither the
    // sound nor the bullet time. Both need waveEndFx, but the sound setting silences only the
    // clip.
    if (waveEndFx && !fxPlayed2) {
      playClip(waveEndFx);
      if (FPSPlayer* player = FPSPlayerComponent.get()) {
        player->ActivateBulletTime(kWaveEndBulletTime);
      }
      fxPlayed2 = true;
    }
    lastWave = false;
  }

  // Wave numbers start at 1 and plan indices at 0.
  arm(waves[static_cast<size_t>(waveNumber - 1)]);
  // Shows the new total right away instead of at the next fixed step.
  fixedUpdate();

  while (true) {
    for (const Ref<rl::WarmupText>& entry : WarmupText2) {
      if (rl::WarmupText* text = entry.get()) {
        // Undoes the slide left by the previous fade.
        text->resetPlace();
      }
    }
    if (now() - startTime > kCompleteShowSeconds) {
      for (const Ref<rl::WarmupText>& entry : WarmupText2) {
        if (rl::WarmupText* text = entry.get()) {
          text->waveComplete = false;
        }
      }
      // The countdown goes on below 0 to time the "INCOMING WAVE" text. With a warmupTime of 30, a
      // later wave is released about 33 seconds after its setup, and its text starts fading about
      // 2.75 seconds after that.
      countDown -= engine().time().deltaTime;
      showCountdown();
    }
    applyColours();

    // The wave is let go when the countdown runs out, whether or not a start sound is set.
    if (countDown <= 0 && !fxPlayed) {
      for (const Ref<NPCSpawner>& entry : NpcSpawners) {
        if (NPCSpawner* point = entry.get()) {
          point->pauseSpawning = false;
        }
      }
      for (const Ref<rl::WarmupText>& entry : WarmupText2) {
        if (rl::WarmupText* text = entry.get()) {
          text->waveBegins = true;
        }
      }
      // Keeps the release from repeating in the frames between 0 and the end of the incoming text.
      fxPlayed = true;
      fxPlayed2 = false;
      playClip(waveStartFx);
    }
    if (countDown <= kIncomingUntil) {
      // The fade runs as its own sequence, so this one can end here.
      FadeWarmupText();
      fxPlayed = false;
      co_return;
    }
    co_await nextFrame();
  }
}

Sequence WaveManager::fadeSequence() {
  // Alpha falls by 1 a second, so a fade from full takes about one second and slides the texts by
  // 0.05 of the screen height. Every warm-up text slides, but only the first two take the faded
  // colours.
  while (tempColor.a > 0 || tempColor2.a > 0) {
    const float dt = engine().time().deltaTime;
    tempColor.a -= dt;
    tempColor2.a -= dt;
    for (const Ref<rl::WarmupText>& entry : WarmupText2) {
      if (rl::WarmupText* text = entry.get()) {
        text->verticalOffset -= kFadeSlidePerSecond * dt;
      }
    }
    applyColours();
    co_await nextFrame();
  }
}

}  // namespace rl
