// Instruments for the jingles and the menu tune. Each returns one note as a dry buffer that
// starts and ends at silence, ready to be mixed into a Track.
#pragma once

#include <cmath>
#include <vector>

#include "tools/soundgen/dsp.h"

namespace soundgen {

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Lets the last moments of a voice fall to silence, whatever it was doing.
inline void endSoftly(Buf& b, double seconds) {
  int n = static_cast<int>(b.size());
  int len = std::min(n, toSamples(seconds));
  for (int i = 0; i < len; ++i) b[static_cast<std::size_t>(n - 1 - i)] *= softRise(i, len);
}

// A plucked string over a buzzing bridge: the upper harmonics bloom a moment after the pluck
// and die sooner, the sitar-like shimmer without harshness. `glide` semitones above (or below)
// the note slide into it, like a singer's approach.
inline Buf pluck(double hz, double seconds, Rng& rng, double glide = 0.0, double glideTime = 0.14) {
  Track tr(seconds);
  int n = tr.size();
  Buf ratio(static_cast<std::size_t>(n), 1.0);
  if (glide != 0.0) {
    for (int j = 0; j < n; ++j)
      ratio[static_cast<std::size_t>(j)] =
          std::pow(2.0, glide * (1.0 - smoothstep(toSeconds(j) / glideTime)) / 12.0);
  }
  int harmonics = std::clamp(static_cast<int>(6000.0 / hz), 1, 10);
  for (int k = 1; k <= harmonics; ++k) {
    double amp = std::pow(k, -1.15);
    double tau = 0.9 / (1.0 + 0.5 * (k - 1));
    double fall = std::exp(-1.0 / (tau * kRate));
    double bloomFall = std::exp(-1.0 / (0.03 * kRate));
    double level = amp, bloom = k >= 3 ? 0.7 : 0.0;
    Phasor ph;
    for (int j = 0; j < n; ++j) {
      tr.s[static_cast<std::size_t>(j)] +=
          sine(ph.advance(k * hz * ratio[static_cast<std::size_t>(j)])) * level * (1.0 - bloom);
      level *= fall;
      bloom *= bloomFall;
    }
  }
  addNoiseBurst(tr, rng, 0.0, Biquad::makeBandpass(2400.0, 1.2), 0.0004, 0.003, 0.1);
  for (int j = 0; j < n; ++j) tr.s[static_cast<std::size_t>(j)] *= softRise(toSeconds(j), 0.003);
  endSoftly(tr.s, 0.06);
  return tr.s;
}

// The drone's long strings: the bridge's buzz sweeps up through the harmonics as the note
// settles, which is what keeps a drone alive.
inline Buf tanpura(double hz, double seconds) {
  Track tr(seconds);
  int n = tr.size();
  int harmonics = std::clamp(static_cast<int>(3500.0 / hz), 1, 14);
  for (int k = 1; k <= harmonics; ++k) {
    double amp = std::pow(k, -0.95);
    double fall = std::exp(-1.0 / (2.0 / (1.0 + 0.2 * (k - 1)) * kRate));
    double bloomFall = std::exp(-1.0 / ((0.02 + 0.04 * k) * kRate));
    double level = amp, bloom = 1.0;
    Phasor ph;
    for (int j = 0; j < n; ++j) {
      tr.s[static_cast<std::size_t>(j)] += sine(ph.advance(k * hz)) * level * (1.0 - bloom);
      level *= fall;
      bloom *= bloomFall;
    }
  }
  OnePole warm(2200.0);
  for (int j = 0; j < n; ++j) {
    double& x = tr.s[static_cast<std::size_t>(j)];
    x = warm.lowpass(x) * softRise(toSeconds(j), 0.012);
  }
  endSoftly(tr.s, 0.4);
  return tr.s;
}

// A wooden bar: the tuned overtone near four times the note, a faint one higher up, and the
// mallet's soft thump.
inline Buf marimba(double hz, double seconds, Rng& rng) {
  Track tr(seconds);
  double d = std::clamp(0.5 * std::pow(440.0 / hz, 0.4), 0.15, 0.9);
  addModes(tr, 0.0, {{hz, 1.0, d}, {hz * 3.93, 0.25, d * 0.2}, {hz * 9.2, 0.06, d * 0.06}}, 1.0,
           0.0015);
  addNoiseBurst(tr, rng, 0.0, Biquad::makeLowpass(1600.0), 0.0006, 0.003, 0.06);
  endSoftly(tr.s, 0.05);
  return tr.s;
}

// A glockenspiel-like chime with a sweet octave partial.
inline Buf bell(double hz, double seconds) {
  Track tr(seconds);
  double d = std::clamp(0.9 * std::pow(880.0 / hz, 0.35), 0.25, 1.4);
  addModes(tr, 0.0,
           {{hz, 1.0, d},
            {hz * 2.0, 0.16, d * 0.55},
            {hz * 2.76, 0.24, d * 0.3},
            {hz * 5.4, 0.07, d * 0.12},
            {hz * 8.93, 0.03, d * 0.06}},
           1.0, 0.001);
  endSoftly(tr.s, 0.05);
  return tr.s;
}

// A soft horn: brightness swells with the breath, and a late gentle vibrato.
inline Buf brass(double hz, double hold, double release) {
  double seconds = hold + release + 0.05;
  Track tr(seconds);
  int n = tr.size();
  int harmonics = std::clamp(static_cast<int>(5500.0 / hz), 1, 10);
  Phasor ph;
  for (int j = 0; j < n; ++j) {
    double t = toSeconds(j);
    double amp = adsr(t, 0.035, 0.18, 0.72, hold, release);
    double bright = 0.3 + 0.7 * amp * (0.75 + 0.25 * std::exp(-t / 0.15));
    double vib = 1.0 + 0.004 * smoothstep((t - 0.2) / 0.3) * sine(5.3 * t);
    double p = ph.advance(hz * vib);
    double q = std::exp(-(1.5 - bright));
    double v = 0.0, w = 1.0;
    for (int k = 1; k <= harmonics; ++k) {
      v += sine(k * p) * w / k;
      w *= q;
    }
    tr.s[static_cast<std::size_t>(j)] = v * amp;
  }
  endSoftly(tr.s, 0.03);
  return tr.s;
}

// A whistled line through pitch points; each point is reached over its own glide time.
struct PitchPoint {
  double time, note, glide;
};
inline Buf whistle(const std::vector<PitchPoint>& points, double seconds, Rng& rng) {
  Track tr(seconds);
  int n = tr.size();
  Phasor ph;
  Biquad breath;
  std::size_t seg = 0;
  double from = points.front().note;
  for (int j = 0; j < n; ++j) {
    double t = toSeconds(j);
    while (seg + 1 < points.size() && t >= points[seg + 1].time) {
      from = points[seg].note;
      ++seg;
    }
    const PitchPoint& p = points[seg];
    double note = seg == 0 ? p.note : from + (p.note - from) * smoothstep((t - p.time) / p.glide);
    double steady = smoothstep((t - p.time - p.glide - 0.08) / 0.15);
    double hz = midiHz(note) * (1.0 + 0.006 * steady * sine(6.2 * t));
    double env = softRise(t, 0.03) * (1.0 - softRise(t - (seconds - 0.12), 0.1));
    if (j % 32 == 0) breath.bandpass(hz, 6.0);
    double ph0 = ph.advance(hz);
    double v = sine(ph0) + 0.06 * sine(2.0 * ph0) + 0.35 * breath.tick(rng.bipolar());
    tr.s[static_cast<std::size_t>(j)] = v * env;
  }
  return tr.s;
}

// The tabla's right drum: harmonic modes from its loaded centre, a tiny pitch settle.
inline Buf dayan(double hz, double ring, double bright, Rng& rng) {
  Track tr(ring * 6.0 + 0.02);
  int n = tr.size();
  const double ratios[] = {1.0, 2.0, 3.0, 4.0, 5.0};
  const double amps[] = {1.0, 0.5, 0.35, 0.2, 0.1};
  const double rings[] = {1.0, 0.6, 0.4, 0.3, 0.2};
  for (int m = 0; m < 5; ++m) {
    double a = m == 0 ? amps[m] : amps[m] * bright;
    double fall = std::exp(-1.0 / (ring * rings[m] * kRate));
    double level = a;
    Phasor ph;
    for (int j = 0; j < n; ++j) {
      double t = toSeconds(j);
      double f = hz * ratios[m] * (1.0 + 0.025 * std::exp(-t / 0.01));
      tr.s[static_cast<std::size_t>(j)] += sine(ph.advance(f)) * level * softRise(t, 0.001);
      level *= fall;
    }
  }
  addNoiseBurst(tr, rng, 0.0, Biquad::makeBandpass(2200.0, 1.0), 0.0004, 0.004, 0.25 * bright);
  endSoftly(tr.s, 0.02);
  return tr.s;
}

// The left drum: a deep tone whose pitch the palm pushes up after the stroke.
inline Buf bayan(double hz, double bend, double decay, Rng& rng) {
  Track tr(decay * 6.0 + 0.02);
  int n = tr.size();
  Phasor ph;
  for (int j = 0; j < n; ++j) {
    double t = toSeconds(j);
    double f = hz * (1.0 + bend * (1.0 - std::exp(-t / 0.09)));
    double p = ph.advance(f);
    tr.s[static_cast<std::size_t>(j)] = (sine(p) + 0.18 * sine(2.0 * p)) * strike(t, 0.003, decay);
  }
  addNoiseBurst(tr, rng, 0.0, Biquad::makeLowpass(350.0), 0.001, 0.01, 0.5);
  endSoftly(tr.s, 0.02);
  return tr.s;
}

// A flat slap on the left drum.
inline Buf ka(Rng& rng) {
  Track tr(0.15);
  addNoiseBurst(tr, rng, 0.0, Biquad::makeBandpass(650.0, 1.4), 0.0008, 0.018, 1.0);
  addModes(tr, 0.0, {{180.0, 0.3, 0.02}}, 1.0, 0.001);
  endSoftly(tr.s, 0.02);
  return tr.s;
}

}  // namespace soundgen
