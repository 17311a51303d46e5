// Station: the skeleton every kitchen station shares. A press picks the first eligible item, a
// drag tests the held item against its targets, a drop plays an automatic step; the release
// puts an unused item back; the completion cheers and shows the next button. A station class
// gives its own candidates, targets, phases and steps through the small overrides below.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/controller.h"
#include "game/stations/StationSteps.h"

namespace game {

class SoundManager;

struct StationConfig {
  const char* sceneEventName = "";  // analytics name of the scene
  float appearWait = 1.0f;          // game seconds before the station opens
  const char* nextButtonField = "button";
  const char* hintField = "indicator";  // the first hint's field (the market's `Indicator`)
  // The field of a finished step's particles (the frying pan's sparkles are `completePS1`).
  const char* completeEffectField = "completePS";
  bool hasSpoonRest = false;
  eng::Vec3 spoonRest;  // where a released spoon goes while `occupied`
  bool hasStoveSwitch = false;
};

class Station : public eng::Controller {
 public:
  explicit Station(StationConfig config) : config_(config) {}
  void describe(eng::Fields& f) final;
  void start() final;
  void update() final;

  // The three pointer handlers; a station gives what differs through the hooks below.
  void OnTouchBegin();
  void OnTouchMoved();
  void OnTouchEnded();
  void TaskComplete();

  const StationConfig& config() const { return config_; }

  // Fields every station has.
  eng::GameObject* selectedItem = nullptr;
  eng::Vec3 previousPosition;
  bool stop = true;
  eng::Vec3 location;
  eng::Vec3 lastPosition;
  const eng::AudioClip* completeSound = nullptr;
  eng::ParticleEffect* completePS = nullptr;
  const eng::AudioClip* endSound = nullptr;
  eng::ParticleEffect* endPS = nullptr;
  eng::GameObject* indicator = nullptr;
  eng::GameObject* indicator1 = nullptr;
  eng::GameObject* indicator2 = nullptr;
  eng::GameObject* indicator3 = nullptr;
  eng::GameObject* button = nullptr;  // the next button, named by the station's config

  // The stove switch of the stations that cook on a flame.
  eng::GameObject* switchButton = nullptr;
  const eng::AudioClip* switchSound = nullptr;
  eng::GameObject* onlight = nullptr;
  eng::GameObject* offlight = nullptr;
  eng::GameObject* fire = nullptr;
  eng::AudioSource* fireSound = nullptr;
  bool turnOn = false;
  bool useSwitch = false;
  bool occupied = false;  // a spoon released while true goes to the resting point

 protected:
  // The station's own fields, after the shared ones.
  virtual void describeStation(eng::Fields&) {}
  // Phase flags, counters and measures back to their start values.
  virtual void resetPhase() {}
  // What `Appear` does once its wait is over; by default the first hint shows and input opens.
  virtual eng::Routine open();
  // The press, after `location` is stored and the lock tested: the station's candidates.
  virtual void press() {}
  // Moves the held item with the pointer (some stations clamp, offset or move another object).
  virtual void follow();
  // Target tests of the held item; true when a drop ended the handling.
  virtual bool targets() { return false; }
  // Release step 1: the attention animations of what is pickable now.
  virtual void reenableAnimations() {}
  // Before the held item goes back (the market hides its copy and shows the shelf item).
  virtual void letGo(eng::GameObject*) {}
  // After the release's own steps (daal and mutton stop mixing, mash stops mashing).
  virtual void afterRelease() {}
  // Stove switch follow-ups.
  virtual void switchedOn() {}
  virtual void switchedOff() {}

  // Point test of the pointer against the item's sprite bounds (or collider bounds).
  bool hit(const eng::GameObject* item, bool useCollider = false) const;
  // Overlap of the held item's sprite bounds (or collider) with the target's bounds (collider,
  // else sprite); touching edges count.
  bool overlaps(const eng::GameObject* item, const eng::GameObject* target,
                bool itemCollider = false) const;
  // The pick: lock, hold, hint, animations off, click, drag layer, remembered position.
  void pick(eng::GameObject* item, bool lockWhileHeld = true, eng::GameObject* hint = nullptr,
            std::initializer_list<eng::GameObject*> quiet = {});
  // The same pick of an item that goes on wobbling, undisturbed, while it is carried.
  void pickWobbling(eng::GameObject* item, bool lockWhileHeld, eng::GameObject* hint);
  // The pick of a station's spoon: empty, with its own hint; full, with the serving hint
  // (indicator2 unless another is given), and it keeps the place it was last taken from empty
  // as its home.
  void pickSpoon(eng::GameObject* spoon, eng::GameObject* emptyHint,
                 eng::GameObject* fullHint = nullptr);
  // The stove switch as the press's only candidate while it is in play; true when it was.
  bool pressSwitch();
  // Ends the station: TaskComplete, then the next button after 1 s.
  void finish();

  static void setLayer(eng::GameObject* item, eng::DrawLayer layer);
  static void setAnimation(eng::GameObject* item, bool on);
  static void show(eng::GameObject* o, bool on = true);
  static void tint(eng::GameObject* o, eng::Color c);
  // The scale at once, without a tween (nothing without an object).
  static void scaleNow(eng::GameObject* o, eng::Vec3 scale);
  static eng::Sprite* spriteOf(eng::GameObject* o);
  static void play(eng::ParticleEffect* p);
  static void halt(eng::ParticleEffect* p);
  // A finished step: the completion particles and sound.
  void completeStep();
  void hideIndicators();
  void playEffect(const eng::AudioClip* clip);
  void playLoop(const eng::AudioClip* clip);
  void stopLoop();
  eng::Routine nextScene();
  // The hold ends at a drop: nothing is held, the hint goes; a slide under way learns of it.
  void dropped(eng::GameObject* hint);
  // The debug log line of a number, in its shortest form ("0.4").
  void logNumber(float v);
  // A scale tween on the axes the target names.
  eng::TweenId scaleTo(const ScaleTo& s, float seconds);

  // Automatic steps that stations play alike, with the station's own objects, points and
  // waits (StationSteps.h says what each does).
  eng::Routine pour(Pour p);
  eng::Routine slideIn(std::vector<Slide> slides, Arrival arrival, float afterSeconds = 0);
  void arrive(const Arrival& a, bool opens);
  eng::Routine liftLid(LidLift l);
  eng::Routine runMachine(Machine m);
  eng::Routine scoop(Scoop s);
  eng::Routine serve(Serve s);
  bool potSpoon(PotSpoon s);
  eng::Routine fill(Fill f);
  void closeSteamer(const Steamer& s);
  void openSteamer(const Steamer& s);
  // Per-frame measures and picks.
  static MeterTick advance(const Meter& m, float& value, bool counted, float* threshold = nullptr,
                           float* mirror = nullptr);
  static bool movedSinceReference(int& a, eng::Vec3& cpos, eng::Vec3 at);
  void followMeter(int& a, eng::Vec3& cpos, bool inBox, const ClampBox& box);
  static void takeTurns(const std::vector<eng::GameObject*>& pictures, int& n, int first,
                        int second, std::initializer_list<int> keep = {});
  int firstHit(const std::vector<eng::GameObject*>& items, bool useCollider = false) const;
  int firstOverlap(const std::vector<eng::GameObject*>& items, const eng::GameObject* with) const;
  void pickFromList(const std::vector<eng::GameObject*>& items, int i, bool lock,
                    eng::GameObject* hint);
  bool dropInto(eng::GameObject* item, std::vector<eng::GameObject*>& items,
                std::vector<eng::GameObject*>& inside, std::vector<eng::GameObject*>& shown,
                eng::GameObject* hint);
  int lift(const Grip& g, const std::vector<eng::GameObject*>& items);
  bool handOver(const Grip& g, eng::GameObject* carried, const eng::GameObject* target,
                std::vector<eng::GameObject*>& placed, eng::ParticleEffect* done);
  bool carryOne(Carry c);
  void shiver(const std::vector<eng::GameObject*>& items, float dx = 0.05f, float seconds = 0.5f);
  void stillShiver(const std::vector<eng::GameObject*>& items);

  // The shaker tips
  // over the pot at `high`, shakes twice down to `low` and up again while `contents` grows to
  // half and then full, tips back, and goes home hidden; at its own pace where one is given.
  eng::Routine shakeTwice(eng::GameObject* shaker, eng::Vec3 high, eng::Vec3 low,
                          eng::GameObject* contents, const eng::AudioClip* sound,
                          eng::ParticleEffect* particles, ShakePace pace = {});
  // The spoon goes above the pot, then down into it.
  eng::Routine dipSpoon(eng::GameObject* spoon, eng::Vec3 above, eng::Vec3 in);
  // The spoon goes above a bowl (over 1 s), is put on `layer` and turns by `turn` degrees to
  // empty into it.
  eng::Routine tipSpoon(eng::GameObject* spoon, eng::Vec3 above, eng::ParticleEffect* particles,
                        float turn = 30, eng::DrawLayer layer = eng::DrawLayer::Default);
  // The spoon is carried over everything to `to`, where it rests ready to be taken.
  eng::Routine carrySpoon(eng::GameObject* spoon, eng::Vec3 to, float seconds = 1);

 private:
  eng::Routine Appear();
  eng::Routine steamFor(Steamer s);
  StationConfig config_;
  // Drops so far and the item of the last one: an arrival doesn't open input under a step
  // that began while its item was still sliding.
  unsigned long long drops_ = 0;
  const eng::GameObject* lastDropped_ = nullptr;
};

}  // namespace game
