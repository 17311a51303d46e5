// Controller: a game class that runs on a scene object. It describes its fields once, in
// describe(): the scene loader binds the public ones by name, the runner's dump reads them all.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/components.h"
#include "engine/core/routine.h"

namespace eng {

enum class Access { Public, Private };

// Kinds of field value, for messages and the runner.
enum class FieldKind {
  Object,
  ObjectList,
  Number,
  Integer,
  Boolean,
  String,
  Vector,
  NumberList,
  VectorList,
  Clip,
  ClipList,
  Picture,
  PictureList
};

// Visits a controller's fields. Object and component references are reached through the
// object that holds them: `get` reads the current reference, `set` stores one.
class Fields {
 public:
  virtual ~Fields() = default;

  struct ObjectSlot {
    ComponentKind component;  // Controller means "any object"
    bool anyObject;
    std::function<GameObject*()> get;
    // Stores the object's index-th component of the kind (or the object); null clears.
    std::function<void(GameObject*, int index)> set;
  };
  struct ListSlot {
    ComponentKind component;
    bool anyObject;
    std::function<std::vector<GameObject*>()> get;
    std::function<void(const std::vector<GameObject*>&)> set;
  };

  virtual void objectRef(std::string_view name, const ObjectSlot& slot, Access a) = 0;
  virtual void objectList(std::string_view name, const ListSlot& slot, Access a) = 0;
  virtual void number(std::string_view name, float& v, Access a) = 0;
  virtual void integer(std::string_view name, int& v, Access a) = 0;
  virtual void boolean(std::string_view name, bool& v, Access a) = 0;
  virtual void string(std::string_view name, std::string& v, Access a) = 0;
  virtual void vector(std::string_view name, Vec3& v, Access a) = 0;
  virtual void numbers(std::string_view name, std::vector<float>& v, Access a) = 0;
  virtual void vectors(std::string_view name, std::vector<Vec3>& v, Access a) = 0;
  virtual void clip(std::string_view name, const AudioClip*& v, Access a) = 0;
  virtual void clips(std::string_view name, std::vector<const AudioClip*>& v, Access a) = 0;
  virtual void picture(std::string_view name, const Picture*& v, Access a) = 0;
  virtual void pictures(std::string_view name, std::vector<const Picture*>& v, Access a) = 0;

  // Typed helpers for controllers.
  void field(std::string_view n, float& v, Access a = Access::Public) { number(n, v, a); }
  void field(std::string_view n, int& v, Access a = Access::Public) { integer(n, v, a); }
  void field(std::string_view n, bool& v, Access a = Access::Public) { boolean(n, v, a); }
  void field(std::string_view n, std::string& v, Access a = Access::Public) { string(n, v, a); }
  void field(std::string_view n, Vec3& v, Access a = Access::Public) { vector(n, v, a); }
  void field(std::string_view n, std::vector<float>& v, Access a = Access::Public) {
    numbers(n, v, a);
  }
  void field(std::string_view n, std::vector<Vec3>& v, Access a = Access::Public) {
    vectors(n, v, a);
  }
  void field(std::string_view n, const AudioClip*& v, Access a = Access::Public) { clip(n, v, a); }
  void field(std::string_view n, std::vector<const AudioClip*>& v, Access a = Access::Public) {
    clips(n, v, a);
  }
  void field(std::string_view n, const Picture*& v, Access a = Access::Public) { picture(n, v, a); }
  void field(std::string_view n, std::vector<const Picture*>& v, Access a = Access::Public) {
    pictures(n, v, a);
  }
  void field(std::string_view n, GameObject*& v, Access a = Access::Public) {
    objectRef(
        n,
        {ComponentKind::Controller, true, [&v] { return v; }, [&v](GameObject* o, int) { v = o; }},
        a);
  }
  void field(std::string_view n, std::vector<GameObject*>& v, Access a = Access::Public) {
    objectList(n,
               {ComponentKind::Controller, true, [&v] { return v; },
                [&v](const std::vector<GameObject*>& l) { v = l; }},
               a);
  }
  template <typename C>
  requires std::is_base_of_v<Component, C> &&
      (!std::is_same_v<C, Component>)void field(std::string_view n, C*& v,
                                                Access a = Access::Public) {
    objectRef(n,
              {kindOf<C>(), false, [&v]() -> GameObject* { return v ? &v->object() : nullptr; },
               [&v](GameObject* o, int k) { v = o ? o->template get<C>(k) : nullptr; }},
              a);
  }
  template <typename C>
  requires std::is_base_of_v<Component, C> &&
      (!std::is_same_v<C, Component>)void field(std::string_view n, std::vector<C*>& v,
                                                Access a = Access::Public) {
    objectList(n,
               {kindOf<C>(), false,
                [&v] {
                  std::vector<GameObject*> out;
                  for (C* c : v) out.push_back(c ? &c->object() : nullptr);
                  return out;
                },
                [&v](const std::vector<GameObject*>& l) {
                  v.clear();
                  for (GameObject* o : l) v.push_back(o ? o->template get<C>() : nullptr);
                }},
               a);
  }

  // The kind a field of component type C refers to (a controller class's is Controller).
  template <typename C>
  static constexpr ComponentKind kindOf() {
    return C::kKind;
  }
};

class Controller : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Controller;
  using KindBase = Controller;  // every component of this kind is a Controller
  ComponentKind kind() const override { return kKind; }
  virtual const char* className() const = 0;
  virtual void describe(Fields&) {}

  // Creation: after the whole scene is built and bound (shared instances register here).
  virtual void awake() {}
  // Scene start: the first frame after creation, once the object is active.
  virtual void start() {}
  // Every frame while enabled and active.
  virtual void update() {}
  virtual void onDestroy() {}

  bool started() const { return started_; }

 protected:
  // Shortcuts into the world for the game's code.
  RoutineId startRoutine(Routine r);
  void stopAllRoutines();
  Tweens& tweens() const;

 private:
  friend class World;
  bool awoken_ = false;
  bool started_ = false;
};

// Makes controllers by class name, for scene files.
class ControllerRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Controller>()>;
  void add(std::string className, Factory f);
  std::unique_ptr<Controller> make(std::string_view className) const;
  bool has(std::string_view className) const;
  std::vector<std::string> names() const;

 private:
  std::vector<std::pair<std::string, Factory>> entries_;
};

}  // namespace eng
