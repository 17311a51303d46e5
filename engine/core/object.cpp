/*
 * Holds the object tree and derives world placement from it. Objects store local position, Euler
 * angles and scale; world values are worked out through the parents on every call, so moving a
 * parent needs no update of its children. Activation, destruction and new components are reported
 * to the World.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/components.h"
#include "engine/core/world.h"

namespace eng {

const char* componentKindName(ComponentKind k) {
  switch (k) {
#define X(id, str)        \
  case ComponentKind::id: \
    return str;
    TADKA_COMPONENT_KINDS(X)
#undef X
  }
  return "?";
}

World& Component::world() const { return owner_->world(); }

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Under an inactive parent only the flag changes. The world is told when the object really
  // becomes active, not when it is switched off.
  if (active && activeInHierarchy()) world_->onActivated(this);
}

GameObject* GameObject::findChild(std::string_view childName) const {
  for (GameObject* c : children_)
    if (c->name == childName) return c;
  return nullptr;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the links change, since these values depend on the current parent.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scl = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(pos);
    Quat parentRot = parent_ ? parent_->rotation() : Quat{};
    localEuler_ = (parentRot.conjugate() * rot).toEuler();
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // Per axis, world scale 2 under parent scale 4 gives 0.5; a zero parent axis cannot be divided
    // by, so the world scale is stored.
    localScale_ = {ps.x != 0 ? scl.x / ps.x : scl.x, ps.y != 0 ? scl.y / ps.y : scl.y,
                   ps.z != 0 ? scl.z / ps.z : scl.z};
  }
}

Affine GameObject::worldMatrix() const {
  Affine m = localMatrix();
  for (const GameObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->worldMatrix().apply(localPosition_);
}

void GameObject::setPosition(Vec3 p) {
  if (!parent_) {
    localPosition_ = p;
    return;
  }
  // A parent at x = 10 with scale 2 turns world x = 14 into local x = 2.
  localPosition_ = parent_->worldMatrix().inverse().apply(p);
}

Quat GameObject::rotation() const {
  Quat q = Quat::euler(localEuler_);
  for (const GameObject* p = parent_; p; p = p->parent_) q = Quat::euler(p->localEuler_) * q;
  return q;
}

void GameObject::setEuler(Vec3 worldEuler) {
  Quat target = Quat::euler(worldEuler);
  Quat parentRot = parent_ ? parent_->rotation() : Quat{};
  localEuler_ = (parentRot.conjugate() * target).toEuler();
}

// Multiplies axis by axis and ignores rotation, so it is inexact when a turned object sits under
// an uneven scale.
Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

bool GameObject::keepAcrossLoads() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  // A child's own flag has no effect while it has a parent.
  return root->keep_;
}

// Marks this object and goes down through its children; nothing is freed here, so pointers outlast
// the call.
void GameObject::destroy() {
  if (destroyPending_) return;
  destroyPending_ = true;
  for (GameObject* c : children_) c->destroy();
  world_->anyDestroyPending_ = true;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->onComponentAdded(raw);
}

std::optional<Bounds> GameObject::bounds() const {
  if (!activeInHierarchy()) return std::nullopt;
  // A disabled collider falls through to the sprite, but a sprite without a box ends the search.
  if (auto* col = get<BoxCollider>(); col && col->enabled()) return col->bounds();
  if (auto* sp = get<Sprite>()) return sp->bounds();
  UIRect rect;
  bool hasRect = false;
  if (auto* im = get<UIImage>())
    rect = im->rect, hasRect = true;
  else if (auto* b = get<UIButton>())
    rect = b->rect, hasRect = true;
  else if (auto* t = get<UIText>())
    rect = t->rect, hasRect = true;
  if (!hasRect) return std::nullopt;
  Affine m = worldMatrix();
  float hw = rect.size.x / 2, hh = rect.size.y / 2;
  // The box starts as one transformed corner and grows over the other three, so a 2 by 1 rectangle
  // turned 90 degrees about z gives a box 1 by 2.
  Bounds b{m.apply({-hw, -hh, 0}), m.apply({-hw, -hh, 0})};
  b.encapsulate(m.apply({hw, -hh, 0}));
  b.encapsulate(m.apply({hw, hh, 0}));
  b.encapsulate(m.apply({-hw, hh, 0}));
  return b;
}

}  // namespace eng
