// The engine's components: what an object draws, how it collides, animates, emits, sounds and
// how it takes part in the UI. Controllers (the game's classes) are components too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"

namespace eng {

// A picture file (SVG or PNG) known by its file name without extension.
struct Picture {
  std::string name;
  std::string path;
  int pixelWidth = 0;  // 100 picture pixels are one world unit
  int pixelHeight = 0;
  float width() const { return pixelWidth / 100.0f; }
  float height() const { return pixelHeight / 100.0f; }
};

struct AudioClip {
  std::string name;
  std::string path;
  ClipId id = -1;
};

enum class DrawLayer { Default = 0, Drag = 1 };
const char* drawLayerName(DrawLayer l);
bool drawLayerFromName(std::string_view name, DrawLayer* out);

class Sprite final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Sprite;
  using KindBase = Sprite;
  ComponentKind kind() const override { return kKind; }
  const Picture* picture = nullptr;
  Color color;
  DrawLayer layer = DrawLayer::Default;
  int order = 0;
  // World box of the transformed picture rectangle; none without a picture or when inactive.
  std::optional<Bounds> bounds() const;
};

class BoxCollider final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::BoxCollider;
  using KindBase = BoxCollider;
  ComponentKind kind() const override { return kKind; }
  Vec2 size{1, 1};
  Vec2 offset;
  std::optional<Bounds> bounds() const;
};

// One looping channel of an attention animation.
struct AnimationChannel {
  enum class Kind { Pulse, Bob, Wiggle, Flicker, Sway };
  Kind kind = Kind::Pulse;
  float amplitude = 0.1f;  // scale fraction, world units, degrees or alpha
  float period = 1.0f;     // seconds
  float phase = 0;         // 0..1
};
bool animationKindFromName(std::string_view name, AnimationChannel::Kind* out);

struct AnimationState {
  std::string name;
  std::vector<AnimationChannel> channels;
};

// Named looping states; it changes only how the object is drawn, never its transform.
class AttentionAnimation final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::AttentionAnimation;
  using KindBase = AttentionAnimation;
  ComponentKind kind() const override { return kKind; }
  std::vector<AnimationState> states;  // the first is the default state
  void play(std::string_view stateName);
  void setEnabled(bool e) override;
  const AnimationState* current() const;
  // Offsets to apply when drawing, for the current game time.
  struct Pose {
    Vec3 offset;
    float scale = 1;
    float degrees = 0;
    float alpha = 1;
  };
  Pose pose() const;

 private:
  int current_ = 0;
  double startTime_ = 0;
};

// A data-driven emitter. Particles are a pure function of their emission index and age, so a
// playing effect costs nothing per frame until it is drawn.
class ParticleEffect final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::ParticleEffect;
  using KindBase = ParticleEffect;
  ComponentKind kind() const override { return kKind; }
  const Picture* picture = nullptr;
  float rate = 10;     // particles a second while emitting
  int burst = 0;       // particles at once when it plays
  float duration = 1;  // seconds of emission (ignored when looping)
  bool looping = false;
  float lifetime = 1;                       // seconds
  float speed = 1;                          // world units a second
  float speedJitter = 0.3f;                 // fraction
  float direction = 90;                     // degrees, 90 is up
  float spread = 30;                        // degrees either side
  float gravity = 0;                        // world units a second squared, downwards
  Vec2 area;                                // emission box around the object
  float sizeStart = 0.2f, sizeEnd = 0.05f;  // world units
  Color colorStart, colorEnd{1, 1, 1, 0};
  float spin = 0;  // degrees a second, random sign
  // Confetti: each particle takes one colour of the palette (times the colour above) and one of
  // the pictures (else `picture`); colour fades only after `fadeStart` of the lifetime; `drag`
  // (per second) slows the flight so pieces float down; `flutter` (turns a second) turns each
  // piece about its own vertical axis, so it narrows and widens as paper does falling.
  std::vector<Color> palette;
  std::vector<const Picture*> pictures;
  float fadeStart = 0;
  float drag = 0;
  float flutter = 0;
  // Sizes and offsets follow the object's world scale, so an effect under a picture that grows
  // in (the salt in the pot) shows with it and not before.
  bool scaleWithObject = false;
  bool playOnAwake = false;
  unsigned seed = 1;
  int drawOrder = 0;
  DrawLayer layer = DrawLayer::Default;

  void play();
  void stop();
  bool isEmitting() const;
  bool isAlive() const;  // emitting or particles still in flight

  struct Particle {
    Vec3 position;  // relative to the emitter
    float size;
    float degrees;
    Color color;
    const Picture* picture;  // this particle's own
    float squash = 1;        // width factor (flutter)
  };
  // Calls f for each live particle at the current game time.
  void forEachParticle(const std::function<void(const Particle&)>& f) const;

 private:
  Vec3 flight(Vec3 start, float vx, float vy, float age) const;
  size_t pick(long long index, int salt, size_t n) const;
  bool played_ = false;
  double startTime_ = 0;
  double stopTime_ = 0;  // emission end
};

class AudioSource final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::AudioSource;
  using KindBase = AudioSource;
  ComponentKind kind() const override { return kKind; }
  ~AudioSource() override;
  const AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  // A source that a service speaks for (the sound service writes its own lines) is not traced.
  bool traced = true;
  // Heard at the player's music volume (else at the effects volume), times its own.
  bool music = false;

  float volume() const { return volume_; }
  // Its voices again at its volume times the player's mix (after the mix changed).
  void applyMix();
  void setVolume(float v);
  void setEnabled(bool e) override;
  void setClip(const AudioClip* c) { clip = c; }
  void play();
  void playOneShot(const AudioClip* c, float volumeScale = 1);
  void stop();
  bool isPlaying() const;
  // Scene data: set before the source is heard, without a trace line.
  void setVolumeSilently(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  void setEnabledSilently(bool e) { enabled_ = e; }

 private:
  friend class World;
  // Ends its own voices, without a line: its object is going.
  void silence();
  float heard(float v) const;
  float volume_ = 1;
  VoiceId voice_ = -1;
  std::vector<VoiceId> oneShots_;
};

// A rectangle of UI, centred on the object, in world units before the object's scale.
struct UIRect {
  Vec2 size{1, 1};
};

class UIImage final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::UIImage;
  using KindBase = UIImage;
  ComponentKind kind() const override { return kKind; }
  enum class Fill { None, Horizontal, Radial };
  const Picture* picture = nullptr;  // none: a plain colour rectangle
  Color color;
  UIRect rect;
  Fill fill = Fill::None;
  bool fillFromRight = false;  // horizontal: fills from the right edge; radial: anticlockwise
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);  // clamped to 0..1
  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  bool raycastTarget = true;

 private:
  float fillAmount_ = 1;
};

class UIText final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::UIText;
  using KindBase = UIText;
  ComponentKind kind() const override { return kKind; }
  enum class Align { Left, Center, Right };
  std::string text;
  Color color{0.231f, 0.141f, 0.086f, 1};  // dark brown
  float fontSize = 0.4f;                   // world units of line height
  bool bold = false;
  Align align = Align::Center;
  UIRect rect;
};

class UIButton final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::UIButton;
  using KindBase = UIButton;
  ComponentKind kind() const override { return kKind; }
  bool interactable = true;
  UIRect rect;
  void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void removeAllListeners() { listeners_.clear(); }
  void click();  // what a press and release over the button does
  bool pressedLook() const { return pressed_; }

 private:
  friend class World;
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

class ScrollBar final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::ScrollBar;
  using KindBase = ScrollBar;
  ComponentKind kind() const override { return kKind; }
  UIRect rect;
  float handleSize = 0.3f;  // fraction of the track
  float value() const { return value_; }
  // Clamped to 0..1; listeners run when the value changes, from code as from a drag.
  void setValue(float v);
  void addListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }

 private:
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

// A horizontal strip whose content the player drags sideways; it drives its scroll bar.
class ScrollArea final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::ScrollArea;
  using KindBase = ScrollArea;
  ComponentKind kind() const override { return kKind; }
  UIRect rect;  // the viewport
  GameObject* content = nullptr;
  ScrollBar* scrollBar = nullptr;
  float contentWidth = 1;  // world units
  bool horizontal = true;  // scrolling on or off
  float normalizedPosition() const;
  void setNormalizedPosition(float v);

 private:
  friend class World;
  float dragStartX_ = 0;
  float dragStartValue_ = 0;
};

}  // namespace eng
