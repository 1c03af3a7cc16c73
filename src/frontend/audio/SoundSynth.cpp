#include "frontend/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rl {

namespace {

using Noise = SynthBuffer::Noise;
using Tone = SynthBuffer::Tone;
using Ring = SynthBuffer::Ring;
using Grains = SynthBuffer::Grains;

// ---- guns ----------------------------------------------------------------------------
// A shot is a crack (bright noise), a thump (a falling low tone) and a tail of duller
// noise; the kinds differ in weight, brightness and how long the tail carries.

struct ShotShape {
  float crack;      // gain of the bright first burst
  float crackTop;   // its upper edge, Hz
  float thumpFrom;  // the low tone's start, Hz
  float thumpGain;
  float tailDecay;  // seconds, time constant of the tail
  float tailTop;
};

void shot(SynthBuffer& s, const ShotShape& k) {
  s.noise(Noise{.decay = 0.012f, .low = 900, .high = k.crackTop, .gain = k.crack});
  s.noise(Noise{.attack = 0.002f, .decay = 0.05f, .low = 150, .high = 4000, .gain = 0.8f});
  s.tone(Tone{.decay = 0.06f, .from = k.thumpFrom, .to = 45, .glide = 0.03f, .gain = k.thumpGain});
  s.noise(Noise{.start = 0.01f,
                .attack = 0.01f,
                .decay = k.tailDecay,
                .low = 80,
                .high = k.tailTop,
                .gain = 0.35f});
}

void shotPistol(SynthBuffer& s) {
  shot(s, {.crack = 0.9f,
           .crackTop = 9000,
           .thumpFrom = 190,
           .thumpGain = 0.7f,
           .tailDecay = 0.07f,
           .tailTop = 2500});
}

void shotSmg(SynthBuffer& s) {
  shot(s, {.crack = 0.8f,
           .crackTop = 10000,
           .thumpFrom = 220,
           .thumpGain = 0.5f,
           .tailDecay = 0.05f,
           .tailTop = 3000});
}

void shotRifle(SynthBuffer& s) {
  shot(s, {.crack = 1.1f,
           .crackTop = 12000,
           .thumpFrom = 160,
           .thumpGain = 0.8f,
           .tailDecay = 0.11f,
           .tailTop = 2200});
}

void shotShotgun(SynthBuffer& s) {
  shot(s, {.crack = 0.8f,
           .crackTop = 6000,
           .thumpFrom = 120,
           .thumpGain = 1.2f,
           .tailDecay = 0.18f,
           .tailTop = 1500});
  s.grains(Grains{.start = 0.005f, .span = 0.03f, .count = 8, .decay = 0.006f, .low = 500});
}

void shotSniper(SynthBuffer& s) {
  shot(s, {.crack = 1.3f,
           .crackTop = 14000,
           .thumpFrom = 140,
           .thumpGain = 1.0f,
           .tailDecay = 0.15f,
           .tailTop = 1800});
  // The report comes back off the hills.
  s.echo(0.32f, 0.35f, 3, 0.45f);
}

void shotAk47(SynthBuffer& s) {
  // Heavier and lower than the rifle: a darker crack, a deeper thump and more body in the
  // tail.
  shot(s, {.crack = 1.0f,
           .crackTop = 9000,
           .thumpFrom = 120,
           .thumpGain = 1.05f,
           .tailDecay = 0.13f,
           .tailTop = 1700});
  s.noise(Noise{.attack = 0.003f, .decay = 0.07f, .low = 60, .high = 700, .gain = 0.6f});
}

void shotPistolLight(SynthBuffer& s) {
  // A sharper, lighter pop than the service pistol: bright, little thump, a short tail.
  shot(s, {.crack = 1.0f,
           .crackTop = 12500,
           .thumpFrom = 250,
           .thumpGain = 0.4f,
           .tailDecay = 0.045f,
           .tailTop = 3400});
  s.noise(Noise{.decay = 0.004f, .low = 3000, .high = 14000, .gain = 0.5f});
}

// ---- weapon handling -----------------------------------------------------------------

/// A small metal part snapping home: a click and two short rings.
void click(SynthBuffer& s, float start, float pitch, float gain) {
  s.noise(Noise{.start = start, .decay = 0.003f, .low = 1500, .high = 12000, .gain = gain});
  s.ring(Ring{.start = start, .freq = 2300 * pitch, .decay = 0.012f, .gain = 0.5f * gain});
  s.ring(Ring{.start = start, .freq = 3700 * pitch, .decay = 0.008f, .gain = 0.35f * gain});
}

/// Metal sliding on metal.
void slide(SynthBuffer& s, float start, float length, float gain) {
  s.noise(Noise{.start = start,
                .attack = length * 0.4f,
                .decay = length * 0.3f,
                .low = 1200,
                .high = 6000,
                .lowTo = 2000,
                .highTo = 9000,
                .gain = gain,
                .length = length});
}

void dryFire(SynthBuffer& s) {
  click(s, 0.0f, 1.3f, 0.9f);
  click(s, 0.035f, 1.1f, 0.4f);
}

void reloadMagOut(SynthBuffer& s) {
  click(s, 0.0f, 0.9f, 0.7f);
  slide(s, 0.03f, 0.16f, 0.45f);
}

void reloadMagIn(SynthBuffer& s) {
  slide(s, 0.0f, 0.08f, 0.35f);
  click(s, 0.09f, 0.8f, 1.0f);
  s.tone(Tone{.start = 0.09f, .decay = 0.03f, .from = 260, .to = 180, .gain = 0.4f});
}

void reloadBolt(SynthBuffer& s) {
  click(s, 0.0f, 1.0f, 0.8f);
  slide(s, 0.02f, 0.14f, 0.4f);
  click(s, 0.18f, 0.85f, 1.0f);
  slide(s, 0.2f, 0.1f, 0.3f);
  click(s, 0.31f, 0.95f, 0.6f);
}

void reloadPump(SynthBuffer& s) {
  s.noise(Noise{.attack = 0.03f, .decay = 0.04f, .low = 400, .high = 3000, .gain = 0.5f});
  click(s, 0.08f, 0.55f, 1.0f);
  s.noise(Noise{.start = 0.16f, .attack = 0.03f, .decay = 0.04f, .low = 400, .high = 3000});
  click(s, 0.24f, 0.6f, 1.0f);
  s.tone(Tone{.start = 0.24f, .decay = 0.04f, .from = 200, .to = 140, .gain = 0.5f});
}

void reloadShell(SynthBuffer& s) {
  slide(s, 0.0f, 0.06f, 0.3f);
  click(s, 0.06f, 0.7f, 0.8f);
  s.ring(Ring{.start = 0.06f, .freq = 1250, .decay = 0.03f, .gain = 0.3f});
}

/// Cloth and webbing rubbing: a soft band of noise that swells and fades.
void cloth(SynthBuffer& s, float start, float length, float low, float high, float gain) {
  s.noise(Noise{.start = start,
                .attack = length * 0.45f,
                .decay = length * 0.3f,
                .low = low,
                .high = high,
                .gain = gain,
                .length = length});
}

void weaponReady(SynthBuffer& s) {
  // A short rack: the action drawn back against its spring and let fly home.
  click(s, 0.0f, 1.05f, 0.6f);
  slide(s, 0.01f, 0.09f, 0.45f);
  click(s, 0.11f, 0.9f, 0.7f);
  slide(s, 0.15f, 0.05f, 0.35f);
  click(s, 0.2f, 0.75f, 1.0f);
  s.tone(Tone{.start = 0.2f, .decay = 0.03f, .from = 230, .to = 160, .gain = 0.45f});
}

void weaponSwitch(SynthBuffer& s) {
  // The sling and sleeve brushing as one weapon goes away and the other comes up, and the
  // click of it settling in the hands.
  cloth(s, 0.0f, 0.22f, 300, 2400, 0.6f);
  cloth(s, 0.16f, 0.2f, 500, 3200, 0.45f);
  click(s, 0.34f, 0.85f, 0.7f);
}

void sightsUp(SynthBuffer& s) {
  // The stock coming up to the cheek: a rising shuffle and a faint tick of metal.
  s.noise(Noise{.attack = 0.07f,
                .decay = 0.06f,
                .low = 400,
                .high = 2000,
                .lowTo = 700,
                .highTo = 3600,
                .gain = 0.6f,
                .length = 0.14f});
  click(s, 0.12f, 1.2f, 0.25f);
}

void sightsDown(SynthBuffer& s) {
  // The gun lowered again: a falling shuffle, duller and a touch longer.
  s.noise(Noise{.attack = 0.05f,
                .decay = 0.08f,
                .low = 700,
                .high = 3200,
                .lowTo = 350,
                .highTo = 1700,
                .gain = 0.6f,
                .length = 0.16f});
  click(s, 0.02f, 0.8f, 0.15f);
}

void meleeSwing(SynthBuffer& s) {
  // A whoosh: air rising in pitch as the arm speeds up and falling as it passes.
  s.noise(Noise{.attack = 0.1f,
                .decay = 0.07f,
                .low = 250,
                .high = 1200,
                .lowTo = 900,
                .highTo = 4200,
                .gain = 0.8f,
                .length = 0.16f});
  s.noise(Noise{.start = 0.12f,
                .attack = 0.01f,
                .decay = 0.06f,
                .low = 900,
                .high = 4200,
                .lowTo = 300,
                .highTo = 1500,
                .gain = 0.5f});
}

void grenadePin(SynthBuffer& s) {
  // The pin scraping out of the fuze with a tick of its ring, then the spoon springing
  // off with a high ping.
  slide(s, 0.0f, 0.12f, 0.35f);
  click(s, 0.12f, 1.4f, 0.6f);
  s.ring(Ring{.start = 0.13f, .freq = 2900, .decay = 0.05f, .gain = 0.3f});
  s.noise(Noise{.start = 0.3f, .decay = 0.003f, .low = 2000, .high = 12000, .gain = 0.5f});
  s.ring(Ring{.start = 0.3f, .freq = 3350, .decay = 0.1f, .gain = 0.55f});
  s.ring(Ring{.start = 0.3f, .freq = 5480, .decay = 0.06f, .gain = 0.3f});
  s.ring(Ring{.start = 0.3f, .freq = 8120, .decay = 0.04f, .gain = 0.15f});
}

void shellDrop(SynthBuffer& s) {
  // A brass case bouncing, each bounce lower and closer to the last.
  const std::array<float, 5> times = {0.0f, 0.13f, 0.22f, 0.28f, 0.315f};
  float gain = 1;
  for (float t : times) {
    const float detune = s.random(0.97f, 1.03f);
    s.ring(Ring{.start = t, .freq = 4200 * detune, .decay = 0.05f, .gain = 0.6f * gain});
    s.ring(Ring{.start = t, .freq = 6350 * detune, .decay = 0.035f, .gain = 0.4f * gain});
    s.ring(Ring{.start = t, .freq = 8900 * detune, .decay = 0.02f, .gain = 0.25f * gain});
    s.noise(Noise{.start = t, .decay = 0.002f, .low = 3000, .gain = 0.4f * gain});
    gain *= 0.6f;
  }
}

void shellDropShotgun(SynthBuffer& s) {
  // A plastic hull: a dull knock of the brass base and the tube, fewer and shorter
  // bounces than a rifle case.
  const std::array<float, 3> times = {0.0f, 0.11f, 0.18f};
  float gain = 1;
  for (float t : times) {
    const float detune = s.random(0.95f, 1.05f);
    s.noise(Noise{.start = t, .decay = 0.006f, .low = 400, .high = 3500, .gain = 0.7f * gain});
    s.ring(Ring{.start = t, .freq = 820 * detune, .decay = 0.018f, .gain = 0.5f * gain});
    s.ring(Ring{.start = t, .freq = 2300 * detune, .decay = 0.01f, .gain = 0.25f * gain});
    gain *= 0.5f;
  }
}

// ---- brushing past things ------------------------------------------------------------

void foliageRustle(SynthBuffer& s) {
  // Leaves swept aside: swells of bright hiss with the snaps of small twigs in them.
  const std::array<float, 3> swells = {0.0f, 0.18f, 0.36f};
  float gain = 1;
  for (float t : swells) {
    s.noise(Noise{.start = t + s.random(0, 0.03f),
                  .attack = 0.07f,
                  .decay = 0.12f,
                  .low = 1800,
                  .high = 9000,
                  .highTo = 6000,
                  .gain = 0.6f * gain});
    s.grains(Grains{.start = t,
                    .span = 0.2f,
                    .count = 14,
                    .decay = 0.002f,
                    .low = 2000,
                    .high = 11000,
                    .gain = 0.35f * gain});
    gain *= 0.75f;
  }
  s.grains(
      Grains{.start = 0.05f, .span = 0.4f, .count = 4, .decay = 0.004f, .low = 600, .high = 4000});
}

void fenceRustle(SynthBuffer& s) {
  // A wire fence shaken: many small clinks of wire on wire and posts, dying away, over
  // the dull shake of the mesh.
  s.noise(Noise{.attack = 0.02f, .decay = 0.2f, .low = 150, .high = 1200, .gain = 0.4f});
  for (int i = 0; i < 26; ++i) {
    const float t = 0.6f * static_cast<float>(i) / 26 + s.random(0, 0.02f);
    const float fade = 1 - static_cast<float>(i) / 30;
    s.ring(Ring{.start = t, .freq = s.random(1900, 4200), .decay = 0.03f, .gain = 0.3f * fade});
    s.ring(Ring{.start = t, .freq = s.random(5200, 7800), .decay = 0.015f, .gain = 0.15f * fade});
    s.noise(Noise{.start = t, .decay = 0.002f, .low = 2500, .gain = 0.2f * fade});
  }
}

// ---- footsteps -----------------------------------------------------------------------
// A step is the heel and then the rest of the foot; the surface gives its colour.

void footstepConcrete(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.012f, .low = 600, .high = 5000});
  s.noise(Noise{.start = 0.05f, .decay = 0.02f, .low = 300, .high = 3500, .gain = 0.6f});
  s.tone(Tone{.decay = 0.02f, .from = 110, .to = 70, .gain = 0.5f});
}

void footstepDirt(SynthBuffer& s) {
  s.tone(Tone{.decay = 0.03f, .from = 90, .to = 60, .gain = 0.6f});
  s.grains(Grains{.span = 0.12f, .count = 30, .decay = 0.003f, .low = 800, .high = 6000});
}

void footstepGrass(SynthBuffer& s) {
  s.noise(Noise{.attack = 0.02f, .decay = 0.05f, .low = 1500, .high = 9000, .gain = 0.7f});
  s.grains(Grains{.start = 0.01f,
                  .span = 0.1f,
                  .count = 20,
                  .decay = 0.002f,
                  .low = 2500,
                  .high = 10000,
                  .gain = 0.5f});
}

void footstepMetal(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.006f, .low = 500, .high = 6000});
  for (float f : {520.0f, 1130.0f, 1870.0f, 2710.0f}) {
    s.ring(Ring{.freq = f * s.random(0.98f, 1.02f), .decay = 0.09f, .gain = 0.3f});
  }
  s.ring(Ring{.start = 0.05f, .freq = 760, .decay = 0.06f, .gain = 0.25f});
}

void footstepWood(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.008f, .low = 300, .high = 4000, .gain = 0.8f});
  s.ring(Ring{.freq = 190, .decay = 0.05f, .gain = 0.8f});
  s.ring(Ring{.freq = 430, .decay = 0.035f, .gain = 0.4f});
  s.ring(Ring{.start = 0.05f, .freq = 240, .decay = 0.04f, .gain = 0.4f});
  // A floorboard's creak.
  s.tone(Tone{.start = 0.08f,
              .attack = 0.03f,
              .decay = 0.04f,
              .from = 620,
              .to = 540,
              .gain = 0.08f,
              .harmonics = 5});
}

void footstepWater(SynthBuffer& s) {
  s.tone(
      Tone{.attack = 0.005f, .decay = 0.04f, .from = 320, .to = 160, .glide = 0.04f, .gain = 0.5f});
  s.noise(Noise{.attack = 0.01f, .decay = 0.06f, .low = 700, .high = 5000, .gain = 0.6f});
  s.grains(Grains{.start = 0.02f, .span = 0.18f, .count = 25, .decay = 0.004f, .low = 1200});
}

// ---- the player's body ---------------------------------------------------------------
// A voice is a buzzing low tone (many harmonics) under breathy noise; pain is short and
// pushed, death long and falling. Landings are a thump with the surface's colour.

/// A voiced grunt: `pitch` Hz falling by `fall`, `length` seconds, breath over it.
void grunt(SynthBuffer& s, float start, float pitch, float fall, float length, float gain) {
  s.tone(Tone{.start = start,
              .attack = 0.015f,
              .decay = length * 0.5f,
              .from = pitch,
              .to = pitch * fall,
              .glide = length * 0.6f,
              .gain = gain,
              .harmonics = 9,
              .length = length});
  s.noise(Noise{.start = start,
                .attack = 0.01f,
                .decay = length * 0.4f,
                .low = 500,
                .high = 3200,
                .gain = 0.35f * gain,
                .length = length});
}

void painLittle(SynthBuffer& s) {
  grunt(s, 0.0f, 150, 0.8f, 0.18f, 0.8f);
}

void painBig(SynthBuffer& s) {
  grunt(s, 0.0f, 175, 0.7f, 0.3f, 1.0f);
  s.noise(Noise{
      .start = 0.28f, .attack = 0.03f, .decay = 0.12f, .low = 400, .high = 2500, .gain = 0.3f});
}

/// A cry through water: the grunt, muffled, with bubbles.
void painDrown(SynthBuffer& s) {
  grunt(s, 0.0f, 140, 0.75f, 0.25f, 0.6f);
  s.grains(Grains{.start = 0.02f,
                  .span = 0.35f,
                  .count = 30,
                  .decay = 0.006f,
                  .low = 250,
                  .high = 1500,
                  .gain = 0.6f});
}

void die(SynthBuffer& s) {
  grunt(s, 0.0f, 165, 0.5f, 0.9f, 1.0f);
  s.noise(Noise{
      .start = 0.8f, .attack = 0.1f, .decay = 0.25f, .low = 300, .high = 1800, .gain = 0.25f});
}

void dieDrown(SynthBuffer& s) {
  grunt(s, 0.0f, 130, 0.55f, 0.6f, 0.55f);
  s.grains(Grains{.start = 0.1f,
                  .span = 0.9f,
                  .count = 60,
                  .decay = 0.008f,
                  .low = 200,
                  .high = 1200,
                  .gain = 0.7f});
}

// ---- the enemy soldiers' voices -------------------------------------------------------
// Rougher and lower than the player's: a shout is pushed syllables with a hard edge of
// noise, a taunt a short mocking laugh, the death cry a high shout that breaks and falls.

/// One shouted syllable: a voiced tone rising into its vowel and falling off, with a
/// burst of breath at its start.
void syllable(SynthBuffer& s, float start, float pitch, float rise, float length, float gain) {
  s.tone(Tone{.start = start,
              .attack = 0.02f,
              .decay = length * 0.55f,
              .from = pitch,
              .to = pitch * rise,
              .glide = length * 0.5f,
              .gain = gain,
              .harmonics = 11,
              .length = length});
  s.noise(Noise{.start = start,
                .attack = 0.005f,
                .decay = 0.05f,
                .low = 1200,
                .high = 4200,
                .gain = 0.4f * gain,
                .length = 0.08f});
  s.noise(Noise{.start = start,
                .attack = 0.02f,
                .decay = length * 0.5f,
                .low = 600,
                .high = 2600,
                .gain = 0.25f * gain,
                .length = length});
}

/// "Hey, there!": two syllables, the second higher and held.
void enemyAlert(SynthBuffer& s) {
  syllable(s, 0.0f, 190, 1.15f, 0.22f, 1.0f);
  syllable(s, 0.3f, 215, 0.85f, 0.42f, 1.0f);
  s.echo(0.11f, 0.25f, 2, 0.5f);
}

/// A mocking laugh: four short syllables stepping down, then a grunt.
void enemyTaunt(SynthBuffer& s) {
  for (int i = 0; i < 4; ++i) {
    const float t = static_cast<float>(i) * 0.17f;
    syllable(s, t, 170 - static_cast<float>(i) * 9, 0.9f, 0.12f,
             0.85f - static_cast<float>(i) * 0.1f);
  }
  grunt(s, 0.75f, 120, 0.8f, 0.25f, 0.7f);
}

/// A cry that breaks upward and falls away as the breath goes.
void enemyDeath(SynthBuffer& s) {
  syllable(s, 0.0f, 230, 1.2f, 0.18f, 1.0f);
  grunt(s, 0.15f, 260, 0.42f, 0.85f, 0.9f);
  s.noise(
      Noise{.start = 0.9f, .attack = 0.08f, .decay = 0.2f, .low = 300, .high = 1500, .gain = 0.2f});
}

/// Time slowing down: a wide whoosh that falls; speeding up: one that rises.
void bulletTimeIn(SynthBuffer& s) {
  s.noise(Noise{.attack = 0.15f,
                .decay = 0.35f,
                .low = 3000,
                .high = 9000,
                .lowTo = 150,
                .highTo = 900,
                .gain = 0.8f,
                .length = 0.9f});
  s.tone(Tone{.attack = 0.05f,
              .decay = 0.4f,
              .from = 220,
              .to = 55,
              .glide = 0.3f,
              .gain = 0.6f,
              .harmonics = 3});
}

void bulletTimeOut(SynthBuffer& s) {
  s.noise(Noise{.attack = 0.3f,
                .decay = 0.15f,
                .low = 150,
                .high = 900,
                .lowTo = 3000,
                .highTo = 9000,
                .gain = 0.7f,
                .length = 0.6f});
  s.tone(Tone{.attack = 0.1f,
              .decay = 0.25f,
              .from = 60,
              .to = 240,
              .glide = 0.2f,
              .gain = 0.5f,
              .harmonics = 3});
}

/// The hit marker's tick: a dry, bright click.
void hitMarker(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.004f, .low = 2500, .high = 12000, .gain = 0.9f});
  s.ring(Ring{.freq = 3100, .decay = 0.015f, .gain = 0.5f});
}

/// Kit rattling and a short push of breath.
void jump(SynthBuffer& s) {
  s.grains(
      Grains{.span = 0.12f, .count = 12, .decay = 0.004f, .low = 1500, .high = 7000, .gain = 0.4f});
  s.noise(Noise{.attack = 0.02f, .decay = 0.06f, .low = 400, .high = 2500, .gain = 0.5f});
}

/// A landing: the body's thump and the kit, then the surface's own sound.
void land(SynthBuffer& s) {
  s.tone(Tone{.decay = 0.06f, .from = 95, .to = 45, .gain = 1.0f});
  s.grains(Grains{.start = 0.01f,
                  .span = 0.1f,
                  .count = 10,
                  .decay = 0.004f,
                  .low = 1500,
                  .high = 7000,
                  .gain = 0.35f});
}

void landDirt(SynthBuffer& s) {
  land(s);
  footstepDirt(s);
}

void landStone(SynthBuffer& s) {
  land(s);
  footstepConcrete(s);
}

void landWood(SynthBuffer& s) {
  land(s);
  footstepWood(s);
}

void landMetal(SynthBuffer& s) {
  land(s);
  footstepMetal(s);
}

void landWater(SynthBuffer& s) {
  s.tone(
      Tone{.attack = 0.005f, .decay = 0.08f, .from = 260, .to = 90, .glide = 0.06f, .gain = 0.7f});
  s.noise(Noise{.attack = 0.01f, .decay = 0.15f, .low = 500, .high = 6000, .gain = 0.8f});
  s.grains(Grains{
      .start = 0.03f, .span = 0.4f, .count = 50, .decay = 0.005f, .low = 1000, .gain = 0.6f});
}

/// Out of breath after a sprint: four ragged breaths.
void catchBreath(SynthBuffer& s) {
  for (int i = 0; i < 4; ++i) {
    const float t = 0.45f * static_cast<float>(i);
    s.noise(Noise{.start = t,
                  .attack = 0.08f,
                  .decay = 0.1f,
                  .low = 500,
                  .high = 3500,
                  .gain = 0.5f,
                  .length = 0.2f});
    s.noise(Noise{.start = t + 0.22f,
                  .attack = 0.05f,
                  .decay = 0.1f,
                  .low = 300,
                  .high = 2200,
                  .gain = 0.35f,
                  .length = 0.15f});
  }
}

/// Air again after being under water: one sharp, rising inhale.
void gasp(SynthBuffer& s) {
  s.noise(Noise{.attack = 0.12f,
                .decay = 0.1f,
                .low = 700,
                .high = 3000,
                .lowTo = 1200,
                .highTo = 5000,
                .gain = 0.8f,
                .length = 0.35f});
  s.tone(Tone{.start = 0.05f,
              .attack = 0.05f,
              .decay = 0.12f,
              .from = 190,
              .to = 260,
              .glide = 0.2f,
              .gain = 0.2f,
              .harmonics = 6,
              .length = 0.3f});
}

// ---- bullet impacts by surface tag ---------------------------------------------------

void impactConcrete(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.01f, .low = 1000, .high = 12000});
  s.tone(Tone{.decay = 0.02f, .from = 260, .to = 120, .gain = 0.5f});
  s.grains(Grains{
      .start = 0.02f, .span = 0.25f, .count = 18, .decay = 0.004f, .low = 1500, .gain = 0.45f});
}

void impactDirt(SynthBuffer& s) {
  s.tone(Tone{.decay = 0.05f, .from = 150, .to = 55, .gain = 0.9f});
  s.noise(Noise{.attack = 0.002f, .decay = 0.05f, .low = 100, .high = 1800, .gain = 0.8f});
  s.grains(Grains{.start = 0.03f,
                  .span = 0.2f,
                  .count = 15,
                  .decay = 0.003f,
                  .low = 600,
                  .high = 5000,
                  .gain = 0.3f});
}

void impactFlesh(SynthBuffer& s) {
  s.tone(Tone{.decay = 0.04f, .from = 120, .to = 60, .gain = 1.0f});
  s.noise(Noise{.attack = 0.003f, .decay = 0.035f, .low = 200, .high = 1500, .gain = 0.7f});
}

void impactGlass(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.006f, .low = 3000, .high = 15000});
  for (float f : {3150.0f, 4700.0f, 6230.0f, 8100.0f}) {
    s.ring(Ring{.freq = f * s.random(0.97f, 1.03f), .decay = 0.12f, .gain = 0.25f});
  }
  s.grains(Grains{.start = 0.02f,
                  .span = 0.35f,
                  .count = 40,
                  .decay = 0.003f,
                  .low = 4000,
                  .high = 14000,
                  .gain = 0.35f});
}

void impactMetal(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.004f, .low = 2000, .high = 14000});
  for (float f : {1830.0f, 3120.0f, 4480.0f, 5950.0f}) {
    s.ring(Ring{.freq = f * s.random(0.98f, 1.02f), .decay = 0.16f, .gain = 0.3f});
  }
  // The ricochet's whine.
  s.tone(Tone{.start = 0.01f,
              .attack = 0.01f,
              .decay = 0.12f,
              .from = 3400,
              .to = 1900,
              .glide = 0.2f,
              .gain = 0.12f});
}

void impactWater(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.02f, .low = 500, .high = 8000, .gain = 0.7f});
  s.tone(
      Tone{.start = 0.01f, .decay = 0.05f, .from = 500, .to = 220, .glide = 0.03f, .gain = 0.5f});
  s.grains(Grains{.start = 0.02f,
                  .span = 0.3f,
                  .count = 45,
                  .decay = 0.005f,
                  .low = 900,
                  .high = 7000,
                  .gain = 0.5f});
}

void impactWood(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.008f, .low = 500, .high = 7000});
  s.ring(Ring{.freq = 310, .decay = 0.06f, .gain = 0.8f});
  s.ring(Ring{.freq = 720, .decay = 0.04f, .gain = 0.45f});
  s.ring(Ring{.freq = 1340, .decay = 0.02f, .gain = 0.25f});
  s.grains(Grains{
      .start = 0.01f, .span = 0.1f, .count = 10, .decay = 0.003f, .low = 2000, .gain = 0.3f});
}

// ---- explosives and alarms -----------------------------------------------------------

void explosion(SynthBuffer& s) {
  s.noise(Noise{.decay = 0.03f, .low = 200, .high = 9000});
  s.tone(Tone{.attack = 0.005f, .decay = 0.35f, .from = 75, .to = 28, .glide = 0.3f, .gain = 1.4f});
  s.noise(Noise{.attack = 0.01f, .decay = 0.45f, .low = 25, .high = 500, .gain = 1.6f});
  s.noise(Noise{.attack = 0.05f, .decay = 0.25f, .low = 300, .high = 2500, .gain = 0.4f});
  s.grains(Grains{.start = 0.05f,
                  .span = 1.0f,
                  .count = 60,
                  .decay = 0.006f,
                  .low = 600,
                  .high = 6000,
                  .gain = 0.25f});
  s.echo(0.45f, 0.3f, 2, 0.5f);
}

void grenadeBounce(SynthBuffer& s) {
  // A heavy iron body landing: a dull knock with short, low rings, and a smaller second
  // bounce.
  for (const auto [t, gain] :
       {std::array<float, 2>{0.0f, 1.0f}, std::array<float, 2>{0.16f, 0.4f}}) {
    s.tone(Tone{.start = t, .decay = 0.025f, .from = 170, .to = 90, .gain = 0.9f * gain});
    s.noise(Noise{.start = t, .decay = 0.008f, .low = 300, .high = 3000, .gain = 0.7f * gain});
    s.ring(Ring{
        .start = t, .freq = 610 * s.random(0.97f, 1.03f), .decay = 0.03f, .gain = 0.4f * gain});
    s.ring(Ring{
        .start = t, .freq = 1480 * s.random(0.97f, 1.03f), .decay = 0.018f, .gain = 0.25f * gain});
  }
}

void crateBreak(SynthBuffer& s) {
  // Boards cracking apart: a sharp split, the knock of planks, splinters raining down and
  // a last creak.
  s.noise(Noise{.decay = 0.012f, .low = 400, .high = 9000});
  s.tone(Tone{.decay = 0.05f, .from = 140, .to = 70, .gain = 0.8f});
  for (int i = 0; i < 7; ++i) {
    const float t = 0.02f + 0.09f * static_cast<float>(i) + s.random(0, 0.03f);
    const float fade = 1 - static_cast<float>(i) / 9;
    s.noise(Noise{.start = t, .decay = 0.006f, .low = 600, .high = 7000, .gain = 0.6f * fade});
    s.ring(Ring{.start = t, .freq = s.random(220, 420), .decay = 0.05f, .gain = 0.6f * fade});
    s.ring(Ring{.start = t, .freq = s.random(700, 1200), .decay = 0.03f, .gain = 0.3f * fade});
  }
  s.grains(Grains{.start = 0.03f,
                  .span = 0.6f,
                  .count = 45,
                  .decay = 0.003f,
                  .low = 1500,
                  .high = 9000,
                  .gain = 0.35f});
  s.tone(Tone{.start = 0.55f,
              .attack = 0.04f,
              .decay = 0.07f,
              .from = 480,
              .to = 390,
              .glide = 0.1f,
              .gain = 0.1f,
              .harmonics = 6});
}

void plateRing(SynthBuffer& s) {
  // A steel plate struck by a bullet: a hard clank and a long ring of the plate's own
  // inharmonic partials, the high ones dying first.
  s.noise(Noise{.decay = 0.004f, .low = 1500, .high = 14000});
  s.tone(Tone{.decay = 0.02f, .from = 300, .to = 150, .gain = 0.5f});
  const std::array<std::array<float, 3>, 6> partials = {{{620, 0.45f, 0.5f},
                                                         {1047, 0.38f, 0.4f},
                                                         {1693, 0.3f, 0.35f},
                                                         {2431, 0.22f, 0.25f},
                                                         {3377, 0.15f, 0.2f},
                                                         {4590, 0.09f, 0.15f}}};
  for (const auto& [freq, decay, gain] : partials) {
    const float detune = s.random(0.995f, 1.005f);
    s.ring(Ring{.freq = freq * detune, .decay = decay, .gain = gain});
    // A second mode a few hertz off: the plate's slow beating.
    s.ring(Ring{.freq = freq * detune * 1.004f, .decay = decay, .gain = gain * 0.5f});
  }
}

void beep(SynthBuffer& s) {
  s.tone(Tone{.attack = 0.004f,
              .decay = 0.6f,
              .from = 1000,
              .gain = 0.8f,
              .harmonics = 3,
              .length = 0.12f});
}

// ---- interface -----------------------------------------------------------------------

void noticeSwipe(SynthBuffer& s) {
  s.noise(Noise{.attack = 0.14f,
                .decay = 0.08f,
                .low = 300,
                .high = 1200,
                .lowTo = 2500,
                .highTo = 9000,
                .length = 0.4f});
}

void uiCount(SynthBuffer& s) {
  s.tone(Tone{.attack = 0.001f, .decay = 0.012f, .from = 1800, .gain = 0.8f});
  s.tone(Tone{.attack = 0.001f, .decay = 0.008f, .from = 3600, .gain = 0.25f});
}

void headshot(SynthBuffer& s) {
  // A bright bell over a dull thud: unmistakable in the middle of a fire fight.
  s.tone(Tone{.decay = 0.04f, .from = 130, .to = 70, .gain = 0.7f});
  for (float f : {1318.5f, 2637.0f, 3955.5f}) {
    s.ring(Ring{.start = 0.02f, .freq = f, .decay = 0.22f, .gain = 0.5f * 1318.5f / f});
  }
  s.ring(Ring{.start = 0.02f, .freq = 1975.5f, .decay = 0.18f, .gain = 0.25f});
}

// ---- music ---------------------------------------------------------------------------
// A tense loop in A minor at 106.7 beats a minute: a bar lasts 2.25 s, the four-bar chord
// cycle 9 s, and 20 cycles fill the clip's 180 s exactly, so the loop point falls on a bar.
// Sections of four cycles add and drop parts; the arpeggio's notes are drawn from the
// sound's own seeded source.

constexpr float kBar = 2.25f;
constexpr float kBeat = kBar / 4;

struct Chord {
  float root;                  // bass note, Hz
  std::array<float, 3> triad;  // pad notes, Hz
};

constexpr std::array<Chord, 4> kChords = {{
    {110.00f, {220.00f, 261.63f, 329.63f}},  // A minor
    {87.31f, {174.61f, 220.00f, 261.63f}},   // F major
    {130.81f, {196.00f, 261.63f, 329.63f}},  // C major
    {98.00f, {196.00f, 246.94f, 293.66f}},   // G major
}};

void kick(SynthBuffer& s, float t) {
  s.tone(Tone{.start = t, .decay = 0.12f, .from = 130, .to = 45, .glide = 0.03f, .gain = 0.9f});
  s.noise(Noise{.start = t, .decay = 0.004f, .low = 1000, .high = 6000, .gain = 0.3f});
}

void snare(SynthBuffer& s, float t) {
  s.noise(Noise{.start = t, .decay = 0.09f, .low = 1200, .high = 7000, .gain = 0.45f});
  s.tone(Tone{.start = t, .decay = 0.05f, .from = 200, .to = 170, .gain = 0.3f});
}

void hat(SynthBuffer& s, float t, float gain) {
  s.noise(Noise{.start = t, .decay = 0.015f, .low = 7000, .high = 11000, .gain = gain});
}

void missionMusic(SynthBuffer& s) {
  constexpr int kCycles = 20;
  constexpr float kCycle = kBar * static_cast<float>(kChords.size());
  // The pads with the bass and the drums are the same in every cycle: each is made once,
  // as a loop of one cycle (its tails wrap to its start), and laid in where it plays.
  SynthBuffer chords(s.frequency(), kCycle, true, 1);
  SynthBuffer drums(s.frequency(), kCycle, true, 2);
  for (size_t bar = 0; bar < kChords.size(); ++bar) {
    const Chord& chord = kChords[bar];
    const float t0 = static_cast<float>(bar) * kBar;
    for (float note : chord.triad) {
      for (float detune : {0.997f, 1.003f}) {
        chords.tone(Tone{.start = t0,
                         .attack = 0.5f,
                         .decay = 3.0f,
                         .from = note * detune,
                         .gain = 0.07f,
                         .harmonics = 3,
                         .length = kBar + 0.3f});
      }
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      const float t = t0 + static_cast<float>(eighth) * kBeat / 2;
      const float octave = eighth % 4 == 3 ? 2.0f : 1.0f;
      chords.tone(Tone{.start = t,
                       .attack = 0.005f,
                       .decay = 0.12f,
                       .from = chord.root * octave,
                       .gain = 0.22f,
                       .harmonics = 4,
                       .length = kBeat / 2});
      hat(drums, t, eighth % 2 == 0 ? 0.12f : 0.07f);
    }
    for (int beat = 0; beat < 4; ++beat) {
      const float t = t0 + static_cast<float>(beat) * kBeat;
      if (beat % 2 == 0) {
        kick(drums, t);
      } else {
        snare(drums, t);
      }
    }
  }
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    // Sections of four cycles: 0 pads and bass, 1 the drums come in, 2 the arpeggio joins,
    // 3 everything, 4 a break without drums before the loop starts over.
    const int section = cycle / 4;
    const float start = static_cast<float>(cycle) * kCycle;
    s.mix(chords, start);
    if (section >= 1 && section <= 3) {
      s.mix(drums, start);
    }
    if (section < 2) {
      continue;
    }
    for (size_t bar = 0; bar < kChords.size(); ++bar) {
      const Chord& chord = kChords[bar];
      const float t0 = start + static_cast<float>(bar) * kBar;
      for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
        if (s.random() < -0.4f) {
          continue;  // a rest here and there keeps the line from droning
        }
        const auto pick = static_cast<size_t>(std::clamp(s.random(0, 3), 0.0f, 2.99f));
        s.tone(Tone{.start = t0 + static_cast<float>(sixteenth) * kBeat / 4,
                    .attack = 0.003f,
                    .decay = 0.09f,
                    .from = chord.triad[pick] * 2,
                    .gain = 0.1f,
                    .harmonics = 2});
      }
    }
  }
}

constexpr int kEffects = 44100;
constexpr int kMusic = 22050;

constexpr std::array kRecipes = {
    SoundRecipe{"shot_pistol", 0.5f, kEffects, false, shotPistol, 0.9f},
    SoundRecipe{"shot_smg", 0.35f, kEffects, false, shotSmg, 0.85f},
    SoundRecipe{"shot_rifle", 0.7f, kEffects, false, shotRifle, 0.95f},
    SoundRecipe{"shot_shotgun", 1.0f, kEffects, false, shotShotgun, 0.95f},
    SoundRecipe{"shot_sniper", 1.6f, kEffects, false, shotSniper, 0.95f},
    SoundRecipe{"shot_ak47", 0.75f, kEffects, false, shotAk47, 0.95f},
    SoundRecipe{"shot_pistol_light", 0.4f, kEffects, false, shotPistolLight, 0.85f},
    SoundRecipe{"dry_fire", 0.15f, kEffects, false, dryFire, 0.6f},
    SoundRecipe{"reload_mag_out", 0.3f, kEffects, false, reloadMagOut, 0.6f},
    SoundRecipe{"reload_mag_in", 0.3f, kEffects, false, reloadMagIn, 0.7f},
    SoundRecipe{"reload_bolt", 0.45f, kEffects, false, reloadBolt, 0.7f},
    SoundRecipe{"reload_pump", 0.45f, kEffects, false, reloadPump, 0.75f},
    SoundRecipe{"reload_shell", 0.25f, kEffects, false, reloadShell, 0.6f},
    SoundRecipe{"weapon_ready", 0.38f, kEffects, false, weaponReady, 0.6f},
    SoundRecipe{"weapon_switch", 0.45f, kEffects, false, weaponSwitch, 0.5f},
    SoundRecipe{"sights_up", 0.22f, kEffects, false, sightsUp, 0.35f},
    SoundRecipe{"sights_down", 0.24f, kEffects, false, sightsDown, 0.3f},
    SoundRecipe{"melee_swing", 0.4f, kEffects, false, meleeSwing, 0.55f},
    SoundRecipe{"grenade_pin", 0.75f, kEffects, false, grenadePin, 0.55f},
    SoundRecipe{"shell_drop", 0.5f, kEffects, false, shellDrop, 0.4f},
    SoundRecipe{"shell_drop_shotgun", 0.4f, kEffects, false, shellDropShotgun, 0.4f},
    SoundRecipe{"foliage_rustle", 0.8f, kEffects, false, foliageRustle, 0.4f},
    SoundRecipe{"fence_rustle", 0.9f, kEffects, false, fenceRustle, 0.45f},
    SoundRecipe{"footstep_concrete", 0.3f, kEffects, false, footstepConcrete, 0.45f},
    SoundRecipe{"footstep_dirt", 0.3f, kEffects, false, footstepDirt, 0.45f},
    SoundRecipe{"footstep_grass", 0.3f, kEffects, false, footstepGrass, 0.35f},
    SoundRecipe{"footstep_metal", 0.4f, kEffects, false, footstepMetal, 0.45f},
    SoundRecipe{"footstep_wood", 0.3f, kEffects, false, footstepWood, 0.45f},
    SoundRecipe{"footstep_water", 0.4f, kEffects, false, footstepWater, 0.45f},
    SoundRecipe{"pain_little", 0.25f, kEffects, false, painLittle, 0.7f},
    SoundRecipe{"pain_big", 0.45f, kEffects, false, painBig, 0.8f},
    SoundRecipe{"pain_drown", 0.45f, kEffects, false, painDrown, 0.6f},
    SoundRecipe{"die", 1.2f, kEffects, false, die, 0.8f},
    SoundRecipe{"die_drown", 1.1f, kEffects, false, dieDrown, 0.6f},
    SoundRecipe{"enemy_alert", 0.9f, kEffects, false, enemyAlert, 0.8f},
    SoundRecipe{"enemy_taunt", 1.1f, kEffects, false, enemyTaunt, 0.75f},
    SoundRecipe{"enemy_death", 1.2f, kEffects, false, enemyDeath, 0.8f},
    SoundRecipe{"bullet_time_in", 1.0f, kEffects, false, bulletTimeIn, 0.6f},
    SoundRecipe{"bullet_time_out", 0.8f, kEffects, false, bulletTimeOut, 0.6f},
    SoundRecipe{"hit_marker", 0.08f, kEffects, false, hitMarker, 0.5f},
    SoundRecipe{"jump", 0.2f, kEffects, false, jump, 0.4f},
    SoundRecipe{"land_dirt", 0.3f, kEffects, false, landDirt, 0.6f},
    SoundRecipe{"land_stone", 0.3f, kEffects, false, landStone, 0.6f},
    SoundRecipe{"land_wood", 0.3f, kEffects, false, landWood, 0.6f},
    SoundRecipe{"land_metal", 0.4f, kEffects, false, landMetal, 0.6f},
    SoundRecipe{"land_water", 0.5f, kEffects, false, landWater, 0.6f},
    SoundRecipe{"catch_breath", 1.8f, kEffects, false, catchBreath, 0.45f},
    SoundRecipe{"gasp", 0.45f, kEffects, false, gasp, 0.55f},
    SoundRecipe{"impact_concrete", 0.4f, kEffects, false, impactConcrete, 0.6f},
    SoundRecipe{"impact_dirt", 0.35f, kEffects, false, impactDirt, 0.6f},
    SoundRecipe{"impact_flesh", 0.25f, kEffects, false, impactFlesh, 0.6f},
    SoundRecipe{"impact_glass", 0.5f, kEffects, false, impactGlass, 0.6f},
    SoundRecipe{"impact_metal", 0.6f, kEffects, false, impactMetal, 0.6f},
    SoundRecipe{"impact_water", 0.45f, kEffects, false, impactWater, 0.55f},
    SoundRecipe{"impact_wood", 0.35f, kEffects, false, impactWood, 0.6f},
    SoundRecipe{"explosion", 3.0f, kEffects, false, explosion, 1.0f},
    SoundRecipe{"grenade_bounce", 0.3f, kEffects, false, grenadeBounce, 0.6f},
    SoundRecipe{"crate_break", 0.9f, kEffects, false, crateBreak, 0.75f},
    SoundRecipe{"plate_ring", 2.2f, kEffects, false, plateRing, 0.7f},
    SoundRecipe{"beep", 0.15f, kEffects, false, beep, 0.5f},
    SoundRecipe{"notice_swipe", 0.4f, kEffects, false, noticeSwipe, 0.45f},
    SoundRecipe{"ui_count", 0.06f, kEffects, false, uiCount, 0.4f},
    SoundRecipe{"headshot", 0.8f, kEffects, false, headshot, 0.7f},
    SoundRecipe{"mission_music", 180.0f, kMusic, true, missionMusic, 0.55f},
};

/// FNV-1a of the name: each sound draws from its own random source.
uint64_t seedOf(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : name) {
    h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  }
  return h;
}

}  // namespace

std::span<const SoundRecipe> SoundSynth::recipes() {
  return kRecipes;
}

const SoundRecipe* SoundSynth::find(std::string_view name) {
  for (const SoundRecipe& r : kRecipes) {
    if (name == r.name) {
      return &r;
    }
  }
  return nullptr;
}

std::optional<SynthSound> SoundSynth::render(std::string_view name) {
  const SoundRecipe* recipe = find(name);
  if (recipe == nullptr) {
    return std::nullopt;
  }
  return render(*recipe);
}

SynthSound SoundSynth::render(const SoundRecipe& recipe) {
  SynthBuffer buffer(recipe.frequency, recipe.length, recipe.loops, seedOf(recipe.name));
  recipe.render(buffer);
  std::vector<float>& samples = buffer.samples();
  float loudest = 0;
  for (float v : samples) {
    loudest = std::max(loudest, std::abs(v));
  }
  if (loudest > 0) {
    const float scale = recipe.peak / loudest;
    for (float& v : samples) {
      v *= scale;
    }
  }
  if (!recipe.loops) {
    // The last few milliseconds fade out, so a sound cut at its length ends without a click.
    const size_t fade = std::min(samples.size(), static_cast<size_t>(recipe.frequency / 200));
    for (size_t i = 0; i < fade; ++i) {
      samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  return SynthSound{recipe.frequency, std::move(samples)};
}

}  // namespace rl
