// ShoppingListStrip: keeps the market's shopping-list lines in one row. The lines still on the
// list close up from the left, the strip is as wide as they need, and a line that scrolls past
// either end of the window fades out instead of spilling over the panel.
#pragma once

#include "engine/core/controller.h"

namespace game {

class ShoppingListStrip final : public eng::Controller {
 public:
  const char* className() const override { return "ShoppingListStrip"; }
  void describe(eng::Fields& f) override;
  void update() override;

  eng::ScrollArea* area = nullptr;
  float spacing = 1.2f;  // world units from one line to the next
  int shown = 0;         // lines in the row after the last frame

 private:
  static void setAlpha(eng::GameObject* o, float a);
};

}  // namespace game
