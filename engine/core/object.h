// GameObject and Component: the scene graph. A World owns every object; an object owns its
// components and knows its parent and children. Handles (Ref) reach across frames safely.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class World;
class GameObject;

// Every component kind, listed once: its enum name (and class), and its key in scene files
// and messages. The engine's own kinds come in the order an object's components are built.
#define TADKA_ENGINE_COMPONENT_KINDS(X) \
  X(Sprite, "sprite")                   \
  X(BoxCollider, "collider")            \
  X(AttentionAnimation, "animation")    \
  X(ParticleEffect, "particles")        \
  X(AudioSource, "audio")               \
  X(UIImage, "image")                   \
  X(UIText, "text")                     \
  X(UIButton, "button")                 \
  X(ScrollBar, "scrollbar")             \
  X(ScrollArea, "scrollarea")
#define TADKA_COMPONENT_KINDS(X) TADKA_ENGINE_COMPONENT_KINDS(X) X(Controller, "controller")

enum class ComponentKind {
#define X(id, str) id,
  TADKA_COMPONENT_KINDS(X)
#undef X
};

const char* componentKindName(ComponentKind k);

class Component {
 public:
  virtual ~Component() = default;
  virtual ComponentKind kind() const = 0;
  GameObject& object() const { return *owner_; }
  World& world() const;
  bool enabled() const { return enabled_; }
  virtual void setEnabled(bool e) { enabled_ = e; }

 protected:
  bool enabled_ = true;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

// A handle that goes null when its object is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p);  // NOLINT: handles are made from pointers implicitly
  T* get() const { return life_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  World& world() const { return *world_; }
  unsigned long long id() const { return id_; }

  // Active flags: own, and in hierarchy (own and every ancestor's).
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* findChild(std::string_view childName) const;
  // Re-parents; with worldPositionStays the world position, rotation and scale are kept,
  // otherwise the local values are kept. A null parent makes the object a root.
  void setParent(GameObject* newParent, bool worldPositionStays = true);

  // Transform. Rotation is stored as local Euler degrees (z, then x, then y).
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localEuler() const { return localEuler_; }
  void setLocalEuler(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;  // world
  Vec3 euler() const { return rotation().toEuler(); }
  void setEuler(Vec3 worldEuler);
  Vec3 lossyScale() const;
  Affine localMatrix() const {
    return Affine::trs(localPosition_, Quat::euler(localEuler_), localScale_);
  }
  Affine worldMatrix() const;

  // Kept across scene loads (roots only; a child goes with its root).
  bool keepAcrossLoads() const;
  void setKeepAcrossLoads(bool keep) { keep_ = keep; }

  // Destruction takes effect at the end of the frame, for this object and its children.
  void destroy();
  bool destroyPending() const { return destroyPending_; }

  template <typename T, typename... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <typename T>
  T* get() const {
    return get<T>(0);
  }
  // The index-th component of its type (an object may carry two audio sources).
  template <typename T>
  T* get(int index) const {
    for (auto& c : components_) {
      T* t = cast<T>(c.get());
      if (t && index-- == 0) return t;
    }
    return nullptr;
  }
  // A component as T, or null. The engine's own kinds are told by their kind, without RTTI
  // (this runs in every frame's bounds and overlap tests); controllers by their class.
  template <typename T>
  static T* cast(Component* c) {
    if constexpr (requires { T::kKind; }) {
      if (c->kind() != T::kKind) return nullptr;
      // The class that names the kind is every component of it; a class derived from it
      // (a game's controller) still needs asking.
      if constexpr (std::is_same_v<T, typename T::KindBase>) return static_cast<T*>(c);
    }
    return dynamic_cast<T*>(c);
  }
  Component* get(ComponentKind kind, int index = 0) const {
    for (auto& c : components_)
      if (c->kind() == kind && index-- == 0) return c.get();
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Bounds the game's point and overlap tests use: the collider's, else the sprite's, else the
  // UI rectangle's. None when the object is inactive or has none of them.
  std::optional<Bounds> bounds() const;

  const std::shared_ptr<char>& life() const { return life_; }

 private:
  friend class World;
  friend class SceneLoader;
  void attach(std::unique_ptr<Component> c);
  World* world_;
  unsigned long long id_;
  bool active_ = true;
  bool keep_ = false;
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

template <typename T>
Ref<T>::Ref(T* p) : ptr_(p) {
  if (p) {
    if constexpr (std::is_base_of_v<GameObject, T>)
      life_ = p->life();
    else
      life_ = p->object().life();
  }
}

}  // namespace eng
