/*
 * Gives the components their behaviour: world boxes for pictures and colliders, animation poses,
 * particles, sound voices and UI values. Animations and particle effects are not stepped each
 * frame; play() records the world time, and pose() or forEachParticle() works out the picture from
 * the time elapsed since. An audio source keeps the ids of its voices in the world's audio backend
 * and sends volumes there scaled by the player's mix. Buttons and scroll bars report to listeners,
 * and a scroll area moves its content before it passes the value to its bar.
 */
#include "engine/core/components.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"

namespace eng {

const char* drawLayerName(DrawLayer l) {
  return l == DrawLayer::Drag ? "Drag_Layer" : "Default_Layer";
}

// Also accepts the short "Default", which drawLayerName() never returns. On an unknown name *out
// keeps its old value.
bool drawLayerFromName(std::string_view name, DrawLayer* out) {
  if (name == "Default_Layer" || name == "Default") {
    *out = DrawLayer::Default;
    return true;
  }
  if (name == "Drag_Layer") {
    *out = DrawLayer::Drag;
    return true;
  }
  return false;
}

namespace {
// All four corners are transformed because under rotation any of them can be the outermost: a 2 by
// 1 rectangle turned 90 degrees gives a box 1 wide and 2 high.
Bounds rectBounds(const GameObject& o, float hw, float hh, Vec2 offset) {
  Affine m = o.worldMatrix();
  Vec3 c[4] = {{offset.x - hw, offset.y - hh, 0},
               {offset.x + hw, offset.y - hh, 0},
               {offset.x + hw, offset.y + hh, 0},
               {offset.x - hw, offset.y + hh, 0}};
  Bounds b{m.apply(c[0]), m.apply(c[0])};
  for (int i = 1; i < 4; ++i) b.encapsulate(m.apply(c[i]));
  return b;
}
}  // namespace

std::optional<Bounds> Sprite::bounds() const {
  if (!picture || !object().activeInHierarchy()) return std::nullopt;
  return rectBounds(object(), picture->width() / 2, picture->height() / 2, {});
}

std::optional<Bounds> BoxCollider::bounds() const {
  if (!object().activeInHierarchy()) return std::nullopt;
  return rectBounds(object(), size.x / 2, size.y / 2, offset);
}

bool animationKindFromName(std::string_view name, AnimationChannel::Kind* out) {
  using K = AnimationChannel::Kind;
  static const std::pair<std::string_view, K> names[] = {{"pulse", K::Pulse},
                                                         {"bob", K::Bob},
                                                         {"wiggle", K::Wiggle},
                                                         {"flicker", K::Flicker},
                                                         {"sway", K::Sway}};
  for (auto& [n, k] : names)
    if (n == name) {
      *out = k;
      return true;
    }
  return false;
}

// Replaying the current state restarts its clock. An unknown name only logs a warning, and the
// running state goes on. Of two states with one name the first is taken.
void AttentionAnimation::play(std::string_view stateName) {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) {
      current_ = static_cast<int>(i);
      startTime_ = world().time.time;
      return;
    }
  }
  world().log.warning("animation on '" + object().name + "' has no state '" +
                      std::string(stateName) + "'");
}

// Only a change from off to on restarts the clock, so enabling twice causes no jump. enabled_ has
// to be read before the base call.
void AttentionAnimation::setEnabled(bool e) {
  if (e && !enabled_) startTime_ = world().time.time;
  Component::setEnabled(e);
}

const AnimationState* AttentionAnimation::current() const {
  if (!enabled_ || states.empty()) return nullptr;
  // play() stores only indices it has found, so this holds as long as states is not shortened
  // afterwards.
  return &states[static_cast<size_t>(current_)];
}

// Channels of the same kind add up: scale and alpha multiply, offsets and degrees sum. With no
// current state the neutral pose is returned.
AttentionAnimation::Pose AttentionAnimation::pose() const {
  Pose p;
  const AnimationState* s = current();
  if (!s) return p;
  const float t = static_cast<float>(world().time.time - startTime_);
  for (const AnimationChannel& c : s->channels) {
    // A zero or negative period counts as one second, which avoids a division by zero.
    float period = c.period > 0 ? c.period : 1;
    float w = std::sin(2 * std::numbers::pi_v<float> * (t / period + c.phase));
    using K = AnimationChannel::Kind;
    switch (c.kind) {
      case K::Pulse:
        // The sine is mapped to 0..1, so the object only grows: amplitude 0.1 swings the scale
        // between 1 and 1.1. Flicker uses the same mapping downwards from full alpha.
        p.scale *= 1 + c.amplitude * (0.5f + 0.5f * w);
        break;
      case K::Bob:
        p.offset.y += c.amplitude * w;
        break;
      case K::Sway:
        p.offset.x += c.amplitude * w;
        break;
      case K::Wiggle:
        p.degrees += c.amplitude * w;
        break;
      case K::Flicker:
        p.alpha *= 1 - c.amplitude * (0.5f + 0.5f * w);
        break;
    }
  }
  return p;
}

void ParticleEffect::play() {
  played_ = true;
  startTime_ = world().time.time;
  // 1e300 stands for "no end"; stop() can still bring it forward to the present.
  stopTime_ = looping ? 1e300 : startTime_ + duration;
  world().trace.line(TraceType::Particle).str("object", object().name).str("op", "play");
}

void ParticleEffect::stop() {
  double now = world().time.time;
  // Emission is only ever cut short. Moving an end that has already passed would make isAlive()
  // true again for another lifetime.
  if (played_ && stopTime_ > now) stopTime_ = now;
  world().trace.line(TraceType::Particle).str("object", object().name).str("op", "stop");
}

bool ParticleEffect::isEmitting() const { return played_ && world().time.time < stopTime_; }

// The last particle may be born just before the stop: with duration 1 and lifetime 2 the effect is
// alive until 3 seconds after play().
bool ParticleEffect::isAlive() const { return played_ && world().time.time < stopTime_ + lifetime; }

namespace {
// A stable pseudo-random number in [0, 1) for a particle and a purpose.
float hash01(unsigned seed, long long index, unsigned salt) {
  unsigned long long x = static_cast<unsigned long long>(index) * 0x9E3779B97F4A7C15ull ^
                         (static_cast<unsigned long long>(seed) << 32) ^
                         (salt * 0xBF58476D1CE4E5B9ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}
}  // namespace

// Where a particle is `a` seconds after leaving `start` at (vx, vy): straight under gravity, or
// slowed by a drag proportional to its speed (the closed form of that flight).
Vec3 ParticleEffect::flight(Vec3 start, float vx, float vy, float a) const {
  if (drag <= 0) return {start.x + vx * a, start.y + vy * a - 0.5f * gravity * a * a, 0};
  const float k = drag;
  // The drag-shortened flight time, which approaches 1/k. With k = 2 and a = 1 it is about 0.43,
  // so a speed of 3 carries the particle 1.3 units instead of 3.
  const float reach = (1 - std::exp(-k * a)) / k;
  return {start.x + vx * reach, start.y + vy * reach - gravity / k * (a - reach), 0};
}

// n must not be 0, since n - 1 would wrap; the callers test for empty lists first.
size_t ParticleEffect::pick(long long index, int salt, size_t n) const {
  return std::min(n - 1, static_cast<size_t>(hash01(seed, index, salt) * static_cast<float>(n)));
}

void ParticleEffect::forEachParticle(const std::function<void(const Particle&)>& f) const {
  if (!played_ || lifetime <= 0) return;
  const double now = world().time.time;
  const double elapsed = now - startTime_;
  // Seconds after the start, not world time, like bornAt below.
  const double emitEnd = std::min(now, stopTime_) - startTime_;
  auto emit = [&](long long index, double bornAt) {
    double age = elapsed - bornAt;
    if (age < 0 || age >= lifetime) return;
    float a = static_cast<float>(age);
    float life = a / lifetime;
    // Each random property has its own salt, so they vary independently and repeat exactly on
    // every call. Direction 90 with spread 30 gives angles from 60 to 120 degrees.
    float angle =
        (direction + spread * (2 * hash01(seed, index, 1) - 1)) * std::numbers::pi_v<float> / 180;
    float v = speed * (1 + speedJitter * (2 * hash01(seed, index, 2) - 1));
    Vec3 start{area.x * (hash01(seed, index, 3) - 0.5f), area.y * (hash01(seed, index, 4) - 0.5f),
               0};
    Particle p;
    p.position = flight(start, std::cos(angle) * v, std::sin(angle) * v, a);
    p.size = lerp(sizeStart, sizeEnd, life);
    p.degrees = spin * a * (hash01(seed, index, 5) < 0.5f ? -1.0f : 1.0f);
    // With fadeStart 0.6 a particle at 0.8 of its life is half faded. From 1 upwards the colour
    // never fades; at 0 or below it fades over the whole life.
    const float fade = fadeStart > 0 && fadeStart < 1
                           ? std::max(0.0f, (life - fadeStart) / (1 - fadeStart))
                           : (fadeStart >= 1 ? 0.0f : life);
    p.color = lerp(colorStart, colorEnd, fade);
    if (!palette.empty()) {
      const Color& k = palette[pick(index, 6, palette.size())];
      p.color = {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
    }
    p.picture = pictures.empty() ? picture : pictures[pick(index, 7, pictures.size())];
    if (flutter > 0) {
      const float phase =
          2 * std::numbers::pi_v<float> *
          (flutter * a * (0.6f + 0.8f * hash01(seed, index, 8)) + hash01(seed, index, 9));
      // The width never falls below 0.15, so a piece seen edge-on does not vanish.
      p.squash = 0.15f + 0.85f * std::abs(std::cos(phase));
    }
    f(p);
  };
  // Burst particles take negative indices, so they share no random numbers with the steady stream,
  // which counts from 0.
  for (int i = 0; i < burst; ++i) emit(-1 - i, 0);
  if (rate > 0 && emitEnd > 0) {
    // Particle i is born at i / rate, strictly before emission ends: 1 second at rate 10 gives 0
    // to 9.
    long long last = static_cast<long long>(std::ceil(emitEnd * rate)) - 1;
    // Skips particles that have already expired, so a long loop costs no more than a short one.
    // After 5 seconds at rate 10 and lifetime 1 it starts at 40; emit() drops any that are just
    // too old.
    long long first = std::max(0LL, static_cast<long long>((elapsed - lifetime) * rate));
    for (long long i = first; i <= last; ++i) emit(i, static_cast<double>(i) / rate);
  }
}

AudioSource::~AudioSource() = default;

void AudioSource::setVolume(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  volume_ = v;
  if (traced)
    world()
        .trace.line(TraceType::Audio)
        .str("object", object().name)
        .str("op", "volume")
        .num("value", v);
  applyMix();
}

// A volume of 0.5 under a mix of 0.4 is heard at 0.2; volume_ itself stays free of the mix.
float AudioSource::heard(float v) const {
  const World::VolumeMix& m = world().volumeMix();
  return v * (music ? m.music : m.effects);
}

void AudioSource::applyMix() {
  if (voice_ >= 0) world().audio().setVolume(voice_, heard(volume_));
  for (VoiceId o : oneShots_) world().audio().setVolume(o, heard(volume_));
}

void AudioSource::setEnabled(bool e) {
  // Without this, a repeated enable would write another trace line and restart a playOnAwake
  // sound.
  if (e == enabled_) return;
  Component::setEnabled(e);
  if (traced)
    world()
        .trace.line(TraceType::Audio)
        .str("object", object().name)
        .str("op", e ? "enable" : "disable");
  // Only the main voice is cut; one-shots play out. The base call has to come first, because
  // play() does nothing while enabled_ is false.
  if (!e) {
    if (voice_ >= 0) world().audio().stop(voice_);
    voice_ = -1;
  } else if (playOnAwake) {
    play();  // a source that plays by itself starts again when it is switched back on
  }
}

void AudioSource::play() {
  if (!enabled_ || !object().activeInHierarchy()) return;
  if (traced) {
    auto line = world().trace.line(TraceType::Audio);
    line.str("object", object().name).str("op", "play");
    if (clip)
      line.str("clip", clip->name);
    else
      line.null("clip");
  }
  // The request is traced even without a clip, and a voice already sounding is left alone.
  if (!clip) return;
  // A source has one main voice, so playing again replaces it.
  if (voice_ >= 0) world().audio().stop(voice_);
  voice_ = world().audio().play(clip->id, loop, heard(volume_));
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
  if (!c || !enabled_ || !object().activeInHierarchy()) return;
  if (traced)
    world()
        .trace.line(TraceType::Audio)
        .str("object", object().name)
        .str("op", "play")
        .str("clip", c->name);
  // Finished one-shots are dropped here, which keeps the list from growing with every sound
  // played.
  std::erase_if(oneShots_, [&](VoiceId v) { return !world().audio().isPlaying(v); });
  VoiceId v = world().audio().play(c->id, false, heard(volume_ * volumeScale));
  if (v >= 0) oneShots_.push_back(v);
}

void AudioSource::stop() {
  if (traced) world().trace.line(TraceType::Audio).str("object", object().name).str("op", "stop");
  if (voice_ >= 0) world().audio().stop(voice_);
  voice_ = -1;
}

// Unlike stop(), this ends the one-shots as well.
void AudioSource::silence() {
  if (voice_ >= 0) world().audio().stop(voice_);
  voice_ = -1;
  for (VoiceId v : oneShots_) world().audio().stop(v);
  oneShots_.clear();
}

// voice_ keeps its id after a sound runs out, so the backend is asked. One-shots do not count.
bool AudioSource::isPlaying() const { return voice_ >= 0 && world().audio().isPlaying(voice_); }

void UIImage::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void UIButton::click() {
  if (!interactable || !enabled_ || !object().activeInHierarchy()) return;
  // A listener may load a scene or change the list: call a copy.
  auto copy = listeners_;
  for (auto& f : copy) f();
}

void ScrollBar::setValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Ends the loop when a listener sets the same value again; value_ is therefore stored before the
  // listeners run.
  if (v == value_) return;
  value_ = v;
  auto copy = listeners_;
  for (auto& f : copy) f(v);
}

float ScrollArea::normalizedPosition() const { return scrollBar ? scrollBar->value() : 0; }

void ScrollArea::setNormalizedPosition(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (content) {
    // How far the content overhangs the viewport. Content 10 wide in a viewport of 4 travels 6,
    // from x = 3 at value 0 to x = -3 at value 1.
    float travel = std::max(0.0f, contentWidth - rect.size.x);
    Vec3 p = content->localPosition();
    // value 0 shows the left end of the content
    p.x = (contentWidth - rect.size.x) / 2 - v * travel;
    // Content that fits is centred and does not move.
    if (travel == 0) p.x = 0;
    content->setLocalPosition(p);
  }
  // Comes last, so the bar's listeners find the content already in place.
  if (scrollBar) scrollBar->setValue(v);
}

}  // namespace eng
