// Each area of the game registers its own controller classes; install() calls them all.
#pragma once

namespace eng {
class World;
}

namespace game {

void installShell(eng::World& world);     // loading screen, fader, sound service, next button
void installMenus(eng::World& world);     // splash, main menu and its prompts, dish selection
void installMarket(eng::World& world);    // market shopping and vegetable cutting
void installPots(eng::World& world);      // rice, daal, the serving table and the rate prompt
void installPotatoes(eng::World& world);  // potato boiling, mashing and dough kneading
void installVada(eng::World& world);      // vada moulding and frying
void installParathas(eng::World& world);  // dough flattening, paratha filling and frying
void installIdli(eng::World& world);      // idli steaming and bean blending
void installMutton(eng::World& world);    // mutton paneer cooking

}  // namespace game
