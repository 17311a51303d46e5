// The two small controller classes the fixture scenes name: Probe binds one field of every kind,
// Recorder writes down what the world calls on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace eng::fixture {

// One of every kind of field a scene can bind, and a private one it must not.
class Probe final : public Controller {
 public:
  const char* className() const override { return "Probe"; }
  void describe(Fields& f) override {
    f.field("speed", speed);
    f.field("count", count);
    f.field("label", label);
    f.field("on", on);
    f.field("offset", offset);
    f.field("target", target);
    f.field("sprite", sprite);
    f.field("items", items);
    f.field("sound", sound);
    f.field("icon", icon);
    f.field("speaker", speaker);
    f.field("secret", secret, Access::Private);
  }
  float speed = 0;
  int count = 0;
  std::string label;
  bool on = false;
  Vec3 offset;
  GameObject* target = nullptr;
  Sprite* sprite = nullptr;
  std::vector<GameObject*> items;
  const AudioClip* sound = nullptr;
  const Picture* icon = nullptr;
  AudioSource* speaker = nullptr;
  int secret = 0;
};

// Writes what the world calls on it into a shared journal ("object:handler").
class Recorder final : public Controller {
 public:
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  const char* className() const override { return "Recorder"; }
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override {
    note("update");
    if (onUpdate) onUpdate(*this);
  }
  void onDestroy() override { note("destroy"); }
  std::function<void(Recorder&)> onUpdate;
  void note(const std::string& what) { journal_->push_back(object().name + ":" + what); }

 private:
  std::vector<std::string>* journal_;
};

}  // namespace eng::fixture
