#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rl {

class Engine;

struct SoundOptions {
  /// The sound device to open by its OpenAL name; empty for the system's default output.
  std::string device;
  /// Where the synthesised sounds are kept; empty for the build tree's sound cache.
  std::filesystem::path cacheFolder;
  /// After the device is lost, it is looked for again this often (seconds of real time,
  /// as the engine counts it); 0 never.
  float reopenSeconds = 5;
};

/// Plays what the engine's audio service describes, through OpenAL Soft.
///
/// The window loop opens it once, calls `update` after every engine frame and closes it
/// on the way out:
///
///     SoundPlayer sound;
///     sound.open(engine.dataRoot());
///     while (running) { engine.frame(dt); sound.update(engine, minimised, muteForFocus); }
///     sound.close();
///
/// Each update mirrors every active `AudioSource` — its own clip and each one-shot — into
/// an OpenAL source with the source's volume (× the one-shot's scale, 0 when muted),
/// pitch (the game sets it to the time scale in bullet time, so sound slows with the
/// world), loop, and spatial blend: 0 is flat, played at the listener; 1 is positional at
/// the source's object, full within `minDistance` and falling off to `maxDistance`
/// (linear to silence, or inverse-clamped for "Logarithmic"); in between the fall-off is
/// scaled by the blend. The listener sits at the active `AudioListener`, or the main
/// camera when the scene has none. Master volume is the listener's gain; the listener's
/// pause holds every sound where it is. OpenAL keeps its own play position and follows
/// the engine's only when the two drift apart (a seek or a restart).
///
/// Without a sound device the player says so in one line and the game runs silent. A
/// device lost while running (OpenAL Soft's `ALC_EXT_disconnect`) is one line too: its
/// sounds are let go, no more calls reach it, and the game goes on silent while the
/// device is looked for again every `reopenSeconds`; once it answers, every sound the
/// engine still plays is heard again from where the engine has it.
class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  /// Opens the sound device, makes the synthesised sounds that the cache lacks and loads
  /// them. `dataRoot` is the game's data folder (its resources/Audio holds the clips).
  /// False, after one log line, when there is no device to play on.
  bool open(const std::filesystem::path& dataRoot, const SoundOptions& options = {});
  /// Brings what is heard up to date with the engine's sources. `paused` holds every
  /// sound (a minimised window); `focusMuted` silences the output while sounds go on (the
  /// window lost focus and the player asked for quiet).
  void update(Engine& engine, bool paused = false, bool focusMuted = false);
  /// Stops every sound and lets the device go (and stops looking for a lost one).
  void close();

  /// True while a device plays.
  bool isOpen() const { return state_ != nullptr; }
  /// Sounds playing or held now (one per source clip or one-shot that has a sound).
  size_t voiceCount() const;

  /// A debug aid: the next update finds the device gone, as when it is unplugged.
  void simulateDeviceLoss();

 private:
  struct State;
  /// Opens the device; `quiet` leaves a missing one unsaid (the lost device looked for).
  bool start(bool quiet);
  /// Lets the sounds, the context and the device go; nothing reaches the device after.
  void release();

  std::unique_ptr<State> state_;
  std::filesystem::path dataRoot_;
  SoundOptions options_;
  /// While a lost device is looked for: real seconds until the next try.
  std::optional<double> reopenIn_;
};

}  // namespace rl
