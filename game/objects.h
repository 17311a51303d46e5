// Switches on scene objects that a scene's data may leave out: each does nothing for a null.
#pragma once

#include "engine/core/components.h"

namespace game {

inline void setActive(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// The object's attention animation (the wobble of what can be taken now), on or off.
inline void setAnimation(eng::GameObject* o, bool on) {
  if (!o) return;
  if (auto* a = o->get<eng::AttentionAnimation>()) a->setEnabled(on);
}

}  // namespace game
