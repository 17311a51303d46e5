// Tweens: values moved over game time. Each tween belongs to its target object and dies with
// it, without its completion. Two tweens on one property are both kept; the later writes last.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;
class Sprite;
class UIImage;
class UIText;

enum class LoopType { Restart, Yoyo };

enum class TweenProperty {
  Position,  // world
  LocalPosition,
  LocalEuler,  // degrees
  LocalScale,
  SpriteAlpha,
  SpriteColor,
  ImageAlpha,
  ImageColor,
  TextAlpha,
  Custom,  // a float handed to a setter
};

struct TweenId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
};

class Tweens;

// Configures a tween just made; every setter returns the builder so calls chain.
class TweenBuilder {
 public:
  TweenBuilder(Tweens& t, TweenId id) : tweens_(t), id_(id) {}
  TweenBuilder& ease(Ease e);
  TweenBuilder& loops(int count, LoopType type = LoopType::Restart);  // -1: endless
  TweenBuilder& delay(float seconds);
  TweenBuilder& onComplete(std::function<void()> f);
  TweenBuilder& realtime(bool unscaled = true);  // advance in real time, not game time
  TweenBuilder& relative();                      // the end value is added to the start value
  TweenId id() const { return id_; }
  operator TweenId() const { return id_; }  // NOLINT

 private:
  Tweens& tweens_;
  TweenId id_;
};

class Tweens {
 public:
  TweenBuilder move(GameObject* target, Vec3 to, float seconds);
  TweenBuilder moveLocal(GameObject* target, Vec3 to, float seconds);
  TweenBuilder moveX(GameObject* target, float x, float seconds);
  TweenBuilder moveY(GameObject* target, float y, float seconds);
  // Adds degrees about z to the local rotation (negative turns clockwise).
  TweenBuilder rotateBy(GameObject* target, float degrees, float seconds);
  // Adds degrees about each local axis (the paratha flip turns about x).
  TweenBuilder rotateBy(GameObject* target, Vec3 degrees, float seconds);
  TweenBuilder rotateTo(GameObject* target, Vec3 euler, float seconds);
  TweenBuilder scale(GameObject* target, float uniform, float seconds);
  TweenBuilder scale(GameObject* target, Vec3 to, float seconds);
  TweenBuilder fade(Sprite* sprite, float alpha, float seconds);
  TweenBuilder color(Sprite* sprite, Color to, float seconds);
  TweenBuilder fade(UIImage* image, float alpha, float seconds);
  TweenBuilder color(UIImage* image, Color to, float seconds);
  TweenBuilder fade(UIText* text, float alpha, float seconds);
  // A float from `from` to `to`, handed to `set` each step; it belongs to `owner`.
  TweenBuilder value(GameObject* owner, float from, float to, float seconds,
                     std::function<void(float)> set);

  // Advances every tween made before this call; completions run in creation order.
  void update(float deltaTime, float unscaledDeltaTime);

  bool isActive(TweenId id) const;
  void kill(TweenId id);
  // Removes the target's tweens without their completions (complete = true: jump to the end
  // and run them).
  void kill(const GameObject* target, bool complete = false);
  void pause(const GameObject* target);
  void resume(const GameObject* target);
  // Stops the target's movement tweens from writing its position while they keep their time
  // and still complete (a picked item follows only the finger).
  void releasePosition(const GameObject* target);
  size_t count() const;

 private:
  friend class TweenBuilder;
  struct Tween {
    unsigned long long id;
    GameObject* target;
    void* component;  // sprite, image or text for their properties
    TweenProperty property;
    Vec3 fromV, toV;
    Color fromC, toC;
    int axes = 0;  // moveX/moveY: 1 x, 2 y, 0 all
    std::function<void(float)> setter;
    float duration;
    double elapsed = 0;  // double: a float sum of frame steps drifts a frame late
    double delayLeft = 0;
    Ease ease = kDefaultEase;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool isRelative = false;
    bool paused = false;
    bool unscaled = false;
    bool silent = false;
    bool dead = false;
    std::function<void()> onComplete;
  };
  TweenBuilder make(GameObject* target, void* component, TweenProperty p, Vec3 to, Color toC,
                    float seconds);
  Tween* find(TweenId id);
  const Tween* find(TweenId id) const;
  void start(Tween& t);
  void apply(Tween& t, float progress);
  std::vector<Tween> tweens_;
  unsigned long long nextId_ = 1;
  bool updating_ = false;
  bool needsCompact_ = false;
};

}  // namespace eng
