/*
 * Builds a sound by summing parts into one mono float buffer. noise, tone and ring work out a hit
 * sample by sample and hand each sample to add, which alone decides whether one past the end wraps
 * or is dropped. grains is a loop over noise, and mix lays another buffer in the same way. Random
 * numbers come from one running state, so changing the order or length of random parts changes the
 * noise that follows them. echo repeats what the buffer holds when it is called, so it belongs
 * after the parts it should repeat.
 */
#include "frontend/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rl {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// Smoothing factor of a one-pole low-pass at `cutoff` Hz.
float onePole(float cutoff, int frequency) {
  // Held below half the sample rate, at most 21609 Hz for 44100, so the factor stays between 0 and
  // 1 and the filter stays stable.
  const float f = std::clamp(cutoff, 1.0f, 0.49f * static_cast<float>(frequency));
  return 1.0f - std::exp(-kTwoPi * f / static_cast<float>(frequency));
}

/// Linear attack, exponential decay, and a short fade before a hard end so a cut hit
/// does not click.
float envelope(float t, float attack, float decay, float end) {
  // An attack of 0 goes straight to the decay branch, so it never divides by zero.
  float e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  constexpr float kFade = 0.003f;
  // An end of 0 means no hard cut. With an end of 0.1 s, a time of 0.0985 s is halfway through the
  // fade and halves the level.
  if (end > 0 && t > end - kFade) {
    e *= std::max(0.0f, (end - t) / kFade);
  }
  return e;
}

}  // namespace

// A xorshift state of zero would stay zero for good, so a zero seed is replaced by a fixed
// constant.
SynthBuffer::SynthBuffer(int frequency, float length, bool wraps, uint64_t seed)
    : frequency_(frequency),
      wraps_(wraps),
      state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull),
      samples_(static_cast<size_t>(std::lround(length * static_cast<float>(frequency))), 0.0f) {}

float SynthBuffer::random() {
  // xorshift64*: small, fast and the same on every platform.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits fit a float exactly. Divided by 2^23 they give 0 to just under 2, so the
  // result can be -1 but never quite 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

void SynthBuffer::add(int64_t index, float value) {
  const auto n = static_cast<int64_t>(samples_.size());
  // The empty check also keeps the modulo below from dividing by zero. An index before the start
  // is dropped even in a looping sound.
  if (n == 0 || index < 0) {
    return;
  }
  if (index >= n) {
    if (!wraps_) {
      return;
    }
    // Modulo rather than one subtraction, as a long tail may go round more than once: 250 in a
    // buffer of 100 lands on 50.
    index %= n;
  }
  samples_[static_cast<size_t>(index)] += value;
}

int64_t SynthBuffer::span(float attack, float decay, float length) const {
  // Past 6.9 time constants a decay is 60 dB down: nothing left to hear.
  return at(length > 0 ? length : attack + 6.9f * decay);
}

void SynthBuffer::noise(const Noise& n) {
  const int64_t first = at(n.start);
  const int64_t count = span(n.attack, n.decay, n.length);
  const float end = n.length > 0 ? n.length : 0.0f;
  const bool glides = n.lowTo > 0 || n.highTo > 0;
  float aLow = onePole(n.high, frequency_);
  float aHigh = onePole(n.low, frequency_);
  // Two poles each way: a low-pass at the upper edge, then the low-passed part below the
  // lower edge taken away.
  float lp1 = 0, lp2 = 0, hp1 = 0, hp2 = 0;
  for (int64_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frequency_);
    // Coefficients are worked out per sample only for a gliding hit, as each costs an exponential.
    // An edge whose target is 0 stays where it is.
    if (glides) {
      const float frac = static_cast<float>(i) / static_cast<float>(std::max<int64_t>(1, count));
      aLow = onePole(n.highTo > 0 ? n.high + (n.highTo - n.high) * frac : n.high, frequency_);
      aHigh = onePole(n.lowTo > 0 ? n.low + (n.lowTo - n.low) * frac : n.low, frequency_);
    }
    const float x = random();
    lp1 += aLow * (x - lp1);
    lp2 += aLow * (lp1 - lp2);
    hp1 += aHigh * (lp2 - hp1);
    hp2 += aHigh * (hp1 - hp2);
    add(first + i, (lp2 - hp2) * n.gain * envelope(t, n.attack, n.decay, end));
  }
}

void SynthBuffer::tone(const Tone& t) {
  const int64_t first = at(t.start);
  const int64_t count = span(t.attack, t.decay, t.length);
  const float end = t.length > 0 ? t.length : 0.0f;
  const float nyquist = 0.5f * static_cast<float>(frequency_);
  // Counted in cycles and kept within 0..1. Adding up the frequency step by step keeps the wave
  // continuous while the pitch glides.
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    const float time = static_cast<float>(i) / static_cast<float>(frequency_);
    // Gliding from 400 to 100 Hz, the pitch is about 210 Hz after one time constant.
    const float f = t.to > 0 ? t.to + (t.from - t.to) * std::exp(-time / t.glide) : t.from;
    phase += static_cast<double>(f) / frequency_;
    phase -= std::floor(phase);
    float y = 0;
    // Partials at or above half the sample rate would fold back as false tones. The test runs per
    // sample because a glide moves them across the limit.
    for (int k = 1; k <= t.harmonics && f * static_cast<float>(k) < nyquist; ++k) {
      y += std::sin(kTwoPi * static_cast<float>(phase * k - std::floor(phase * k))) /
           static_cast<float>(k);
    }
    add(first + i, y * t.gain * envelope(time, t.attack, t.decay, end));
  }
}

void SynthBuffer::ring(const Ring& r) {
  const int64_t first = at(r.start);
  // No attack is needed, since the sine starts at zero.
  const int64_t count = span(0, r.decay, 0);
  const float w = kTwoPi * r.freq / static_cast<float>(frequency_);
  for (int64_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frequency_);
    add(first + i, std::sin(w * static_cast<float>(i)) * r.gain * std::exp(-t / r.decay));
  }
}

void SynthBuffer::grains(const Grains& g) {
  for (int i = 0; i < g.count; ++i) {
    Noise n;
    n.start = g.start + random(0, g.span);
    n.attack = 0.0005f;
    n.decay = g.decay * random(0.6f, 1.4f);
    n.low = g.low;
    n.high = g.high;
    n.gain = g.gain * random(0.3f, 1.0f);
    noise(n);
  }
}

void SynthBuffer::mix(const SynthBuffer& part, float start, float gain) {
  const int64_t offset = at(start);
  for (size_t i = 0; i < part.samples_.size(); ++i) {
    add(offset + static_cast<int64_t>(i), part.samples_[i] * gain);
  }
}

// The buffer does not grow, so it must already be long enough for the repeats unless it wraps. The
// copy is taken first because add changes the samples being repeated.
void SynthBuffer::echo(float delay, float feedback, int repeats, float dullness) {
  const std::vector<float> dry = samples_;
  std::vector<float> wet = dry;
  float gain = 1;
  float cutoff = 9000;
  for (int r = 1; r <= repeats; ++r) {
    // With a feedback of 0.5 and a dullness of 0.3 the repeats have gains 0.5 and 0.25 and cutoffs
    // 6300 and 4410 Hz. The copy is filtered in place, so each repeat also carries the dulling of
    // those before it.
    gain *= feedback;
    cutoff *= 1.0f - dullness;
    const float a = onePole(cutoff, frequency_);
    float lp = 0;
    for (float& s : wet) {
      lp += a * (s - lp);
      s = lp;
    }
    const int64_t offset = at(delay * static_cast<float>(r));
    for (size_t i = 0; i < wet.size(); ++i) {
      add(offset + static_cast<int64_t>(i), wet[i] * gain);
    }
  }
}

}  // namespace rl
