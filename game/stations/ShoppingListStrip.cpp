/*
 * Each frame counts the active lines, sizes the scroll content to fit them, sets them out from its
 * left edge and fades those near or past the window's ends.
 */
#include "game/stations/ShoppingListStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace game {

void ShoppingListStrip::describe(eng::Fields& f) {
  f.field("area", area);
  f.field("spacing", spacing);
  f.field("shown", shown, eng::Access::Private);
}

void ShoppingListStrip::update() {
  if (!area || !area->content || spacing <= 0) return;
  eng::GameObject* content = area->content;
  int n = 0;
  for (eng::GameObject* line : content->children()) n += line->activeSelf();
  shown = n;
  const float view = area->rect.size.x;
  // With spacing 1.2, ten lines need 12 units; two need 2.4, and a wider window then sets the
  // width.
  area->contentWidth = std::max(view, n * spacing);
  area->setNormalizedPosition(area->normalizedPosition());

  const float left = -area->contentWidth / 2;
  const float centre = area->object().position().x;
  const float inside = view / 2 - spacing / 2;  // a line centred within this is whole
  int k = 0;
  for (eng::GameObject* line : content->children()) {
    if (!line->activeSelf()) continue;
    eng::Vec3 p = line->localPosition();
    p.x = left + spacing * (static_cast<float>(k) + 0.5f);
    line->setLocalPosition(p);
    ++k;
    const float out = std::abs(line->position().x - centre) - inside;
    setAlpha(line, std::clamp(1 - out / (spacing / 2), 0.0f, 1.0f));
  }
}

void ShoppingListStrip::setAlpha(eng::GameObject* o, float a) {
  if (auto* im = o->get<eng::UIImage>()) im->color.a = a;
  if (auto* t = o->get<eng::UIText>()) t->color.a = a;
  for (eng::GameObject* c : o->children()) setAlpha(c, a);
}

}  // namespace game
