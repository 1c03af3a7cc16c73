#pragma once

#include <cstdint>
#include <vector>

namespace rl {

/// Where a recipe draws its sound: a buffer of the recipe's length with helpers that add
/// shaped noise, tones and rings. In a looping sound whatever runs past the end wraps to
/// the start, so the loop has no seam.
class SynthBuffer {
 public:
  SynthBuffer(int frequency, float length, bool wraps, uint64_t seed);

  int frequency() const { return frequency_; }
  float length() const { return static_cast<float>(samples_.size()) / frequency_; }
  std::vector<float>& samples() { return samples_; }

  /// A random number in -1..1 from the sound's own seeded source.
  float random();
  /// A random number in lo..hi.
  float random(float lo, float hi) { return lo + (hi - lo) * (random() * 0.5f + 0.5f); }

  /// Adds `value` at sample `index` (wrapping or dropped past the end).
  void add(int64_t index, float value);

  /// Noise band-limited between `low` and `high` Hz (each edge may glide to its `To`
  /// value over the hit), shaped by a linear attack and an exponential decay.
  struct Noise {
    float start = 0;
    float attack = 0.001f;
    float decay = 0.05f;
    float low = 20;
    float high = 16000;
    float lowTo = 0;
    float highTo = 0;
    float gain = 1;
    /// Seconds the hit lasts; 0 lets it run until its decay has faded.
    float length = 0;
  };
  void noise(const Noise& n);

  /// A tone gliding from `from` to `to` Hz (time constant `glide`), with `harmonics`
  /// partials falling as 1/k (1 is a sine, more sound like a soft saw).
  struct Tone {
    float start = 0;
    float attack = 0.001f;
    float decay = 0.1f;
    float from = 440;
    float to = 0;
    float glide = 0.05f;
    float gain = 1;
    int harmonics = 1;
    float length = 0;
  };
  void tone(const Tone& t);

  /// A struck resonance: a damped sine at `freq` Hz, as metal, wood and glass ring.
  struct Ring {
    float start = 0;
    float freq = 1000;
    float decay = 0.05f;
    float gain = 1;
  };
  void ring(const Ring& r);

  /// `count` short noise grains scattered over `span` seconds from `start`: gravel,
  /// debris, crackle, splashes.
  struct Grains {
    float start = 0;
    float span = 0.1f;
    int count = 10;
    float decay = 0.004f;
    float low = 200;
    float high = 8000;
    float gain = 1;
  };
  void grains(const Grains& g);

  /// Adds another buffer's samples from `start` seconds on (a part made once and laid in
  /// many times).
  void mix(const SynthBuffer& part, float start, float gain = 1);

  /// Repeats the whole sound `repeats` times, each `delay` seconds later and `feedback`
  /// times quieter and duller: the echo of a long shot or a blast off the hills.
  void echo(float delay, float feedback, int repeats, float dullness);

 private:
  int64_t at(float seconds) const { return static_cast<int64_t>(seconds * frequency_); }
  /// Samples a hit lasts: its length, or until its decay is 60 dB down.
  int64_t span(float attack, float decay, float length) const;

  int frequency_;
  bool wraps_;
  uint64_t state_;
  std::vector<float> samples_;
};

}  // namespace rl
