#include "tools/soundgen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/soundgen/dsp.h"
#include "tools/soundgen/voices.h"

namespace soundgen {
namespace {

// ---------------------------------------------------------------------------------------------
// Helpers

// Calls `emit(t)` at random moments, `rate(t)` of them a second on average (Poisson thinning).
void scatter(Rng& rng, double from, double to, double maxRate,
             const std::function<double(double)>& rate, const std::function<void(double)>& emit) {
  // Candidates come at the steady rate maxRate and are then thinned down to rate(t). An emit that
  // draws from the same rng also shifts the moments that follow.
  double t = from;
  for (;;) {
    // Exponential gaps give independent random moments. uniform() stays below 1, so the log never
    // sees 0. With maxRate 20 and a draw of 0.5 the gap is 0.693 / 20, about 35 ms.
    t += -std::log(1.0 - rng.uniform()) / maxRate;
    if (t >= to) break;
    // Keeps a candidate with probability rate(t) / maxRate, for example 12 / 20 = 60%. The rate
    // must not exceed maxRate, or the surplus is silently lost.
    if (rng.uniform() * maxRate < rate(t)) emit(t);
  }
}

// White noise through a filter chain; a looping one is filtered around its seam.
Buf noise(Rng& rng, double seconds, bool loop, std::vector<Biquad> chain) {
  // The whole buffer is filled before any filtering, because a looping track is run through the
  // chain once as a warm-up and must then meet the same samples again.
  Track tr(seconds, loop);
  for (double& x : tr.s) x = rng.bipolar();
  // The lambda holds the chain by reference, so filter state lasts from sample to sample and from
  // the warm-up round into the real one.
  tr.process([&](double x) {
    for (Biquad& f : chain) x = f.tick(x);
    return x;
  });
  return tr.s;
}

// A slow random wobble around 0 (about ±1), for flicker and flutter.
Buf wobble(Rng& rng, double seconds, bool loop, double hz) {
  Buf w = noise(rng, seconds, loop, {Biquad::makeLowpass(hz, 0.6), Biquad::makeLowpass(hz, 0.6)});
  // The tiny floor keeps the division below defined even if the noise were silent.
  double peak = 1e-9;
  for (double x : w) peak = std::max(peak, std::abs(x));
  // The largest swing is now exactly 1, so a factor such as 1 + 0.3 * w stays between 0.7 and 1.3.
  for (double& x : w) x /= peak;
  return w;
}

// A sum of slow sines at whole cycles per loop, so a loop's flicker meets itself at the seam.
double loopWobble(double t, double loopSeconds,
                  std::initializer_list<std::pair<int, double>> parts) {
  // Phases are in cycles, not radians. After loopSeconds each sine has moved by a whole number of
  // cycles, so the end meets the start. Dividing by the count keeps the result within ±1; the list
  // must not be empty.
  double v = 0.0;
  for (auto [cycles, phase] : parts) v += sine(cycles * t / loopSeconds + phase);
  return v / static_cast<double>(parts.size());
}

// A tick of a tiny hard thing (grain, salt, lentil): one short ring and a spark of noise.
void addGrain(Track& tr, Rng& rng, double t, double loHz, double hiHz, double loDecay,
              double hiDecay, double gain) {
  // Spreads the pitch evenly by ratio rather than by Hz, so low grains are as likely per octave as
  // high ones. Between 2500 and 7000 Hz a draw of 0.5 gives their geometric mean, about 4183 Hz.
  double hz = loHz * std::pow(hiHz / loHz, rng.uniform());
  double decay = rng.range(loDecay, hiDecay);
  addModes(tr, t, {{hz, 1.0, decay}}, gain, 0.0002);
  // The spark is centred on the grain's own pitch and dies twice as fast, so the two are heard as
  // one tick.
  addNoiseBurst(tr, rng, t, Biquad::makeBandpass(hz, 2.0), 0.0001, decay * 0.5, gain * 0.5);
}

// Scales a buffer so that its loudest sample lands on kPeakLevel of full scale. The gains inside a
// sound function therefore set the balance between its layers, not how loud the clip ends up.
Clip quantise(std::string name, bool looping, const Buf& b) {
  // A silent buffer would otherwise divide by zero; with the floor its samples simply stay 0.
  double peak = 1e-12;
  for (double x : b) peak = std::max(peak, std::abs(x));
  double scale = kPeakLevel * 32767.0 / peak;
  Clip c{std::move(name), looping, {}};
  c.samples.reserve(b.size());
  // The clamp is symmetric, so -32768 is never produced.
  for (double x : b)
    c.samples.push_back(
        static_cast<std::int16_t>(std::clamp<long>(std::lround(x * scale), -32767, 32767)));
  return c;
}

// A one-shot: no rumble below hearing, and silence on its first and last sample.
Clip oneShot(std::string name, Buf b, double fadeIn = 0.002, double fadeOut = 0.015) {
  // The fades must come after this high pass, whose output need not be zero at either edge.
  OnePole dc(20.0);
  for (double& x : b) x = dc.highpass(x);
  fadeEdges(b, fadeIn, fadeOut);
  return quantise(std::move(name), false, b);
}

// A loop: already seamless by construction; only its offset goes.
Clip loop(std::string name, Buf b) {
  // Subtracting one constant shifts both sides of the seam alike. A high pass started from rest,
  // as in oneShot, would behave differently at the start than at the end and open a step there.
  double mean = 0.0;
  for (double x : b) mean += x;
  mean /= static_cast<double>(b.size());
  for (double& x : b) x -= mean;
  return quantise(std::move(name), true, b);
}

// ---------------------------------------------------------------------------------------------
// Interface sounds

Buf buttonClick() {
  // A blip whose pitch drops quickly, with a speck of noise on its front.
  Track tr(0.12);
  Rng rng(101);
  Phasor ph;
  for (int j = 0; j < tr.size(); ++j) {
    double t = toSeconds(j);
    // Falls from 1320 Hz towards 620 Hz; after 12 ms it is at 620 + 700 / e, about 878 Hz. The
    // Phasor adds up phase, so the moving pitch causes no jumps.
    double p = ph.advance(620.0 + 700.0 * std::exp(-t / 0.012));
    // The overtone can use 2 * p although p wraps at 1, because a whole multiple wraps on a whole
    // cycle as well.
    tr.s[static_cast<std::size_t>(j)] = (sine(p) + 0.12 * sine(2.0 * p)) * strike(t, 0.0015, 0.022);
  }
  // The loop above assigns samples instead of adding to them, so the burst has to come after it.
  addNoiseBurst(tr, rng, 0.0, Biquad::makeLowpass(3000.0), 0.0003, 0.002, 0.25);
  return tr.s;
}

// A short upward chirp, the counterpart of drop's falling one.
Buf pick() {
  Track tr(0.15);
  Phasor ph;
  for (int j = 0; j < tr.size(); ++j) {
    double t = toSeconds(j);
    // Glides from 380 to 900 Hz by ratio: halfway, at 35 ms, it passes 585 Hz. smoothstep clamps
    // its input, so from 70 ms on the pitch rests at 900 Hz.
    double hz = 380.0 * std::pow(900.0 / 380.0, smoothstep(t / 0.07));
    tr.s[static_cast<std::size_t>(j)] = softTriangle(ph.advance(hz), 3) * strike(t, 0.004, 0.045);
  }
  return tr.s;
}

// A low thud: the pitch sinks from 255 Hz towards 85 Hz with a 25 ms time constant, under a dull
// burst of noise.
Buf drop() {
  Track tr(0.2);
  Rng rng(202);
  Phasor ph;
  for (int j = 0; j < tr.size(); ++j) {
    double t = toSeconds(j);
    double hz = 85.0 + 170.0 * std::exp(-t / 0.025);
    tr.s[static_cast<std::size_t>(j)] = sine(ph.advance(hz)) * strike(t, 0.003, 0.05);
  }
  addNoiseBurst(tr, rng, 0.0, Biquad::makeLowpass(900.0), 0.001, 0.012, 0.5);
  return tr.s;
}

// Two contacts, at 2 ms and at 30 ms, each made of a noise burst and ringing partials.
Buf snap() {
  Track tr(0.2);
  Rng rng(303);
  // The latch's light tick, then the part seating with a woody clack.
  addNoiseBurst(tr, rng, 0.002, Biquad::makeBandpass(3200.0, 1.5), 0.0003, 0.0015, 0.6);
  addModes(tr, 0.002, {{2300.0, 0.6, 0.010}, {3700.0, 0.35, 0.006}}, 1.0);
  addNoiseBurst(tr, rng, 0.03, Biquad::makeBandpass(1500.0, 1.0), 0.0004, 0.003, 0.7);
  addModes(tr, 0.03, {{880.0, 1.0, 0.03}, {1420.0, 0.5, 0.018}, {2650.0, 0.2, 0.008}}, 1.0);
  // The low partial has its own call because it needs a slower 2 ms attack than the others at that
  // moment.
  addModes(tr, 0.03, {{220.0, 0.4, 0.04}}, 1.0, 0.002);
  // Softening filters what is already on the track, so it goes after both contacts.
  soften(tr, 9000.0);
  return tr.s;
}

// Noise through moving band passes, with one envelope steering both loudness and pitch.
Buf whoosh() {
  Track tr(0.3);
  Rng rng(404);
  Biquad band1, band2;
  Biquad body = Biquad::makeLowpass(400.0);
  for (int j = 0; j < tr.size(); ++j) {
    double u = toSeconds(j) / 0.3;
    // The 0.75 power pulls the peak forward to u = 0.5^(4/3), about 0.4 or 119 ms, so the swing
    // rises faster than it fades. Squaring the sine makes both ends start and stop gently.
    double env = std::pow(std::sin(kPi * std::pow(u, 0.75)), 2.0);
    // New coefficients every 16 samples, about 0.36 ms, spare the trigonometry in between. Only
    // coefficients change and the filter memory stays, so the sweep runs on without a restart.
    // Sample 0 counts, which sets the bands before their first use.
    if (j % 16 == 0) {
      // The air's pitch rises and falls with the speed of the swing.
      band1.bandpass(350.0 + 1500.0 * env, 1.1);
      band2.bandpass(350.0 + 1500.0 * env, 0.8);
    }
    // One draw feeds both paths, so the bands and the low body belong to the same rush of air.
    double w = rng.bipolar();
    tr.s[static_cast<std::size_t>(j)] =
        env * (2.0 * band2.tick(band1.tick(w)) + 0.5 * body.tick(w));
  }
  soften(tr, 5000.0);
  return tr.s;
}

// Two rising notes, G then C, each a bell doubled by a marimba an octave lower, then three faint
// high bells 80 ms apart.
Buf complete() {
  Track tr(0.8);
  Rng rng(505);
  tr.mix(bell(midiHz(79), 0.8), 0.0, 0.5);
  tr.mix(marimba(midiHz(67), 0.6, rng), 0.0, 0.35);
  tr.mix(bell(midiHz(84), 0.7), 0.11, 0.55);
  tr.mix(marimba(midiHz(72), 0.6, rng), 0.11, 0.35);
  int i = 0;
  for (double note : {100.0, 103.0, 108.0})
    tr.mix(bell(midiHz(note), 0.4), 0.24 + 0.08 * i++, 0.08);
  // Reverb does not lengthen a one-shot track: its tail is cut at 0.8 s, and the 80 ms fade-out
  // given in renderClips hides the cut.
  addReverb(tr, 0.5);
  return tr.s;
}

// Three quick pickup notes at 0, 0.11 and 0.22 s lead to a held chord at 0.34 s, with random high
// bells scattered over it.
Buf endFanfare() {
  Track tr(1.5);
  Rng rng(606);
  int i = 0;
  for (double note : {72.0, 76.0, 79.0}) {
    double at = 0.11 * i++;
    tr.mix(brass(midiHz(note), 0.08, 0.06), at, 0.35);
    tr.mix(bell(midiHz(note + 12), 0.5), at, 0.25);
  }
  for (double note : {60.0, 72.0, 76.0, 79.0, 84.0})
    tr.mix(brass(midiHz(note), 0.7, 0.35), 0.34, 0.22);
  for (double note : {84.0, 88.0, 91.0, 96.0}) tr.mix(bell(midiHz(note), 1.1), 0.34, 0.16);
  tr.mix(marimba(midiHz(48), 0.9, rng), 0.34, 0.5);
  // A constant 12 a second over 0.7 s gives about eight sparkles on average.
  scatter(
      rng, 0.45, 1.15, 20.0, [](double) { return 12.0; },
      [&](double t) {
        // The number passed to below() must match the length of this list, since it picks the
        // index.
        const double notes[] = {96, 98, 100, 103, 105, 108};
        tr.mix(bell(midiHz(notes[rng.below(6)]), 0.35), t, rng.range(0.03, 0.08));
      });
  addReverb(tr, 0.4);
  return tr.s;
}

// ---------------------------------------------------------------------------------------------
// Cheers: five different two-second jingles.

// A major arpeggio climbing on marimba and bells, landing on a sparkling chord.
Buf cheer1() {
  // Six notes 85 ms apart, the last at 0.425 s, lead to the chord at 0.58 s.
  Track tr(2.0);
  Rng rng(1001);
  int i = 0;
  for (double note : {72.0, 76.0, 79.0, 84.0, 88.0, 91.0}) {
    double at = 0.085 * i++;
    tr.mix(marimba(midiHz(note), 1.0, rng), at, 0.5);
    tr.mix(bell(midiHz(note), 1.2), at, 0.25);
  }
  for (double note : {84.0, 88.0, 91.0, 96.0}) tr.mix(bell(midiHz(note), 1.4), 0.58, 0.3);
  tr.mix(marimba(midiHz(60), 1.3, rng), 0.58, 0.45);
  tr.mix(marimba(midiHz(67), 1.3, rng), 0.58, 0.3);
  // The rate thins from 16 a second almost to nothing. Its line would cross zero at 1.52 s, just
  // after the window closes, so it stays positive throughout.
  scatter(
      rng, 0.62, 1.5, 30.0, [](double t) { return 16.0 * (1.0 - (t - 0.62) / 0.9); },
      [&](double t) {
        const double notes[] = {96, 98, 100, 103, 105, 108};
        tr.mix(bell(midiHz(notes[rng.below(6)]), 0.5), t, rng.range(0.05, 0.12));
      });
  addReverb(tr, 0.35);
  return tr.s;
}

// "Ta-da": a short pickup, then a full soft-brass chord with a shimmer on top.
Buf cheer2() {
  // The pickup is two notes at time 0; the chord and everything supporting it start together at
  // 0.16 s.
  Track tr(2.0);
  Rng rng(1002);
  tr.mix(brass(midiHz(72), 0.07, 0.05), 0.0, 0.45);
  tr.mix(brass(midiHz(65), 0.07, 0.05), 0.0, 0.25);
  for (double note : {53.0, 65.0, 69.0, 72.0, 77.0})
    tr.mix(brass(midiHz(note), 1.05, 0.4), 0.16, 0.25);
  for (double note : {89.0, 93.0, 96.0}) tr.mix(bell(midiHz(note), 1.3), 0.16, 0.13);
  // A low thump under the chord: the root F two octaves below middle F and the C above it, with a
  // 4 ms attack so it swells rather than clicks.
  addModes(tr, 0.16, {{87.3, 1.0, 0.25}, {130.8, 0.3, 0.12}}, 0.45, 0.004);
  // Noise kept between about 6 and 10 kHz. The doubled low pass makes the upper edge steeper.
  Buf shimmer = noise(
      rng, 1.8, false,
      {Biquad::makeHighpass(6000.0), Biquad::makeLowpass(10000.0), Biquad::makeLowpass(10000.0)});
  // The shimmer is shaped before mixing, with time counted from its own start. At 1.8 s long and
  // placed at 0.16 s, it fits inside the track.
  for (int j = 0; j < static_cast<int>(shimmer.size()); ++j)
    shimmer[static_cast<std::size_t>(j)] *= strike(toSeconds(j), 0.05, 0.35);
  tr.mix(shimmer, 0.16, 0.08);
  addReverb(tr, 0.3);
  return tr.s;
}

// A quick marimba run up the pentatonic scale, a roll, and a final ringing hit.
Buf cheer3() {
  // The run takes nine notes from 0 to 0.4 s, the roll goes from 0.5 to 1.27 s and the last hit
  // falls at 1.35 s.
  Track tr(2.0);
  Rng rng(1003);
  int i = 0;
  for (double note : {74.0, 76.0, 78.0, 81.0, 83.0, 86.0, 88.0, 90.0, 93.0})
    tr.mix(marimba(midiHz(note), 0.6, rng), 0.05 * i++, 0.5);
  // The roll alternates two pitches. Its gain swells from 0.25 to about 0.55 in the middle and
  // sinks again, and each hit may come up to 6 ms late.
  for (int k = 0; k < 15; ++k) {
    double at = 0.5 + 0.055 * k;
    double swell = 0.25 + 0.3 * std::sin(kPi * k / 15.0);
    tr.mix(marimba(midiHz(k % 2 == 0 ? 86.0 : 81.0), 0.4, rng), at + rng.range(0.0, 0.006), swell);
  }
  for (double note : {74.0, 86.0, 90.0}) tr.mix(marimba(midiHz(note), 0.7, rng), 1.35, 0.45);
  tr.mix(bell(midiHz(98), 0.65), 1.35, 0.2);
  addReverb(tr, 0.25);
  return tr.s;
}

// Bells cascading down through a bright scale, opening onto a chord and glitter.
Buf cheer4() {
  // Eight bells 70 ms apart step down until 0.49 s and the chord follows at 0.64 s, while glitter
  // runs underneath from the beginning.
  Track tr(2.0);
  Rng rng(1004);
  int i = 0;
  for (double note : {100.0, 97.0, 95.0, 92.0, 88.0, 85.0, 83.0, 80.0})
    tr.mix(bell(midiHz(note), 0.9), 0.07 * i++, 0.35);
  for (double note : {76.0, 80.0, 83.0, 88.0}) tr.mix(bell(midiHz(note), 1.3), 0.64, 0.3);
  tr.mix(marimba(midiHz(64), 1.2, rng), 0.64, 0.35);
  // At 24 a second for 1.55 s this comes to about 37 tiny bells, each quiet enough to blend into
  // the rest.
  scatter(
      rng, 0.0, 1.55, 40.0, [](double) { return 24.0; },
      [&](double t) {
        const double notes[] = {104, 107, 109, 111, 112};
        tr.mix(bell(midiHz(notes[rng.below(5)]), 0.3), t, rng.range(0.03, 0.09));
      });
  // A room of 0.86 instead of the default 0.82 feeds more back in the combs, so this tail lasts
  // longer than the other cheers' tails.
  addReverb(tr, 0.45, 0.86);
  return tr.s;
}

// A slide whistle flies up, trills, and sings a little cadence over chimes.
Buf cheer5() {
  Track tr(2.0);
  Rng rng(1005);
  // The points are listed in rising time order, and the ones appended below continue that order.
  std::vector<PitchPoint> line{{0.0, 79.0, 0.0}, {0.02, 91.0, 0.3}};
  // The trill: six points 60 ms apart, from 0.36 to 0.66 s, alternating between notes 93 and 91.
  for (int k = 0; k < 6; ++k) line.push_back({0.36 + 0.06 * k, k % 2 == 0 ? 93.0 : 91.0, 0.02});
  line.push_back({0.76, 88.0, 0.03});
  line.push_back({0.92, 86.0, 0.03});
  line.push_back({1.08, 91.0, 0.04});
  tr.mix(whistle(line, 1.65, rng), 0.0, 0.4);
  // The bells at 0.76, 0.92 and 1.08 s double the whistle's last three notes, 88, 86 and 91.
  // Change a time or pitch in the line and the matching bell must follow.
  tr.mix(bell(midiHz(79), 0.9), 0.0, 0.25);
  tr.mix(bell(midiHz(88), 0.6), 0.76, 0.12);
  tr.mix(bell(midiHz(86), 0.6), 0.92, 0.12);
  for (double note : {91.0, 98.0}) tr.mix(bell(midiHz(note), 0.9), 1.08, 0.2);
  tr.mix(marimba(midiHz(67), 0.9, rng), 1.08, 0.4);
  tr.mix(marimba(midiHz(55), 0.9, rng), 1.08, 0.3);
  addReverb(tr, 0.3);
  return tr.s;
}

// ---------------------------------------------------------------------------------------------
// Kitchen one-shots

Buf cutting() {
  // The crunch starts at once and the knock 12 ms later, close enough to be heard as one stroke.
  Track tr(0.2);
  Rng rng(2001);
  // The blade's crunch through the vegetable, then the board's hollow knock.
  addNoiseBurst(tr, rng, 0.0, Biquad::makeBandpass(3500.0, 0.8), 0.001, 0.008, 0.35);
  addNoiseBurst(tr, rng, 0.012, Biquad::makeLowpass(2500.0), 0.0004, 0.004, 0.8);
  // The higher the partial, the shorter its ring, from 45 ms at 190 Hz to 6 ms at 2100 Hz, which
  // makes the knock sound like wood and not metal.
  addModes(tr, 0.012,
           {{190.0, 1.0, 0.045}, {430.0, 0.6, 0.03}, {980.0, 0.35, 0.015}, {2100.0, 0.15, 0.006}},
           0.9);
  soften(tr, 9000.0);
  return tr.s;
}

// A filtered noise stream that flutters slowly, with many small bubbles over it.
Buf waterPour() {
  Track tr(1.5);
  Rng rng(2002);
  Buf stream =
      noise(rng, 1.5, false, {Biquad::makeBandpass(900.0, 0.8), Biquad::makeLowpass(2500.0)});
  Buf low = noise(rng, 1.5, false, {Biquad::makeLowpass(450.0)});
  Buf flutter = wobble(rng, 1.5, false, 9.0);
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    // softRise is 0 for negative times, so the second factor stays 1 until 1.2 s and then closes
    // to 0 exactly at the track's end, 1.5 s.
    double env = softRise(t, 0.08) * (1.0 - softRise(t - 1.2, 0.3));
    tr.s[u] = env * (1.0 + 0.3 * flutter[u]) * (0.3 * stream[u] + 0.5 * low[u]);
  }
  // Bubbles rise in pitch as the vessel fills.
  scatter(
      rng, 0.03, 1.3, 140.0, [](double t) { return 120.0 * softRise(t, 0.1); },
      [&](double t) {
        // The base climbs from about 458 Hz at 0.03 s to 787 Hz at 1.3 s, and the random factor
        // then spreads single bubbles around it.
        double hz = (450.0 + 350.0 * t / 1.35) * rng.range(0.7, 1.6);
        // Squaring the draw favours quiet bubbles: the median gain is 0.08 + 0.5 * 0.25 = 0.205,
        // while the loudest come near 0.58.
        addBubble(tr, t, hz, 0.08 + 0.5 * std::pow(rng.uniform(), 2.0));
      });
  soften(tr, 8000.0);
  return tr.s;
}

// Oil is thick: a lower, smoother stream than water, with a few slow glugs from the bottle.
Buf oilPour() {
  Track tr(1.4);
  Rng rng(2013);
  Buf stream =
      noise(rng, 1.4, false, {Biquad::makeBandpass(520.0, 0.9), Biquad::makeLowpass(1400.0)});
  Buf flutter = wobble(rng, 1.4, false, 5.0);
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    double env = softRise(t, 0.12) * (1.0 - softRise(t - 1.05, 0.3));
    tr.s[u] = 0.45 * env * (1.0 + 0.25 * flutter[u]) * stream[u];
  }
  for (double at : {0.18, 0.5, 0.83, 1.1})
    addBubble(tr, at + rng.range(-0.03, 0.03), rng.range(180.0, 260.0), 0.7);
  soften(tr, 5000.0);
  return tr.s;
}

// Hundreds of separate grains over a bed of noise that fills the gaps between them.
Buf ricePour() {
  Track tr(1.2);
  Rng rng(2003);
  // Grains and bed share this curve, so they swell and stop together. It is back at 0 by 1.15 s,
  // before the track ends.
  auto density = [](double t) { return softRise(t, 0.15) * (1.0 - softRise(t - 0.85, 0.3)); };
  scatter(
      rng, 0.0, 1.2, 1500.0, [&](double t) { return 1400.0 * density(t); },
      [&](double t) {
        addGrain(tr, rng, t, 2500.0, 7000.0, 0.0008, 0.002,
                 0.1 + 0.9 * std::pow(rng.uniform(), 2.0));
      });
  Buf bed = noise(rng, 1.2, false, {Biquad::makeBandpass(4000.0, 0.7)});
  for (int j = 0; j < tr.size(); ++j)
    tr.s[static_cast<std::size_t>(j)] +=
        0.5 * density(toSeconds(j)) * bed[static_cast<std::size_t>(j)];
  soften(tr, 10000.0);
  return tr.s;
}

// Like ricePour, but with fewer, lower and longer grains, which also excite two resonances.
Buf lentils() {
  Track grains(1.0);
  Rng rng(2004);
  // Full from 0.1 to 0.6 s, then down to 0 at 0.95 s, which leaves the rings a moment to die away.
  auto density = [](double t) { return softRise(t, 0.1) * (1.0 - softRise(t - 0.6, 0.35)); };
  scatter(
      rng, 0.0, 1.0, 800.0, [&](double t) { return 700.0 * density(t); },
      [&](double t) {
        addGrain(grains, rng, t, 1200.0, 3500.0, 0.002, 0.005,
                 0.15 + 0.85 * std::pow(rng.uniform(), 2.0));
      });
  // The pot answers each lentil with a faint ring.
  Biquad ring1 = Biquad::makeBandpass(1250.0, 30.0), ring2 = Biquad::makeBandpass(2700.0, 30.0);
  // The bed is added beside the resonators and not fed to them, so only the grains make the pot
  // ring. At Q 30 the 1250 Hz one rings with a time constant of 30 / (π * 1250), about 7.6 ms.
  Buf bed = noise(rng, 1.0, false, {Biquad::makeBandpass(2000.0, 0.8)});
  for (int j = 0; j < grains.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    // The dry value is kept because both resonators need it and its slot is overwritten.
    double g = grains.s[u];
    grains.s[u] =
        g + 1.5 * ring1.tick(g) + 1.0 * ring2.tick(g) + 0.3 * density(toSeconds(j)) * bed[u];
  }
  return grains.s;
}

// Seven soft thuds, each with its own random pitches.
Buf vegetables() {
  Track tr(0.6);
  Rng rng(2005);
  const double times[] = {0.0, 0.05, 0.11, 0.16, 0.24, 0.31, 0.4};
  for (int k = 0; k < 7; ++k) {
    // The delay is at most 12 ms and the closest pieces are 50 ms apart, so their order never
    // changes.
    double at = times[k] + rng.range(0.0, 0.012);
    // Later pieces land more softly, from 1.0 down to 0.46 for the seventh.
    double g = 1.0 - 0.09 * k;
    addModes(tr, at, {{rng.range(160.0, 260.0), 1.0, 0.03}, {rng.range(500.0, 700.0), 0.3, 0.012}},
             g, 0.002);
    addNoiseBurst(tr, rng, at, Biquad::makeLowpass(1200.0), 0.001, 0.01, 0.6 * g);
    addNoiseBurst(tr, rng, at + 0.002, Biquad::makeBandpass(1800.0, 2.0), 0.001, 0.006, 0.25 * g);
  }
  return tr.s;
}

// Three turns of a grinder, made of very short, high grains over faint noise.
Buf pepper() {
  Track tr(0.6);
  Rng rng(2006);
  // One bell curve per turn. The centres are 0.18 s apart, so neighbours hardly overlap: the peak
  // stays close to 1, which keeps 900 * density below the 1000 given to scatter, and halfway
  // between turns it drops to about 0.08.
  auto density = [](double t) {
    double d = 0.0;
    for (double c : {0.08, 0.26, 0.44}) d += std::exp(-std::pow((t - c) / 0.05, 2.0));
    return d;
  };
  scatter(
      rng, 0.0, 0.6, 1000.0, [&](double t) { return 900.0 * density(t); },
      [&](double t) {
        addGrain(tr, rng, t, 5000.0, 10000.0, 0.0004, 0.001, 0.2 + 0.8 * rng.uniform());
      });
  Buf bed = noise(rng, 0.6, false, {Biquad::makeHighpass(6000.0), Biquad::makeLowpass(11000.0)});
  Biquad soft = Biquad::makeLowpass(11000.0);
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    // Grains and bed pass through one low pass together, replacing the track in place.
    tr.s[u] = soft.tick(tr.s[u] + 0.3 * density(toSeconds(j)) * bed[u]);
  }
  return tr.s;
}

Buf turmeric() {
  Track tr(0.65);
  Rng rng(2011);
  // A soft, fine powder: two taps on the jar's bottom, each a dull knock and a puff that falls
  // in a hush, lower and smoother than the chilli's grit.
  auto density = [](double t) {
    double d = 0.0;
    for (double c : {0.1, 0.34}) d += std::exp(-std::pow((t - c) / 0.08, 2.0));
    return d;
  };
  for (double at : {0.03, 0.27})
    addModes(tr, at, {{rng.range(240.0, 280.0), 1.0, 0.02}, {640.0, 0.3, 0.01}}, 0.5, 0.002);
  Buf puff =
      noise(rng, 0.65, false, {Biquad::makeBandpass(2600.0, 0.6), Biquad::makeLowpass(6000.0)});
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    tr.s[u] += 0.45 * density(toSeconds(j)) * puff[u];
  }
  scatter(
      rng, 0.0, 0.65, 500.0, [&](double t) { return 420.0 * density(t); },
      [&](double t) {
        addGrain(tr, rng, t, 2500.0, 5500.0, 0.0004, 0.001, 0.15 + 0.35 * rng.uniform());
      });
  soften(tr, 8000.0);
  return tr.s;
}

// Three shakes 0.3 s apart; they share one rng, so no two use the same draws.
Buf shaker() {
  Track tr(0.9);
  Rng rng(2007);
  for (double at : {0.04, 0.34, 0.64}) {
    // The rush peaks 35 ms into the shake. By the window's end it has dropped to about 0.1% of its
    // peak, so closing the window cuts nothing off audibly.
    scatter(
        rng, at, at + 0.1, 3000.0,
        [&](double t) { return 2500.0 * std::exp(-std::pow((t - at - 0.035) / 0.025, 2.0)); },
        [&](double t) {
          addGrain(tr, rng, t, 3500.0, 8000.0, 0.0005, 0.0015, 0.2 + 0.8 * rng.uniform());
        });
    addNoiseBurst(tr, rng, at, Biquad::makeBandpass(5000.0, 1.0), 0.01, 0.03, 0.5);
    // The salt lands against the cap as the shake turns back.
    addModes(tr, at + 0.05, {{1900.0, 1.0, 0.006}, {3100.0, 0.5, 0.004}}, 0.4);
  }
  return tr.s;
}

// One set of metal partials struck three times, at falling gains and shrinking gaps of 75 and 55
// ms.
Buf lid() {
  Track tr(0.4);
  Rng rng(2008);
  const std::vector<Mode> metal{{420.0, 0.8, 0.16},   {1010.0, 1.0, 0.12}, {1580.0, 0.6, 0.09},
                                {2390.0, 0.45, 0.06}, {3270.0, 0.3, 0.04}, {4410.0, 0.18, 0.025}};
  // The lid lands, rocks on its rim and settles.
  const std::pair<double, double> bounces[] = {{0.0, 1.0}, {0.075, 0.45}, {0.13, 0.2}};
  for (auto [at, g] : bounces) {
    addNoiseBurst(tr, rng, at, Biquad::makeBandpass(2500.0, 0.7), 0.0003, 0.002, 0.6 * g);
    addModes(tr, at, metal, g);
  }
  // Filtering the finished track once, rather than each bounce, lets the filter run on through
  // overlapping rings.
  Biquad soft = Biquad::makeLowpass(7000.0);
  for (double& x : tr.s) x = soft.tick(x);
  return tr.s;
}

// A faint tick at 4 ms and the main click at 40 ms.
Buf switchClick() {
  Track tr(0.15);
  Rng rng(2009);
  // The knob leaves its detent with a small tick, then falls into the next with a click.
  addNoiseBurst(tr, rng, 0.004, Biquad::makeBandpass(3000.0, 1.2), 0.0003, 0.0012, 0.4);
  addModes(tr, 0.004, {{1700.0, 0.5, 0.004}}, 1.0);
  addNoiseBurst(tr, rng, 0.04, Biquad::makeBandpass(2500.0, 1.2), 0.0003, 0.0015, 1.0);
  addModes(tr, 0.04, {{1250.0, 1.0, 0.008}, {2900.0, 0.6, 0.005}, {5200.0, 0.25, 0.003}}, 1.0);
  // The low body needs a slower 1 ms attack, hence its own call.
  addModes(tr, 0.04, {{320.0, 0.3, 0.015}}, 1.0, 0.001);
  soften(tr, 9000.0);
  return tr.s;
}

// Bright hiss plus a narrower band around 4.5 kHz, under a quick rise and a long fall.
Buf steam() {
  Track tr(0.8);
  Rng rng(2010);
  Buf hiss = noise(
      rng, 0.8, false,
      {Biquad::makeHighpass(1800.0), Biquad::makeLowpass(7500.0), Biquad::makeLowpass(7500.0)});
  Buf focus = noise(rng, 0.8, false, {Biquad::makeBandpass(4500.0, 1.2)});
  Buf flutter = wobble(rng, 0.8, false, 12.0);
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    // At 0.8 s the fall has only reached exp(-0.74 / 0.35), about 12%, so this clip depends on the
    // 80 ms fade-out given in renderClips.
    double env = softRise(t, 0.06) * std::exp(-std::max(0.0, t - 0.06) / 0.35);
    tr.s[u] = env * (1.0 + 0.15 * flutter[u]) * (hiss[u] + 0.8 * focus[u]);
  }
  return tr.s;
}

// Noise scraped through a moving band, which in turn rings two narrow resonances.
Buf spoon() {
  Track tr(0.5);
  Rng rng(2011);
  Buf grit = wobble(rng, 0.5, false, 60.0);
  Biquad scrape;
  Biquad pot1 = Biquad::makeBandpass(1850.0, 40.0), pot2 = Biquad::makeBandpass(3300.0, 40.0);
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    // The band's centre makes one full swing between 1500 and 2900 Hz over the track, retuned
    // every 16 samples as in whoosh.
    if (j % 16 == 0) scrape.bandpass(2200.0 + 700.0 * std::sin(kTwoPi * t / 0.5), 4.0);
    // After 0.46 s the sine turns negative, and a negative number to the power 1.5 is not a
    // number. The max() prevents that and ends the stroke there.
    double stroke = std::pow(std::max(0.0, std::sin(kPi * t / 0.46)), 1.5);
    double s = scrape.tick(rng.bipolar()) * stroke * (0.6 + 0.4 * std::abs(grit[u]));
    // The resonators get the scrape after its envelope, so they can go on ringing when the stroke
    // has stopped.
    tr.s[u] = s + 2.0 * pot1.tick(s) + 1.5 * pot2.tick(s);
  }
  // The spoon touches the pot's side twice on its way round.
  const std::vector<Mode> clink{{2650.0, 1.0, 0.05}, {4900.0, 0.5, 0.03}, {7300.0, 0.25, 0.02}};
  addModes(tr, 0.08, clink, 0.35);
  addModes(tr, 0.36, clink, 0.25);
  return tr.s;
}

// Oil meeting a hot tawa: a soft glug from the bottle, then a hiss that flares and settles, with
// the crackle of the first drops.
Buf oilOnTawa() {
  const double len = 2.5;
  Track tr(len);
  Rng rng(2013);
  Buf hiss = noise(rng, len, false, {Biquad::makeHighpass(2200.0), Biquad::makeLowpass(8500.0)});
  Buf glug = noise(rng, len, false, {Biquad::makeBandpass(380.0, 3.0)});
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    double flare = softRise(t, 0.25) * std::exp(-std::max(0.0, t - 0.3) / 0.9);
    double pour = std::exp(-t / 0.25) * (0.6 + 0.4 * std::sin(kTwoPi * 7.0 * t));
    tr.s[u] = 0.5 * flare * hiss[u] + 0.6 * pour * glug[u];
  }
  scatter(
      rng, 0.1, len, 180.0, [](double t) { return 180.0 * std::exp(-t / 0.8); },
      [&](double t) {
        addNoiseBurst(tr, rng, t, Biquad::makeBandpass(rng.range(2500.0, 6500.0), 1.2), 0.0002,
                      rng.range(0.0004, 0.0018), 0.7 * std::pow(rng.uniform(), 2.0));
      });
  return tr.s;
}

// A dull thump of the table, then three ceramic contacts that grow weaker and closer together, at
// 0, 28 and 50 ms.
Buf plate() {
  Track tr(0.3);
  Rng rng(2012);
  const std::vector<Mode> ceramic{
      {1780.0, 0.5, 0.07}, {3050.0, 0.4, 0.05}, {4620.0, 0.25, 0.035}, {6380.0, 0.12, 0.02}};
  addModes(tr, 0.0, {{170.0, 1.0, 0.025}, {380.0, 0.4, 0.015}}, 0.6, 0.002);
  addNoiseBurst(tr, rng, 0.0, Biquad::makeLowpass(1500.0), 0.0008, 0.006, 0.5);
  // Set down on one edge, it rocks flat.
  const std::pair<double, double> contacts[] = {{0.0, 0.5}, {0.028, 0.3}, {0.05, 0.12}};
  for (auto [at, g] : contacts) {
    addModes(tr, at, ceramic, g);
    addNoiseBurst(tr, rng, at, Biquad::makeBandpass(3000.0, 1.0), 0.0003, 0.0015, g * 0.4);
  }
  return tr.s;
}

// A soft masher stroke: the head squashes into the potato with a dull thump and a wet squelch.
Buf masher() {
  Track tr(0.45);
  Rng rng(2013);
  addModes(tr, 0.01, {{85.0, 1.0, 0.05}, {170.0, 0.5, 0.03}, {260.0, 0.2, 0.02}}, 0.7, 0.004);
  addNoiseBurst(tr, rng, 0.01, Biquad::makeLowpass(900.0), 0.004, 0.03, 0.6);
  // The mash pushes up through the wires: a few small wet pops.
  scatter(
      rng, 0.03, 0.3, 60.0, [](double t) { return 50.0 * (1.0 - t / 0.3); },
      [&](double t) { addBubble(tr, t, rng.range(500.0, 1100.0), rng.range(0.05, 0.2), 0.3); });
  Buf squish = noise(rng, 0.45, false, {Biquad::makeBandpass(700.0, 1.2)});
  for (int j = 0; j < tr.size(); ++j) {
    double t = toSeconds(j);
    tr.s[static_cast<std::size_t>(j)] +=
        0.35 * strike(t, 0.02, 0.06) * squish[static_cast<std::size_t>(j)];
  }
  soften(tr, 6000.0);
  return tr.s;
}

// Flour sliding out of a mug: a soft, dry hiss with little puffs as it lands.
Buf flourPour() {
  Track tr(1.2);
  Rng rng(2014);
  auto density = [](double t) { return softRise(t, 0.2) * (1.0 - softRise(t - 0.8, 0.35)); };
  Buf hiss =
      noise(rng, 1.2, false, {Biquad::makeBandpass(2200.0, 0.5), Biquad::makeLowpass(6000.0)});
  Buf body = noise(rng, 1.2, false, {Biquad::makeLowpass(500.0)});
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double d = density(toSeconds(j));
    tr.s[u] = d * (0.35 * hiss[u] + 0.4 * body[u]);
  }
  scatter(
      rng, 0.1, 1.0, 30.0, [&](double t) { return 25.0 * density(t); },
      [&](double t) {
        addNoiseBurst(tr, rng, t, Biquad::makeLowpass(700.0), 0.005, 0.03, rng.range(0.1, 0.3));
      });
  soften(tr, 7000.0);
  return tr.s;
}

// The steamer's dome lid set on (or lifted off) its rim, and the steam that puffs out round it.
Buf steamer() {
  Track tr(1.2);
  Rng rng(2013);
  const std::vector<Mode> dome{{310.0, 0.8, 0.2},
                               {760.0, 1.0, 0.15},
                               {1230.0, 0.6, 0.11},
                               {1900.0, 0.4, 0.07},
                               {2750.0, 0.25, 0.05}};
  for (auto [at, g] : {std::pair{0.0, 1.0}, std::pair{0.09, 0.35}}) {
    addNoiseBurst(tr, rng, at, Biquad::makeBandpass(2200.0, 0.7), 0.0003, 0.002, 0.5 * g);
    addModes(tr, at, dome, g);
  }
  Buf hiss = noise(rng, 1.2, false, {Biquad::makeHighpass(2000.0), Biquad::makeLowpass(8000.0)});
  Buf flutter = wobble(rng, 1.2, false, 10.0);
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j) - 0.06;
    if (t < 0) continue;
    double env = softRise(t, 0.12) * std::exp(-t / 0.45);
    tr.s[u] += 0.45 * env * (1.0 + 0.2 * flutter[u]) * hiss[u];
  }
  soften(tr, 9000.0);
  return tr.s;
}

// Thick batter slides off a ladle or out of a jug: a soft, low stream and a few slow plops.
Buf batter() {
  Track tr(1.1);
  Rng rng(2014);
  Buf body = noise(rng, 1.1, false, {Biquad::makeLowpass(380.0), Biquad::makeLowpass(500.0)});
  Buf sheen = noise(rng, 1.1, false, {Biquad::makeBandpass(1100.0, 1.5)});
  Buf flutter = wobble(rng, 1.1, false, 5.0);
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    double env = softRise(t, 0.1) * (1.0 - softRise(t - 0.75, 0.3));
    tr.s[u] = env * (1.0 + 0.4 * flutter[u]) * (0.9 * body[u] + 0.12 * sheen[u]);
  }
  // Heavy drops fold into the batter below, lower and slower than water's bubbles.
  for (double at : {0.12, 0.3, 0.46, 0.63, 0.84}) {
    addBubble(tr, at + rng.range(0.0, 0.03), rng.range(160.0, 260.0), 0.5 + 0.4 * rng.uniform(),
              0.25);
  }
  soften(tr, 4000.0);
  return tr.s;
}

// ---------------------------------------------------------------------------------------------
// Loops: every tone runs a whole number of cycles per loop, noise is filtered around the seam,
// and events that run past the end continue at the start.

Buf machineLoop() {
  // Any tone frequency times this length must be a whole number, or the loop clicks at its seam.
  const double len = 2.0;
  Track tr(len, true);
  Rng rng(3001);
  Buf fan = noise(rng, len, true, {Biquad::makeLowpass(600.0)});
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    // 100 Hz and its multiples run 200, 400, 600 and 800 cycles in 2 s. The 1.5 Hz throb below
    // makes exactly 3.
    double hum = 0.3 * sine(100.0 * t) + 0.12 * sine(200.0 * t + 0.3) +
                 0.05 * sine(300.0 * t + 0.6) + 0.03 * sine(400.0 * t + 0.1);
    tr.s[u] = hum * (1.0 + 0.08 * sine(1.5 * t)) + 0.12 * fan[u];
  }
  // A bubble started near the end rings on at the start, because the track wraps.
  scatter(
      rng, 0.0, len, 20.0, [](double) { return 14.0; },
      [&](double t) { addBubble(tr, t, rng.range(180.0, 450.0), rng.range(0.12, 0.3)); });
  Biquad warm = Biquad::makeLowpass(4000.0);
  // On a looping track process() runs a warm-up round first, so even this last filter leaves the
  // seam closed.
  tr.process([&](double x) { return warm.tick(x); });
  return tr.s;
}

// Low roar with a little middle, flickering together, and a steady trace of hiss.
Buf fireLoop() {
  const double len = 2.0;
  Track tr(len, true);
  Rng rng(3002);
  Buf roar = noise(rng, len, true, {Biquad::makeLowpass(420.0), Biquad::makeLowpass(900.0)});
  Buf mid = noise(rng, len, true, {Biquad::makeBandpass(1200.0, 0.8)});
  Buf hiss = noise(rng, len, true, {Biquad::makeHighpass(4500.0), Biquad::makeLowpass(9000.0)});
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    // The whole numbers are cycles per loop, so over 2 s they give flickers from 1.5 to 9 Hz.
    // Having few common factors, they don't settle into an obvious beat.
    double flicker = loopWobble(t, len, {{3, 0.1}, {5, 0.7}, {8, 0.3}, {13, 0.9}, {18, 0.5}});
    tr.s[u] = (1.0 + 0.35 * flicker) * (roar[u] + 0.08 * mid[u]) + 0.012 * hiss[u];
  }
  return tr.s;
}

// About 160 bubbles per loop over a low rumble that swells slowly.
Buf boilingLoop() {
  const double len = 2.0;
  Track tr(len, true);
  Rng rng(3003);
  scatter(
      rng, 0.0, len, 100.0, [](double) { return 80.0; },
      [&](double t) {
        // Pitch is spread by ratio between 300 and 1400 Hz, with the middle near 648 Hz, and
        // squaring keeps loud bubbles rare.
        addBubble(tr, t, 300.0 * std::pow(1400.0 / 300.0, rng.uniform()),
                  0.05 + 0.45 * std::pow(rng.uniform(), 2.0), 0.1);
      });
  Buf rumble = noise(rng, len, true, {Biquad::makeLowpass(250.0)});
  Buf simmer = noise(rng, len, true, {Biquad::makeBandpass(900.0, 0.6)});
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    double swell = 1.0 + 0.3 * loopWobble(t, len, {{1, 0.2}, {3, 0.6}, {4, 0.0}});
    // Adds to the track, since the bubbles are already on it.
    tr.s[u] += swell * (0.35 * rumble[u] + 0.05 * simmer[u]);
  }
  return tr.s;
}

// Steady hiss first, then two layers of random bursts on top.
Buf fryingLoop() {
  const double len = 2.0;
  Track tr(len, true);
  Rng rng(3004);
  Buf hiss = noise(rng, len, true, {Biquad::makeHighpass(2500.0), Biquad::makeLowpass(9000.0)});
  for (int j = 0; j < tr.size(); ++j) {
    double t = toSeconds(j);
    double flutter = 1.0 + 0.3 * loopWobble(t, len, {{6, 0.0}, {11, 0.4}, {14, 0.8}, {22, 0.2}});
    // This assigns, so it has to run before the crackle and the spits are added.
    tr.s[static_cast<std::size_t>(j)] = 0.18 * flutter * hiss[static_cast<std::size_t>(j)];
  }
  // Fine crackle from the oil, and now and then a bigger spit.
  scatter(
      rng, 0.0, len, 600.0, [](double) { return 500.0; },
      [&](double t) {
        // Cubing the draw makes most crackles tiny: the median gain is 0.8 * 0.125 = 0.1.
        addNoiseBurst(tr, rng, t, Biquad::makeBandpass(rng.range(2000.0, 7000.0), 1.2), 0.0002,
                      rng.range(0.0003, 0.0015), 0.8 * std::pow(rng.uniform(), 3.0));
      });
  // About twelve spits per loop, longer and much louder than the crackle.
  scatter(
      rng, 0.0, len, 8.0, [](double) { return 6.0; },
      [&](double t) {
        addNoiseBurst(tr, rng, t, Biquad::makeBandpass(rng.range(1500.0, 3000.0), 1.0), 0.0003,
                      rng.range(0.002, 0.004), rng.range(0.6, 1.0));
      });
  return tr.s;
}

// Deep frying: a pan full of hot oil hisses louder than a shallow one, with a dense crackle
// and the soft pops of bubbles rising round the vadas.
Buf oilSizzle() {
  const double len = 2.0;
  Track tr(len, true);
  Rng rng(3007);
  Buf hiss = noise(rng, len, true, {Biquad::makeHighpass(1800.0), Biquad::makeLowpass(8000.0)});
  for (int j = 0; j < tr.size(); ++j) {
    double t = toSeconds(j);
    double swell = 1.0 + 0.25 * loopWobble(t, len, {{3, 0.1}, {7, 0.5}, {13, 0.3}});
    tr.s[static_cast<std::size_t>(j)] = 0.28 * swell * hiss[static_cast<std::size_t>(j)];
  }
  scatter(
      rng, 0.0, len, 1200.0, [](double) { return 1000.0; },
      [&](double t) {
        addNoiseBurst(tr, rng, t, Biquad::makeBandpass(rng.range(2500.0, 8000.0), 1.4), 0.0002,
                      rng.range(0.0003, 0.0012), 0.7 * std::pow(rng.uniform(), 3.0));
      });
  scatter(
      rng, 0.0, len, 40.0, [](double) { return 30.0; },
      [&](double t) {
        addBubble(tr, t, 700.0 * std::pow(2.0, rng.uniform()), 0.05 + 0.2 * rng.uniform(), 0.05);
      });
  return tr.s;
}

// A buzzing motor tone built from 14 harmonics, with pulsing blade noise and rumble.
Buf blenderLoop() {
  const double len = 2.0;
  Track tr(len, true);
  Rng rng(3005);
  Buf chop = noise(rng, len, true, {Biquad::makeBandpass(1600.0, 0.9)});
  Buf rumble = noise(rng, len, true, {Biquad::makeLowpass(150.0)});
  // Fifteen slots let harmonic k use index k directly. The weights are worked out once because
  // pow() in the sample loop would be slow.
  std::array<double, 15> weights{};
  for (int k = 1; k <= 14; ++k) weights[static_cast<std::size_t>(k)] = std::pow(k, -1.2);
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    // The motor labours and recovers twice a second; written as a closed-form phase, so the
    // pitch wobble still gives whole cycles per loop.
    double phase = 190.0 * t - 4.0 / (kTwoPi * 2.0) * std::cos(kTwoPi * 2.0 * t);
    // The phase's slope is 190 + 4 * sin(4πt), so the pitch sways between 186 and 194 Hz. Over 2 s
    // the swing cancels out and leaves 380 whole cycles.
    double motor = 0.0;
    for (int k = 1; k <= 14; ++k) motor += sine(k * phase) * weights[static_cast<std::size_t>(k)];
    // 11.5 Hz looks odd but makes exactly 23 cycles in the 2 s loop.
    double blades = 0.8 + 0.2 * sine(11.5 * t);
    tr.s[u] = 0.35 * motor + 0.5 * blades * chop[u] + 0.25 * rumble[u] + 0.02 * sine(8.0 * phase);
  }
  Biquad soft = Biquad::makeLowpass(3000.0);
  tr.process([&](double x) { return soft.tick(x); });
  return tr.s;
}

// A rumble and a rougher texture that swell with each stroke of the pin, over a loop of just one
// second.
Buf rollingLoop() {
  const double len = 1.0;
  Track tr(len, true);
  Rng rng(3006);
  Buf rumble = noise(rng, len, true, {Biquad::makeLowpass(260.0, 0.8)});
  Buf texture =
      noise(rng, len, true, {Biquad::makeBandpass(700.0, 1.0), Biquad::makeLowpass(1800.0)});
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    // Forward and back once a second; the pin turns nine times in that second.
    double stroke = 0.25 + 0.75 * std::pow(std::sin(kPi * t / 0.5), 2.0);
    // Only the texture follows the pin's turning; the low rumble stays even.
    double turn = 1.0 + 0.5 * sine(9.0 * t);
    tr.s[u] = stroke * (rumble[u] + 0.3 * turn * texture[u]);
  }
  // A soft bump where the pin changes direction.
  addModes(tr, 0.02, {{110.0, 1.0, 0.03}}, 0.25, 0.004);
  // The strokes are quietest at 0 and 0.5 s, and both bumps come 20 ms after such a turning point.
  addModes(tr, 0.52, {{110.0, 1.0, 0.03}}, 0.25, 0.004);
  return tr.s;
}

// The kneading machine: a low, labouring motor and the dough slapping the bowl as the hook
// turns it round twice a second.
Buf kneadingLoop() {
  const double len = 2.0;
  Track tr(len, true);
  Rng rng(3007);
  Buf grind = noise(rng, len, true, {Biquad::makeBandpass(400.0, 0.7)});
  for (int j = 0; j < tr.size(); ++j) {
    auto u = static_cast<std::size_t>(j);
    double t = toSeconds(j);
    // The motor slows a little under each push of the dough: its phase, written in closed
    // form, still gives whole cycles per loop.
    double phase = 80.0 * t - 3.0 / (kTwoPi * 2.0) * std::cos(kTwoPi * 2.0 * t);
    double motor = 0.4 * sine(phase) + 0.2 * sine(2.0 * phase + 0.2) +
                   0.1 * sine(3.0 * phase + 0.5) + 0.05 * sine(5.0 * phase);
    double load = 0.8 + 0.2 * sine(2.0 * t / 1.0 + 0.25);
    tr.s[u] = load * motor + 0.12 * grind[u];
  }
  for (double at : {0.1, 0.6, 1.1, 1.6}) {
    addModes(tr, at, {{110.0, 1.0, 0.04}, {230.0, 0.4, 0.025}}, 0.45, 0.006);
    addNoiseBurst(tr, rng, at, Biquad::makeLowpass(1200.0), 0.004, 0.025, 0.35);
  }
  soften(tr, 4000.0);
  return tr.s;
}

// ---------------------------------------------------------------------------------------------
// Menu music: sixteen bars at 120 bpm in D, a plucked melody over a drone and light tabla.
// Rendered onto a looping track, so every tail from the last bar rings on into the first.

struct Note {
  // Length in beats of kBeat seconds. Keep to multiples of 0.5: menuMusic tests for whole beats by
  // exact comparison.
  double beats;
  int degree;  // semitones above D4; kRest for a rest
  // Handed on to pluck; notes that differ only in this are rendered separately.
  double glide = 0.0;
};
// Must stay outside the degrees in use, which run from -2 to 14.
constexpr int kRest = 99;

// Strings the bars together in playing order. Each bar adds up to 4 beats, so the sixteen fill the
// 64-beat track exactly; a bar of another length would shift the melody against the drone and
// tabla. Repeated phrases name the same bar again.
std::vector<Note> melody() {
  const std::vector<Note> bar1{{1, 7}, {0.5, 9}, {0.5, 7}, {1, 4}, {0.5, 2}, {0.5, 4}};
  const std::vector<Note> bar2{{1.5, 7, -3}, {0.5, 4}, {1, 2}, {1, 0}};
  const std::vector<Note> bar3{{0.5, 2}, {0.5, 4}, {1, 7}, {1, 9}, {1, 12}};
  const std::vector<Note> bar4{{0.5, 9}, {0.5, 7}, {1, 4}, {2, 7, 2}};
  const std::vector<Note> bar7{{0.5, 4}, {0.5, 2}, {1, 0}, {0.5, -2}, {0.5, 0}, {1, 2}};
  const std::vector<Note> bar8{{3, 0, 2}, {1, kRest}};
  const std::vector<Note> bar9{{1, 12}, {0.5, 12}, {0.5, 10}, {1, 9}, {1, 7}};
  const std::vector<Note> bar10{{0.5, 9}, {0.5, 10}, {1, 12}, {1, 14, -2}, {1, 12}};
  const std::vector<Note> bar11{{0.5, 10}, {0.5, 9}, {1, 7}, {0.5, 4}, {0.5, 7}, {1, 9}};
  const std::vector<Note> bar12{{3, 7, 2}, {1, kRest}};
  const std::vector<Note> bar16{{2, 0}, {1, 2}, {1, 4}};
  std::vector<Note> all;
  for (const auto* bar : {&bar1, &bar2, &bar3, &bar4, &bar1, &bar2, &bar7, &bar8, &bar9, &bar10,
                          &bar11, &bar12, &bar1, &bar2, &bar7, &bar16})
    all.insert(all.end(), bar->begin(), bar->end());
  return all;
}

// Seconds per beat at 120 bpm.
constexpr double kBeat = 0.5;
constexpr int kBars = 16;
constexpr double kTonic = 62.0;  // D4

Buf menuMusic() {
  // 16 * 4 * 0.5 = 32 s, the length to which all loop-synchronous pitches below are fitted.
  const double len = kBars * 4 * kBeat;
  Track tr(len, true);
  Rng rng(4001);

  // A repeated note is the same pluck again (as a player's would be, near enough), so each
  // distinct one is rendered once.
  std::map<std::tuple<int, double, double>, Buf> plucks;
  double beat = 0.0;
  for (const Note& n : melody()) {
    if (n.degree != kRest) {
      // Each note may come up to 8 ms late, never early.
      double at = beat * kBeat + rng.range(0.0, 0.008);
      // Rings 0.9 s past its written length, up to 2.2 s: a one-beat note gets 1.4 s, while a
      // three-beat one would get 2.4 s and is capped.
      double ring = std::min(2.2, n.beats * kBeat + 0.9);
      // Notes on a whole beat are accented. Halves are exact in binary, so the comparison with 0.0
      // is reliable.
      double gain = (beat - std::floor(beat) == 0.0 ? 0.5 : 0.42) * rng.range(0.92, 1.05);
      // Exact doubles work as key parts because equal notes compute them in the same way. Timing
      // and gain stay out of the key, as they are applied when mixing.
      auto key = std::tuple{n.degree, ring, n.glide};
      auto it = plucks.find(key);
      if (it == plucks.end())
        it = plucks.emplace(key, pluck(midiHz(kTonic + n.degree), ring, rng, n.glide)).first;
      tr.mix(it->second, at, gain);
    }
    // Rests move the time on too, so this stays outside the check.
    beat += n.beats;
  }

  // The drone: Pa, Sa, Sa, low Sa, one string a beat, all through.
  const Buf pa = tanpura(midiHz(kTonic - 17), 3.2), upperSa = tanpura(midiHz(kTonic - 12), 3.2),
            lowSa = tanpura(midiHz(kTonic - 24), 3.2);
  // Four strings to the bar; pointers let the upper Sa sound twice without a copy.
  const Buf* drone[] = {&pa, &upperSa, &upperSa, &lowSa};
  // The jitter of 4 ms either way can put the very first string before 0, where the looping track
  // wraps it onto the end.
  for (int b = 0; b < kBars * 4; ++b)
    tr.mix(*drone[b % 4], b * kBeat + 0.004 * rng.bipolar(), b % 4 == 2 ? 0.14 : 0.16);

  // Off-beat marimba in the second half, for lift.
  for (int b = kBars * 2; b < kBars * 4; ++b)
    tr.mix(marimba(midiHz(kTonic + (b % 2 == 0 ? 7 : 12)), 0.6, rng), (b + 0.5) * kBeat, 0.12);

  // Keherwa on tabla, one cycle of eight strokes a bar: Dha Ge Na Ti Na Ka Dhi Na.
  enum Bol { Dha, Ge, Na, Ti, Ka, Dhi };
  // Eight strokes of half a beat, 0.25 s each, fill a 2 s bar.
  const Bol theka[] = {Dha, Ge, Na, Ti, Na, Ka, Dhi, Na};
  const double step = kBeat / 2.0;
  const double sa = midiHz(kTonic), geHz = midiHz(kTonic - 26);
  // Two takes of every stroke, so repeats are not machine-identical.
  struct Stroke {
    Buf bayan, dayan;
    double bayanGain, dayanGain;
  };
  // Stored as two runs of six in the order of the Bol values, because play works out an index from
  // them. Reordering the enum or these entries alone would swap sounds.
  std::vector<Stroke> strokes;
  for (int take = 0; take < 2; ++take) {
    // The second take shifts some of the voice parameters slightly.
    double v = take * 0.02;
    strokes.push_back({bayan(geHz, 0.12 + v, 0.3, rng), dayan(sa, 0.22, 0.8, rng), 0.32, 0.2});
    // An empty buffer stands for a drum that is not struck.
    strokes.push_back({bayan(geHz, 0.15 + v, 0.32, rng), {}, 0.28, 0.0});
    strokes.push_back({{}, dayan(sa, 0.2 + v, 1.0, rng), 0.0, 0.17});
    strokes.push_back({{}, dayan(sa, 0.05, 0.6 - 2 * v, rng), 0.0, 0.12});
    strokes.push_back({{}, ka(rng), 0.0, 0.13});
    strokes.push_back({bayan(geHz, 0.1 + v, 0.28, rng), dayan(sa, 0.3, 0.45, rng), 0.3, 0.16});
  }
  // Plays one stroke with up to 3 ms of timing jitter and a varied gain, choosing a take at
  // random.
  auto play = [&](Bol bol, double at, double g) {
    at += rng.range(-0.003, 0.003);
    g *= rng.range(0.85, 1.05);
    // For Na, which is 2, the second take is entry 2 + 6 = 8.
    const Stroke& s = strokes[static_cast<std::size_t>(bol + 6 * rng.below(2))];
    if (!s.bayan.empty()) tr.mix(s.bayan, at, s.bayanGain * g);
    if (!s.dayan.empty()) tr.mix(s.dayan, at, s.dayanGain * g);
  };
  for (int bar = 0; bar < kBars; ++bar) {
    double at = bar * 4 * kBeat;
    // True for the 8th and the 16th bar.
    bool fill = bar % 8 == 7;
    // A fill bar plays only the first six strokes, leaving its last half second free.
    for (int k = 0; k < (fill ? 6 : 8); ++k) play(theka[k], at + k * step, k == 0 ? 1.0 : 0.85);
    // At the end of each half, "Ti Ra Ki Ta" in quick strokes rounds the phrase off.
    if (fill) {
      const Bol tirakita[] = {Ti, Ti, Ka, Ti};
      // Quick strokes at 1.5, 1.625, 1.75 and 1.875 s into the bar, twice the normal speed.
      for (int k = 0; k < 4; ++k) play(tirakita[k], at + 6 * step + k * step / 2.0, 0.75);
    }
  }

  // A faint pad breathing on the tonic and fifth; its pitches are rounded to whole cycles per
  // loop and it swells four times a loop.
  std::vector<double> padHz;
  for (double note : {kTonic - 12, kTonic - 5, kTonic}) {
    // Note 50 is about 146.83 Hz, or 4698.6 cycles in 32 s. Rounding to 4699 gives 146.844 Hz, too
    // small a change to hear, and closes the loop.
    double hz = std::round(midiHz(note) * len) / len;
    padHz.push_back(hz);
    // Three extra cycles per loop keep the twin seamless as well.
    padHz.push_back(hz + 3.0 / len);  // a slow beat against its twin
  }
  for (int j = 0; j < tr.size(); ++j) {
    double t = toSeconds(j);
    double pad = 0.0;
    for (std::size_t k = 0; k < padHz.size(); ++k)
      pad += (k % 2 == 0 ? 1.0 : 0.6) * sine(padHz[k] * t);
    // The swell moves between 0.4 and 1.0 and makes four whole cycles per loop.
    tr.s[static_cast<std::size_t>(j)] += 0.012 * pad * (0.7 + 0.3 * sine(4.0 * t / len));
  }

  // Comes last so that all layers share the room. The warm-up round fills the reverb with the end
  // of the piece before the first bar is written.
  addReverb(tr, 0.22, 0.84, 0.4);
  return tr.s;
}

}  // namespace

namespace {
// Every clip of the game and how it is made. Each recipe seeds its own noise, so a clip comes
// out the same whether it is rendered alone or with the others.
struct Recipe {
  const char* name;
  Clip (*make)();
};
const Recipe kRecipes[] = {
    {"buttonClick", [] { return oneShot("buttonClick", buttonClick(), 0.001); }},
    {"cheer1", [] { return oneShot("cheer1", cheer1(), 0.002, 0.15); }},
    {"cheer2", [] { return oneShot("cheer2", cheer2(), 0.002, 0.15); }},
    {"cheer3", [] { return oneShot("cheer3", cheer3(), 0.002, 0.15); }},
    {"cheer4", [] { return oneShot("cheer4", cheer4(), 0.002, 0.15); }},
    {"cheer5", [] { return oneShot("cheer5", cheer5(), 0.002, 0.15); }},
    {"menuMusic", [] { return loop("menuMusic", menuMusic()); }},
    {"pick", [] { return oneShot("pick", pick()); }},
    {"drop", [] { return oneShot("drop", drop()); }},
    {"snap", [] { return oneShot("snap", snap(), 0.001); }},
    {"whoosh", [] { return oneShot("whoosh", whoosh()); }},
    {"complete", [] { return oneShot("complete", complete(), 0.002, 0.08); }},
    {"end", [] { return oneShot("end", endFanfare(), 0.002, 0.15); }},
    {"cutting", [] { return oneShot("cutting", cutting(), 0.001); }},
    {"waterPour", [] { return oneShot("waterPour", waterPour(), 0.005, 0.05); }},
    {"ricePour", [] { return oneShot("ricePour", ricePour(), 0.005, 0.05); }},
    {"lentils", [] { return oneShot("lentils", lentils(), 0.005, 0.05); }},
    {"vegetables", [] { return oneShot("vegetables", vegetables(), 0.002, 0.04); }},
    {"pepper", [] { return oneShot("pepper", pepper(), 0.005, 0.04); }},
    {"shaker", [] { return oneShot("shaker", shaker(), 0.005, 0.04); }},
    {"turmeric", [] { return oneShot("turmeric", turmeric(), 0.005, 0.04); }},
    {"lid", [] { return oneShot("lid", lid(), 0.001, 0.06); }},
    {"switchClick", [] { return oneShot("switchClick", switchClick(), 0.002); }},
    {"machineLoop", [] { return loop("machineLoop", machineLoop()); }},
    {"fireLoop", [] { return loop("fireLoop", fireLoop()); }},
    {"boilingLoop", [] { return loop("boilingLoop", boilingLoop()); }},
    {"fryingLoop", [] { return loop("fryingLoop", fryingLoop()); }},
    {"oilSizzle", [] { return loop("oilSizzle", oilSizzle()); }},
    {"oilPour", [] { return oneShot("oilPour", oilPour(), 0.005, 0.06); }},
    {"blenderLoop", [] { return loop("blenderLoop", blenderLoop()); }},
    {"rollingLoop", [] { return loop("rollingLoop", rollingLoop()); }},
    {"steam", [] { return oneShot("steam", steam(), 0.005, 0.08); }},
    {"spoon", [] { return oneShot("spoon", spoon(), 0.005, 0.04); }},
    {"plate", [] { return oneShot("plate", plate(), 0.001, 0.04); }},
    {"steamer", [] { return oneShot("steamer", steamer(), 0.001, 0.08); }},
    {"batter", [] { return oneShot("batter", batter(), 0.005, 0.06); }},
    {"masher", [] { return oneShot("masher", masher(), 0.002, 0.04); }},
    {"flourPour", [] { return oneShot("flourPour", flourPour(), 0.005, 0.05); }},
    {"kneadingLoop", [] { return loop("kneadingLoop", kneadingLoop()); }},
    {"oilOnTawa", [] { return oneShot("oilOnTawa", oilOnTawa(), 0.005, 0.1); }},
};
}  // namespace

std::vector<std::string> clipNames() {
  std::vector<std::string> names;
  for (const Recipe& r : kRecipes) names.emplace_back(r.name);
  return names;
}

std::optional<Clip> renderClip(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return r.make();
  return std::nullopt;
}

std::vector<Clip> renderClips() {
  std::vector<Clip> clips;
  for (const Recipe& r : kRecipes) clips.push_back(r.make());
  return clips;
}

// Writes a 44-byte header and then the samples. Numbers are split by shifting, low byte first as
// WAV requires, so the result doesn't depend on the machine's byte order.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Expects at least four characters, which is why "fmt " carries a trailing space.
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.reserve(44 + dataBytes);
  tag("RIFF");
  // The size counts everything after its own field, so 44 - 8 = 36 bytes of header plus the data.
  // A 0.12 s clip has 5292 samples, 10584 data bytes, and gets 10620 here.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  // Length of the format block that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);  // bytes per second
  u16(2);                // bytes per frame
  u16(16);               // bits per sample
  tag("data");
  u32(dataBytes);
  // The cast keeps the two's complement bits, so -1 is written as FF FF.
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace soundgen
