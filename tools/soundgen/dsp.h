// The building blocks the game's sounds are made from: a seeded generator, oscillators, filters,
// envelopes, a small reverb and the finishing steps. Everything works on double buffers at
// 44.1 kHz and depends on nothing but its inputs, so a rebuild gives the same bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

inline constexpr double kRate = 44100.0;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buf = std::vector<double>;

inline int toSamples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double toSeconds(int sample) { return sample / kRate; }

// PCG32: small, fast and defined bit for bit, so each clip's noise is the same on every build.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) {
    next();
    state_ += seed;
    next();
  }
  std::uint32_t next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto x = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (x >> rot) | (x << ((32u - rot) & 31u));
  }
  double uniform() { return next() * (1.0 / 4294967296.0); }  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  double bipolar() { return 2.0 * uniform() - 1.0; }
  int below(int n) { return static_cast<int>(uniform() * n); }

 private:
  std::uint64_t state_ = 0;
};

// floor() without the library call, which dominates the inner loops otherwise.
inline double wholeCycles(double x) {
  auto w = static_cast<double>(static_cast<long long>(x));
  return w > x ? w - 1.0 : w;
}

// sin(2π·cycles) from a table: the music alone needs tens of millions of partial samples.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i)
      table_[static_cast<std::size_t>(i)] = std::sin(kTwoPi * i / kSize);
  }
  double operator()(double cycles) const {
    double p = (cycles - wholeCycles(cycles)) * kSize;
    int i = std::min(static_cast<int>(p), kSize - 1);
    double f = p - i;
    auto u = static_cast<std::size_t>(i);
    return table_[u] + (table_[u + 1] - table_[u]) * f;
  }

 private:
  std::array<double, kSize + 1> table_{};
};

inline const SineTable kSineTable;
inline double sine(double cycles) { return kSineTable(cycles); }

// A phase in cycles, kept in [0, 1) so long notes stay precise.
struct Phasor {
  double phase = 0.0;
  double advance(double hz) {
    double p = phase;
    phase += hz / kRate;
    phase -= wholeCycles(phase);
    return p;
  }
};

// Band-limited shapes built from their first few harmonics: round, never buzzy.
inline double softSquare(double phase, int harmonics) {
  double s = 0.0;
  for (int i = 0; i < harmonics; ++i) {
    int k = 2 * i + 1;
    s += sine(k * phase) / k;
  }
  return s * (4.0 / kPi);
}
inline double softTriangle(double phase, int harmonics) {
  double s = 0.0;
  for (int i = 0; i < harmonics; ++i) {
    int k = 2 * i + 1;
    s += (i % 2 == 0 ? 1.0 : -1.0) * sine(k * phase) / (k * k);
  }
  return s * (8.0 / (kPi * kPi));
}
inline double softSaw(double phase, int harmonics) {
  double s = 0.0;
  for (int k = 1; k <= harmonics; ++k) s += sine(k * phase) / k;
  return s * (2.0 / kPi);
}

// The audio cookbook's biquads; the band pass peaks at 0 dB.
struct Biquad {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double z1 = 0.0, z2 = 0.0;

  double tick(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
  void lowpass(double hz, double q) {
    double c = 0.0, alpha = 0.0;
    prepare(hz, q, c, alpha);
    set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
  }
  void highpass(double hz, double q) {
    double c = 0.0, alpha = 0.0;
    prepare(hz, q, c, alpha);
    set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
  }
  void bandpass(double hz, double q) {
    double c = 0.0, alpha = 0.0;
    prepare(hz, q, c, alpha);
    set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
  }
  static Biquad makeLowpass(double hz, double q = 0.707) {
    Biquad f;
    f.lowpass(hz, q);
    return f;
  }
  static Biquad makeHighpass(double hz, double q = 0.707) {
    Biquad f;
    f.highpass(hz, q);
    return f;
  }
  static Biquad makeBandpass(double hz, double q) {
    Biquad f;
    f.bandpass(hz, q);
    return f;
  }

 private:
  static void prepare(double hz, double q, double& c, double& alpha) {
    double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate;
    c = std::cos(w);
    alpha = std::sin(w) / (2.0 * q);
  }
  void set(double nb0, double nb1, double nb2, double a0, double na1, double na2) {
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = na1 / a0;
    a2 = na2 / a0;
  }
};

struct OnePole {
  double a = 1.0, y = 0.0;
  explicit OnePole(double hz = 1000.0) { cutoff(hz); }
  void cutoff(double hz) { a = 1.0 - std::exp(-kTwoPi * hz / kRate); }
  double lowpass(double x) { return y += a * (x - y); }
  double highpass(double x) { return x - lowpass(x); }
};

// Rises along a half cosine, so even a hit starts without a click.
inline double softRise(double t, double attack) {
  if (t <= 0.0) return 0.0;
  if (t >= attack) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * t / attack);
}
inline double smoothstep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}
// A struck sound: a soft rise, then an exponential fall with time constant `decay`.
inline double strike(double t, double attack, double decay) {
  return softRise(t, attack) * std::exp(-std::max(0.0, t - attack) / decay);
}
// Attack, decay to `sustain`, held until `hold`, then released over `release`.
inline double adsr(double t, double attack, double decay, double sustain, double hold,
                   double release) {
  double level = 0.0;
  if (t < attack) {
    level = softRise(t, attack);
  } else {
    level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
  }
  if (t > hold) level *= 1.0 - softRise(t - hold, release);
  return level;
}

// 1 until the last quarter of a `len`-sample tail, then down to 0: a decay cut off where it is
// already inaudible still must not end on a step.
inline double tailTaper(int j, int len) {
  int quarter = std::max(1, len / 4);
  int into = j - (len - quarter);
  return into <= 0 ? 1.0 : 1.0 - smoothstep(static_cast<double>(into) / quarter);
}

// A sound's canvas. A looping one wraps everything that runs past its end back onto its start,
// so decays and reverb tails flow across the seam as they would in an endless recording.
struct Track {
  Buf s;
  bool wrap = false;

  explicit Track(double seconds, bool loop = false)
      : s(static_cast<std::size_t>(toSamples(seconds)), 0.0), wrap(loop) {}
  int size() const { return static_cast<int>(s.size()); }
  void add(long i, double v) {
    long n = static_cast<long>(s.size());
    if (wrap) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    s[static_cast<std::size_t>(i)] += v;
  }
  // Whether a sound started at sample `i` still lands anywhere.
  bool reaches(long i) const { return wrap || i < static_cast<long>(s.size()); }
  void mix(const Buf& src, double atSeconds, double gain) {
    long start = std::lround(atSeconds * kRate);
    for (std::size_t j = 0; j < src.size(); ++j) {
      long i = start + static_cast<long>(j);
      if (!reaches(i)) break;
      add(i, gain * src[j]);
    }
  }
  // Runs a stateful filter over the track; a looping track is warmed up with `passes - 1`
  // rounds first, so the filter's state at the start is the one it has at the end.
  template <class F>
  void process(F&& f, int passes = 2) {
    if (wrap) {
      for (int p = 1; p < passes; ++p)
        for (double x : s) f(x);
    }
    for (double& x : s) x = f(x);
  }
};

// Takes the fizz off a sound's top end (two poles, so it really goes).
inline void soften(Track& tr, double hz) {
  Biquad a = Biquad::makeLowpass(hz), b = Biquad::makeLowpass(hz);
  tr.process([&](double x) { return b.tick(a.tick(x)); });
}

// Decaying partials struck at once: bars, bells, boards, lids.
struct Mode {
  double hz, amp, decay;
};
inline void addModes(Track& tr, double atSeconds, const std::vector<Mode>& modes, double gain,
                     double attack = 0.0006) {
  long start = std::lround(atSeconds * kRate);
  for (const Mode& m : modes) {
    if (m.hz >= 0.45 * kRate) continue;
    int len = toSamples(m.decay * 7.0 + attack);
    double fall = std::exp(-1.0 / (m.decay * kRate));
    double level = 1.0;
    Phasor ph;
    for (int j = 0; j < len; ++j) {
      long i = start + j;
      if (!tr.reaches(i)) break;
      double t = toSeconds(j);
      double v = sine(ph.advance(m.hz)) * m.amp * level * softRise(t, attack) * tailTaper(j, len);
      if (t >= attack) level *= fall;
      tr.add(i, gain * v);
    }
  }
}

// A burst of filtered noise shaped by a strike envelope.
inline void addNoiseBurst(Track& tr, Rng& rng, double atSeconds, Biquad filter, double attack,
                          double decay, double gain) {
  long start = std::lround(atSeconds * kRate);
  int len = toSamples(attack + decay * 7.0);
  for (int j = 0; j < len; ++j) {
    long i = start + j;
    if (!tr.reaches(i)) break;
    tr.add(i, gain * filter.tick(rng.bipolar()) * strike(toSeconds(j), attack, decay) *
                  tailTaper(j, len));
  }
}

// An air bubble's ring: its pitch rises as it nears the surface, its ring fades with its size.
inline void addBubble(Track& tr, double atSeconds, double hz, double gain, double rise = 0.12) {
  double damping = 0.043 * hz + 0.0014 * std::pow(hz, 1.5);
  double decay = 1.0 / damping;
  long start = std::lround(atSeconds * kRate);
  int len = toSamples(decay * 6.0);
  Phasor ph;
  for (int j = 0; j < len; ++j) {
    long i = start + j;
    if (!tr.reaches(i)) break;
    double t = toSeconds(j);
    double f = hz * (1.0 + rise * damping * t);
    tr.add(i, gain * sine(ph.advance(f)) * strike(t, 0.0015, decay) * tailTaper(j, len));
  }
}

// A small Schroeder/Moorer room: parallel damped combs, then allpasses for diffusion.
class Reverb {
 public:
  explicit Reverb(double room = 0.82, double damp = 0.35, double size = 1.0)
      : room_(room), damp_(damp) {
    for (int len : {1116, 1188, 1277, 1356, 1422, 1491})
      combs_.push_back(Comb{Buf(static_cast<std::size_t>(len * size), 0.0)});
    for (int len : {556, 441, 341})
      allpasses_.push_back(Allpass{Buf(static_cast<std::size_t>(len * size), 0.0)});
  }
  double tick(double x) {
    double in = x * 0.05;
    double y = 0.0;
    for (Comb& c : combs_) y += c.tick(in, room_, damp_);
    for (Allpass& a : allpasses_) y = a.tick(y);
    return y;
  }

 private:
  struct Comb {
    Buf line;
    std::size_t i = 0;
    double store = 0.0;
    double tick(double x, double feedback, double damp) {
      double y = line[i];
      store = y * (1.0 - damp) + store * damp;
      line[i] = x + store * feedback;
      if (++i == line.size()) i = 0;
      return y;
    }
  };
  struct Allpass {
    Buf line;
    std::size_t i = 0;
    double tick(double x) {
      double b = line[i];
      line[i] = x + b * 0.5;
      if (++i == line.size()) i = 0;
      return b - x;
    }
  };
  double room_, damp_;
  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
};

// Adds a room to a track; looping tracks get their tail folded back onto the start.
inline void addReverb(Track& tr, double wet, double room = 0.82, double damp = 0.35) {
  Reverb rv(room, damp);
  tr.process([&](double x) { return x + wet * rv.tick(x); });
}

// Raised-cosine fades that reach exactly zero on the first and the last sample.
inline void fadeEdges(Buf& b, double inSeconds, double outSeconds) {
  int n = static_cast<int>(b.size());
  int in = std::min(n, std::max(2, toSamples(inSeconds)));
  int out = std::min(n, std::max(2, toSamples(outSeconds)));
  for (int i = 0; i < in; ++i) b[static_cast<std::size_t>(i)] *= softRise(i, in - 1);
  for (int i = 0; i < out; ++i) b[static_cast<std::size_t>(n - 1 - i)] *= softRise(i, out - 1);
}

}  // namespace soundgen
