#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {
namespace {

// Decides which edge rule applies: a one-shot must begin and end near silence, while a loop must
// run from its last sample into its first without a break.
enum class Kind { OneShot, Loop };

// One row of the table. Both length limits are in seconds and are themselves allowed.
struct Expected {
  const char* name;
  Kind kind;
  double minSeconds, maxSeconds;
};

// The test library finds this by the argument's type, so it must stay in the same namespace as
// Expected. Without it a failure would show the struct's raw bytes instead of the clip's name.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// Every clip the game plays by name, with the length it was designed for.
const Expected kExpected[] = {
    {"buttonClick", Kind::OneShot, 0.08, 0.2}, {"cheer1", Kind::OneShot, 1.8, 2.2},
    {"cheer2", Kind::OneShot, 1.8, 2.2},       {"cheer3", Kind::OneShot, 1.8, 2.2},
    {"cheer4", Kind::OneShot, 1.8, 2.2},       {"cheer5", Kind::OneShot, 1.8, 2.2},
    {"menuMusic", Kind::Loop, 30.0, 60.0},     {"pick", Kind::OneShot, 0.1, 0.25},
    {"drop", Kind::OneShot, 0.12, 0.3},        {"snap", Kind::OneShot, 0.12, 0.3},
    {"whoosh", Kind::OneShot, 0.2, 0.45},      {"complete", Kind::OneShot, 0.6, 1.0},
    {"end", Kind::OneShot, 1.2, 1.8},          {"cutting", Kind::OneShot, 0.12, 0.3},
    {"waterPour", Kind::OneShot, 1.2, 1.8},    {"ricePour", Kind::OneShot, 0.9, 1.5},
    {"lentils", Kind::OneShot, 0.8, 1.2},      {"vegetables", Kind::OneShot, 0.45, 0.8},
    {"pepper", Kind::OneShot, 0.45, 0.8},      {"shaker", Kind::OneShot, 0.7, 1.1},
    {"lid", Kind::OneShot, 0.3, 0.55},         {"switchClick", Kind::OneShot, 0.1, 0.25},
    {"machineLoop", Kind::Loop, 1.5, 3.0},     {"fireLoop", Kind::Loop, 1.5, 3.0},
    {"boilingLoop", Kind::Loop, 1.5, 3.0},     {"fryingLoop", Kind::Loop, 1.5, 3.0},
    {"blenderLoop", Kind::Loop, 1.5, 3.0},     {"rollingLoop", Kind::Loop, 0.7, 1.5},
    {"steam", Kind::OneShot, 0.6, 1.0},        {"spoon", Kind::OneShot, 0.35, 0.7},
    {"plate", Kind::OneShot, 0.2, 0.45},       {"masher", Kind::OneShot, 0.3, 0.6},
    {"flourPour", Kind::OneShot, 0.9, 1.5},    {"kneadingLoop", Kind::Loop, 1.5, 3.0},
    {"oilSizzle", Kind::Loop, 1.5, 3.0},       {"oilPour", Kind::OneShot, 1.1, 1.6},
    {"oilOnTawa", Kind::OneShot, 2.2, 2.8},    {"steamer", Kind::OneShot, 1.0, 1.4},
    {"batter", Kind::OneShot, 0.9, 1.3},       {"turmeric", Kind::OneShot, 0.45, 0.8},
};

// Rendering takes a moment, and ctest runs every test in a process of its own: a clip is
// rendered when a test first asks for it, once per process, so each test renders only its own.
const Clip* findClip(const std::string& name) {
  static std::map<std::string, std::optional<Clip>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, renderClip(name)).first;
  return it->second ? &*it->second : nullptr;
}

// The top byte is widened before its shift because a value of 128 or more moved up 24 bits would
// not fit a signed int. For example, the bytes 68, 172, 0, 0 give 68 + 172 * 256 = 44100. Nothing
// checks the range, so the caller must know that the bytes exist.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

// Treats the samples as a ring, so a window may start before 0 and run across the loop's seam. The
// remainder of a negative number is negative in C++, hence the added n: with n = 1000, index -3
// becomes 997. The count must be above zero.
double rmsAround(const std::vector<std::int16_t>& s, long from, long count) {
  long n = static_cast<long>(s.size());
  double sum = 0.0;
  for (long i = 0; i < count; ++i) {
    double v = s[static_cast<std::size_t>(((from + i) % n + n) % n)];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(count));
}

class EveryClip : public ::testing::TestWithParam<Expected> {
 protected:
  // A function that returns a value cannot use the fatal assertions, so a missing clip is recorded
  // as a failure and an empty one is returned. The size check at the start of each test then stops
  // it. The empty clip is static so that the reference outlives the call.
  const Clip& clip() {
    const Clip* c = findClip(GetParam().name);
    if (c == nullptr) ADD_FAILURE() << "no clip named " << GetParam().name;
    static const Clip empty;
    return c != nullptr ? *c : empty;
  }
};

TEST_P(EveryClip, IsAMono16BitWavOfItsLengthAndKind) {
  const Clip& c = clip();
  ASSERT_FALSE(c.samples.empty());
  EXPECT_EQ(c.loop, GetParam().kind == Kind::Loop);
  double seconds = static_cast<double>(c.samples.size()) / kSampleRate;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);

  const std::vector<std::uint8_t> wav = encodeWav(c.samples);
  // The header takes 44 bytes and each sample two. This must hold before the fields are read,
  // since the readers do not check their range. With 1000 samples the file has 2044 bytes, the
  // RIFF size is 2036 and the data size 2000.
  ASSERT_EQ(wav.size(), 44 + 2 * c.samples.size());
  EXPECT_EQ(tag(wav, 0), "RIFF");
  EXPECT_EQ(le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(tag(wav, 8), "WAVE");
  EXPECT_EQ(tag(wav, 12), "fmt ");
  EXPECT_EQ(le32(wav, 16), 16u);
  EXPECT_EQ(le16(wav, 20), 1u) << "PCM";
  EXPECT_EQ(le16(wav, 22), 1u) << "mono";
  EXPECT_EQ(le32(wav, 24), 44100u);
  EXPECT_EQ(le32(wav, 28), 44100u * 2);
  EXPECT_EQ(le16(wav, 32), 2u);
  EXPECT_EQ(le16(wav, 34), 16u);
  EXPECT_EQ(tag(wav, 36), "data");
  EXPECT_EQ(le32(wav, 40), 2 * c.samples.size());
  // The samples come back out as they went in: signed, little-endian.
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    auto back = static_cast<std::int16_t>(le16(wav, 44 + 2 * i));
    // Stops at the first wrong sample, so a broken encoder gives one message for the clip instead
    // of thousands.
    if (back != c.samples[i])
      FAIL() << "sample " << i << " is " << back << ", not " << c.samples[i];
  }
}

TEST_P(EveryClip, PeaksNearMinusThreeDecibels) {
  const Clip& c = clip();
  ASSERT_FALSE(c.samples.empty());
  int peak = 0;
  for (std::int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Full scale is 32768, so the allowed range corresponds to peaks of roughly 20,700 to 26,000. A
  // silent clip gives minus infinity and fails the lower limit.
  double db = 20.0 * std::log10(peak / 32768.0);
  EXPECT_GE(db, -4.0);
  EXPECT_LE(db, -2.0);
}

TEST_P(EveryClip, NeverClicksAtItsEdges) {
  const Clip& c = clip();
  // Also protects the arithmetic below: it guarantees enough samples for the list of bends and for
  // at least one full window.
  ASSERT_GT(c.samples.size(), 1000u);
  const auto& s = c.samples;
  const long n = static_cast<long>(s.size());
  if (GetParam().kind == Kind::OneShot) {
    // A one-shot rises out of silence and falls back into it.
    EXPECT_LE(std::abs(s.front()), 100);
    EXPECT_LE(std::abs(s.back()), 100);
    return;
  }
  // A loop's seam must look like any other moment of it: the wave bends there no more sharply
  // than it usually does (a step or a kink both show as a large second difference)...
  auto at = [&](long i) { return static_cast<int>(s[static_cast<std::size_t>((i % n + n) % n)]); };
  // A steady slope gives 0, as in 10, 20, 30, where 30 - 40 + 10 = 0, while a jump such as 0, 0,
  // 500 gives 500. At i = 0 and 1 the index wraps, so those two bends take in samples from the
  // clip's end.
  auto bend = [&](long i) { return std::abs(at(i) - 2 * at(i - 1) + at(i - 2)); };
  std::vector<int> bends;
  for (long i = 2; i < n; ++i) bends.push_back(bend(i));
  std::sort(bends.begin(), bends.end());
  // Takes the value at 99.9 percent of the sorted list rather than the largest, so a few sharp
  // moments inside the clip cannot excuse a click at the seam.
  const int usual = bends[bends.size() * 999 / 1000];
  EXPECT_LE(bend(0), usual);
  EXPECT_LE(bend(1), usual);
  // ...and no dip: the 10 ms across it are no quieter than the quietest 10 ms inside.
  const long window = kSampleRate / 100;
  double quietest = 1e9;
  for (long at = 0; at + window <= n; at += window)
    quietest = std::min(quietest, rmsAround(s, at, window));
  // The window is centred on the seam, half from the clip's end and half from its start. The
  // factor leaves room for a natural difference of up to a fifth.
  EXPECT_GE(rmsAround(s, -window / 2, window), 0.8 * quietest);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryClip, ::testing::ValuesIn(kExpected),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundSet, HoldsOnlyKnownClipsEachOnce) {
  std::set<std::string> known, seen;
  for (const Expected& e : kExpected) known.insert(e.name);
  for (const std::string& name : clipNames()) {
    EXPECT_TRUE(known.count(name)) << name << " is made but the game never plays it";
    EXPECT_TRUE(seen.insert(name).second) << name << " is made twice";
  }
}

// What soundgen writes (every clip in one go) is what each clip is alone, name for name.
TEST(SoundSet, RendersTheSameSamplesEveryTime) {
  const std::vector<Clip> all = renderClips();
  const std::vector<std::string> names = clipNames();
  ASSERT_EQ(all.size(), names.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].name, names[i]);
    const Clip* alone = findClip(names[i]);
    ASSERT_NE(alone, nullptr) << names[i];
    EXPECT_EQ(all[i].loop, alone->loop) << names[i];
    EXPECT_TRUE(all[i].samples == alone->samples) << names[i] << " changed";
  }
  EXPECT_EQ(findClip("noSuchClip"), nullptr);
}

// The cheers are picked at random, so each must be a tune of its own, not a copy.
TEST(SoundSet, CheersDifferFromEachOther) {
  std::vector<const Clip*> cheers;
  for (const char* name : {"cheer1", "cheer2", "cheer3", "cheer4", "cheer5"}) {
    cheers.push_back(findClip(name));
    ASSERT_NE(cheers.back(), nullptr) << name;
  }
  for (std::size_t a = 0; a < cheers.size(); ++a) {
    for (std::size_t b = a + 1; b < cheers.size(); ++b) {
      const auto& x = cheers[a]->samples;
      const auto& y = cheers[b]->samples;
      double xy = 0.0, xx = 0.0, yy = 0.0;
      for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        xy += double(x[i]) * y[i];
        xx += double(x[i]) * x[i];
        yy += double(y[i]) * y[i];
      }
      // This is the correlation scaled by both energies, so loudness does not matter: an exact
      // copy gives 1, and so does a quieter or inverted one. The sums use doubles because products
      // of samples would soon overflow an int. Two silent clips would give 0 / 0, which also fails
      // the comparison.
      EXPECT_LT(std::abs(xy) / std::sqrt(xx * yy), 0.5)
          << cheers[a]->name << " sounds like " << cheers[b]->name;
    }
  }
}

}  // namespace
}  // namespace soundgen
