/*
 * Runs the cutting table: a button brings a vegetable to the counter, the player drags it to the
 * board, carries the knife to it and presses to cut, then carries the result to the plate. `stop`
 * locks input while things move, `useKnife` lets the knife be pressed, and `cutInHalf` decides
 * whether that press lifts the knife or cuts. `counter` holds the cutting pass and `part` the
 * place within it. The chilli has its own cut and is carried piece by piece; the other vegetables
 * end as one pile. After the fourth vegetable the station finishes.
 */
#include "game/stations/VegetableCutiing.h"

#include <algorithm>
#include <deque>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/shell/LoadingScene.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::GameObject;
using eng::Vec3;
using eng::waitTween;

namespace {

// Returns the one stored copy of a name, so describing the station again adds no strings. Index 0
// is written without a digit: "left", "left1" up to "left14", and with a suffix "right2a".
const std::string& sliceName(const char* side, int k, const char* suffix = "") {
  // Field names live as long as the program (a deque never moves what it holds).
  static std::deque<std::string> names;
  std::string n = std::string(side) + (k ? std::to_string(k) : "") + suffix;
  for (const std::string& s : names)
    if (s == n) return s;
  return names.emplace_back(std::move(n));
}

// Takes out the first match only and keeps the order of the rest, which matters for lists read by
// index or from the front.
template <typename T>
bool removeFrom(std::vector<T>& v, const T& x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}

template <typename T>
bool contains(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

constexpr Vec3 kCounter{-1.56f, 1.32f, 0};
constexpr Vec3 kOffLeft{-8, 1.32f, 0};
constexpr Vec3 kOnBoard{-0.29f, -1.06f, 0};
constexpr Vec3 kPlateOut{7.16f, 0.87f, 0};
constexpr Vec3 kPlateIn{3.14f, 0.87f, 0};
constexpr float kBeside = 0.15f;  // the knife stands this far left of the piece it cuts

}  // namespace

VegetableCutiing::VegetableCutiing() : Station(stationConfig("VegetableCutiing")) {}

void VegetableCutiing::describeStation(eng::Fields& f) {
  f.field("vegetables", vegetables);
  f.field("items", items);
  // Fifteen a side cover the whole tree of halves: 1 from the first cut, then 2, 4 and 8 from the
  // three passes.
  for (int k = 0; k < 15; ++k) {
    f.field(sliceName("left", k), L[static_cast<size_t>(k)]);
    f.field(sliceName("right", k), R[static_cast<size_t>(k)]);
  }
  // Slot 0 of these arrays gets no field; they are indexed 1 and 2 to line up with L and R.
  for (int k = 1; k <= 2; ++k) {
    f.field(sliceName("left", k, "a"), La[static_cast<size_t>(k)]);
    f.field(sliceName("right", k, "a"), Ra[static_cast<size_t>(k)]);
    f.field(sliceName("left", k, "t"), Lt[static_cast<size_t>(k)]);
    f.field(sliceName("right", k, "t"), Rt[static_cast<size_t>(k)]);
  }
  f.field("onionFinal", onionFinal);
  f.field("tomatoFinal", tomatoFinal);
  f.field("cheeseFinal", cheeseFinal);
  f.field("onionFinalP", onionFinalP);
  f.field("tomatoFinalP", tomatoFinalP);
  f.field("cheeseFinalP", cheeseFinalP);
  f.field("final", final, Access::Private);
  f.field("chilli", chilli);
  f.field("chilliPieces", chilliPieces);
  f.field("chilliArray", chilliArray);
  f.field("chilliArrayR", chilliArrayR);
  f.field("chilliArea", chilliArea);
  f.field("plate", plate);
  f.field("chilliPlateArea", chilliPlateArea);
  f.field("chilliPlateAreaR", chilliPlateAreaR);
  f.field("onionSprite", onionSprite);
  f.field("tomatoSprite", tomatoSprite);
  f.field("cheeseSprite", cheeseSprite);
  f.field("board", board);
  f.field("knife", knife);
  f.field("knifeCol", knifeCol);
  f.field("vegeButton", vegeButton);
  f.field("cuttingSound", cuttingSound);
  f.field("completePS1", completePS1);
  f.field("plates", plates);
  f.field("panel", panel);
  f.field("boundary", boundary);
  f.field("vege", vege, Access::Private);
  f.field("vegeObject", vegeObject, Access::Private);
  f.field("buttonPressed", buttonPressed, Access::Private);
  f.field("useKnife", useKnife, Access::Private);
  f.field("cutInHalf", cutInHalf, Access::Private);
  // Slot 0 is a filler so that the index equals the number in the name. The loop starts at 1, and
  // `part` may not grow past these eight entries without new names.
  static const char* const kParts[] = {"",      "part1", "part2", "part3",
                                       "part4", "part5", "part6", "part7"};
  for (size_t k = 1; k < part.size(); ++k) f.field(kParts[k], part[k], Access::Private);
  f.field("pickChilli", pickChilli, Access::Private);
  f.field("num", num, Access::Private);
  f.field("dist", dist, Access::Private);
  f.field("index", index, Access::Private);
  f.field("counter", counter, Access::Private);
  f.field("vegeCounter", vegeCounter, Access::Private);
}

void VegetableCutiing::awake() {
  // Each listener keeps its index for good, so entries of vegeButton may be set to null later but
  // not erased, or the index would no longer match the vegetable.
  for (size_t i = 0; i < vegeButton.size(); ++i)
    if (vegeButton[i])
      if (auto* b = vegeButton[i]->get<eng::UIButton>())
        b->addListener([this, i] { vegeButtonPressed(static_cast<int>(i)); });
  if (button)
    if (auto* b = button->get<eng::UIButton>()) b->addListener([this] { GoToNextScene(); });
}

void VegetableCutiing::resetPhase() {
  num = 0;
  dist = 0.5f;
  final = nullptr;
  buttonPressed = useKnife = cutInHalf = pickChilli = false;
  part.fill(false);
  index = counter = vegeCounter = 0;
}

// The station waits, then leaves input locked: it opens when a vegetable reaches the counter.
eng::Routine VegetableCutiing::open() { co_return; }

// Null entries belong to vegetables already finished, so turning the buttons on again leaves those
// out.
void VegetableCutiing::setButtons(bool on) {
  for (GameObject* b : vegeButton) {
    if (!b) continue;
    setAnimation(b, on);
    if (auto* u = b->get<eng::UIButton>()) u->interactable = on;
  }
}

void VegetableCutiing::vegeButtonPressed(int i) {
  if (i < 0 || static_cast<size_t>(i) >= vegetables.size() || !vegetables[static_cast<size_t>(i)])
    return;
  // `buttonPressed` means a vegetable has arrived at the counter and is still there; dropOnBoard
  // clears it when the vegetable leaves for the board.
  if (buttonPressed && !items.empty()) {
    // The one waiting leaves to the left; its button stays in play.
    GameObject* first = items.front();
    if (auto* s = first->get<eng::Sprite>()) s->color = {255, 255, 255, 0};
    first->setPosition(kOffLeft);
    if (auto* s = first->get<eng::Sprite>()) s->color = {255, 255, 255, 255};
    items.erase(items.begin());
  }
  // The buttons stay off for the one second of the slide, so a second press can't start another
  // vegetable on its way.
  setButtons(false);
  // Nothing can be dropped on the board while it slides in.
  stop = true;
  items.push_back(vegetables[static_cast<size_t>(i)]);
  GameObject* coming = items.front();
  tweens().move(coming, kCounter, 1.0f).onComplete([this, i] {
    buttonPressed = true;
    setButtons(true);
    vege = items.empty() ? nullptr : items.front();
    stop = false;
    // Set on arrival, not on the press: finishVegetable uses it to find the button to retire.
    index = i;
  });
}

// Five independent tests on the same press; a later hit replaces an earlier pick.
void VegetableCutiing::press() {
  if (!items.empty() && hit(items.front())) pick(items.front(), true, indicator);
  if (chilli && hit(chilli)) pick(chilli, true, indicator);
  if (pickChilli) {
    const int k = firstHit(chilliArrayR);
    if (k >= 0) {
      pickFromList(chilliArrayR, k, true, indicator1);
      // The place on the plate is found by the same index. chilliArrayR and chilliPlateArea lose
      // the same index with each drop, which keeps them aligned.
      num = k;
    }
  }
  if (knife && useKnife && hit(knife, true)) pressKnife();
  if (final && hit(final, true)) pick(final, true, indicator1);
}

bool VegetableCutiing::targets() {
  GameObject* held = selectedItem;
  // This test comes before the one by name, so a chilli from the counter goes through dropOnBoard,
  // which tells the knife it is a chilli.
  if (contains(items, held)) {
    if (!overlaps(held, board)) return false;
    dropOnBoard(held);
  } else if (held->name == "chilli") {
    if (!overlaps(held, board)) return false;
    dropChilliOnBoard(held);
  } else if (held == knife) {
    return snapKnife();
  } else if (contains(chilliArrayR, held)) {
    if (!overlaps(held, plate)) return false;
    dropChilliPiece(held);
  } else if (final && held->name == final->name) {
    if (!overlaps(held, plate, true)) return false;
    dropPile(held);
  } else {
    return false;
  }
  return true;
}

void VegetableCutiing::reenableAnimations() {
  if (useKnife) setAnimation(knife, true);
  // chilliCut clears `chilli` after its last cut, so the pieces move only once they can be picked
  // up.
  if (!chilli)
    for (GameObject* p : chilliArrayR) setAnimation(p, true);
  if (final && vege) setAnimation(pileOf(vege->name), true);
}

void VegetableCutiing::dropOnBoard(GameObject* item) {
  // They stay off until nextPlate has brought the plate back, so there is one vegetable in work at
  // a time.
  setButtons(false);
  show(indicator, false);
  selectedItem = nullptr;
  removeFrom(items, item);
  buttonPressed = false;
  if (completePS) completePS->play();
  playEffect(completeSound);
  setLayer(item, eng::DrawLayer::Default);
  if (item->name == "chilli") {
    show(item, false);
    show(chilliPieces);
    vegeObject = "chilli";
  } else {
    item->setPosition(kOnBoard);
    vegeObject = "object";
    if (vege) givePictures(vege->name);
    if (vege && vege->name == "tomato") world().log.info("done");
  }
  // Keeps the first set of quarters, since quarterSwap overwrites these slots of L and R. dropPile
  // puts them back for the next vegetable.
  for (int k = 1; k <= 2; ++k) {
    Lt[static_cast<size_t>(k)] = L[static_cast<size_t>(k)];
    Rt[static_cast<size_t>(k)] = R[static_cast<size_t>(k)];
  }
  vege = item;
  useKnife = true;
  setAnimation(knife, true);
  stop = false;
}

// A chilli held from somewhere other than the counter: it lies down in pieces, but the knife
// isn't told it is a chilli.
void VegetableCutiing::dropChilliOnBoard(GameObject* item) {
  setButtons(false);
  selectedItem = nullptr;
  setLayer(item, eng::DrawLayer::Default);
  show(item, false);
  show(chilliPieces);
  if (completePS) completePS->play();
  playEffect(completeSound);
  vege = item;
  useKnife = true;
  setAnimation(knife, true);
  stop = false;
}

// Dresses the shared pieces as the given vegetable. Each size has a pair of pictures, the even one
// for left and the odd one for right: 0 and 1 for the halves, up to 6 and 7 for the smallest. A
// name without a list changes nothing, and a piece whose picture is missing keeps the one it has.
void VegetableCutiing::givePictures(const std::string& name) {
  const std::vector<const eng::Picture*>* pics = name == "onion"    ? &onionSprite
                                                 : name == "tomato" ? &tomatoSprite
                                                 : name == "cheese" ? &cheeseSprite
                                                                    : nullptr;
  if (!pics) return;
  auto give = [pics](GameObject* o, size_t s) {
    if (!o || s >= pics->size()) return;
    if (auto* sp = o->get<eng::Sprite>()) sp->picture = (*pics)[s];
  };
  give(L[0], 0);
  give(R[0], 1);
  for (size_t k = 1; k <= 2; ++k) {
    give(L[k], 2);
    give(La[k], 2);
    give(R[k], 3);
    give(Ra[k], 3);
  }
  for (size_t k = 3; k <= 6; ++k) {
    give(L[k], 4);
    give(R[k], 5);
  }
  for (size_t k = 7; k <= 14; ++k) {
    give(L[k], 6);
    give(R[k], 7);
  }
}

void VegetableCutiing::dropChilliPiece(GameObject* piece) {
  show(indicator1, false);
  show(piece, false);
  // The filled place moves to chilliPlateAreaR, which is how nextPlate knows what to hide when the
  // plate is away.
  if (num >= 0 && static_cast<size_t>(num) < chilliPlateArea.size()) {
    GameObject* place = chilliPlateArea[static_cast<size_t>(num)];
    show(place);
    chilliPlateAreaR.push_back(place);
    chilliPlateArea.erase(chilliPlateArea.begin() + num);
  }
  removeFrom(chilliArrayR, piece);
  for (GameObject* p : chilliArrayR) setAnimation(p, true);
  selectedItem = nullptr;
  if (chilliPlateArea.empty()) {
    pickChilli = false;
    // The knife moves pieces off the front of chilliArray, so one still there was never cut loose;
    // it goes from the board with the last piece carried.
    if (!chilliArray.empty()) {
      show(chilliArray.front(), false);
      chilliArray.erase(chilliArray.begin());
    }
    finishVegetable();
  }
  stop = false;
}

GameObject* VegetableCutiing::pileOf(const std::string& vegeName) const {
  if (vegeName == "onion") return onionFinal;
  if (vegeName == "tomato") return tomatoFinal;
  if (vegeName == "cheese") return cheeseFinal;
  return nullptr;
}

void VegetableCutiing::dropPile(GameObject* pile) {
  show(pile, false);
  selectedItem = nullptr;
  show(indicator1, false);
  if (onionFinal && final->name == onionFinal->name)
    show(onionFinalP);
  else if (tomatoFinal && final->name == tomatoFinal->name)
    show(tomatoFinalP);
  else if (cheeseFinal && final->name == cheeseFinal->name)
    show(cheeseFinalP);
  final = nullptr;
  // Read before finishVegetable, which changes the count. Unless this was the fourth vegetable,
  // the quarters replaced by quarterSwap go back into L and R.
  const bool last = vegeCounter == 3;
  if (!last)
    for (size_t k = 1; k <= 2; ++k) {
      L[k] = Lt[k];
      R[k] = Rt[k];
    }
  finishVegetable();
  stop = false;
}

void VegetableCutiing::finishVegetable() {
  if (completePS1) completePS1->play();
  playEffect(completeSound);
  if (index >= 0 && static_cast<size_t>(index) < vegeButton.size()) {
    // A reference into the list, so that setting it to null below retires the button itself and
    // setButtons passes over it from then on.
    GameObject*& b = vegeButton[static_cast<size_t>(index)];
    if (b) {
      setAnimation(b, false);
      if (auto* u = b->get<eng::UIButton>()) u->interactable = false;
    }
    b = nullptr;
  }
  // Counts the vegetables finished before this one: at 0, 1 and 2 a fresh plate follows, at 3 the
  // table is cleared.
  if (vegeCounter == 3) {
    vegeCounter = 0;
    show(knife, false);
    useKnife = false;
    knife = nullptr;
    show(plate, false);
    show(panel, false);
    show(board, false);
    for (GameObject* p : plates) show(p);
    finish();
    return;
  }
  ++vegeCounter;
  startRoutine(nextPlate());
}

// ---- The knife ------------------------------------------------------------------------------

void VegetableCutiing::pressKnife() {
  // The knife has not been set beside a piece yet, so this press lifts it; snapBeside sets the
  // flag once it has arrived, and the next press cuts.
  if (!cutInHalf) {
    pick(knife, true, indicator);
    return;
  }
  // Cleared at once so that another press can't start a second cut while the knife comes down; the
  // cut routines set it again when the knife is ready.
  useKnife = false;
  setAnimation(knife, false);
  if (vegeObject == "chilli") {
    stop = true;
    playEffect(cuttingSound);
    startRoutine(chilliCut());
  } else if (vegeObject == "object") {
    startRoutine(vegetableCut());
  }
}

// Snaps the held knife beside the piece it cuts next; true when it did.
bool VegetableCutiing::snapKnife() {
  if (vegeObject == "object") {
    if (!overlaps(knifeCol, boundary, true)) return false;
    dropped(indicator);
    // The leftmost piece of the pass: the whole vegetable, then L[0], L[1] and L[3], matching the
    // first piece cutInPass takes.
    GameObject* anchor = counter == 0 ? vege : counter == 1 ? L[0] : counter == 2 ? L[1] : L[3];
    startRoutine(snapBeside(anchor, 1.0f));
    setAnimation(knife, true);
    return true;
  }
  if (vegeObject == "chilli") {
    if (chilliArea.empty() || !overlaps(knifeCol, chilliArea.front(), true)) return false;
    dropped(indicator);
    startRoutine(snapBeside(chilliArea.front(), 0.5f));
    return true;
  }
  return false;
}

eng::Routine VegetableCutiing::snapBeside(GameObject* anchor, float seconds) {
  co_await knifeTo(anchor, seconds);
  cutInHalf = true;
  stop = false;
}

// Moves the knife to the anchor's height and 0.15 to its left: for a vegetable on the board at
// -0.29, -1.06 it stops at -0.44, -1.06. Without an anchor it reckons from its own position.
eng::Routine VegetableCutiing::knifeTo(GameObject* anchor, float seconds) {
  const Vec3 a = anchor ? anchor->position() : knife->position();
  co_await waitTween(tweens().move(knife, {a.x - kBeside, a.y, 0}, seconds));
}

// It doesn't rise again by itself; the knifeTo or knifeRest that follows sets the height anew.
eng::Routine VegetableCutiing::knifeDown() {
  const Vec3 p = knife->position();
  co_await waitTween(tweens().move(knife, {p.x, p.y - 1, 0}, 0.5f));
}

eng::Routine VegetableCutiing::knifeRest(float seconds) {
  co_await waitTween(tweens().move(knife, previousPosition, seconds));
}

// The knife comes down; the next piece slides off along the chilli; the knife stands beside
// the next cut, or goes to rest after the last and the pieces can be carried.
eng::Routine VegetableCutiing::chilliCut() {
  co_await knifeDown();
  if (chilliArray.empty()) co_return;
  GameObject* piece = chilliArray.front();
  const Vec3 lp = piece->localPosition();
  co_await waitTween(tweens().moveLocal(piece, {lp.x + dist, lp.y, 0}, 0.5f));
  // Each piece slides less far than the one before: 0.5, then 0.35, then 0.2.
  dist -= 0.15f;
  // chilliArea holds the cuts still to make, in order. Dropping the front one makes the next cut
  // the target, and an empty list means the chilli is done.
  if (!chilliArea.empty()) chilliArea.erase(chilliArea.begin());
  if (!chilliArray.empty()) {
    chilliArrayR.push_back(chilliArray.front());
    chilliArray.erase(chilliArray.begin());
  }
  // `cutInHalf` stays set here, so the next press cuts again without the knife being carried back.
  if (!chilliArea.empty()) {
    co_await knifeTo(chilliArea.front(), 0.5f);
    useKnife = true;
    setAnimation(knife, true);
    stop = false;
    co_return;
  }
  co_await knifeRest(1.0f);
  // From here on press no longer tests the whole chilli, and with `pickChilli` set it tests the
  // pieces.
  chilli = nullptr;
  pickChilli = true;
  useKnife = false;
  cutInHalf = false;
  setAnimation(knife, false);
  for (GameObject* p : chilliArrayR) setAnimation(p, true);
  stop = false;
}

// One cut: the knife comes down, the piece gives way to its two halves, and the knife moves on
// beside the next piece of the pass or goes to rest at the pass's end.
eng::Routine VegetableCutiing::vegetableCut() {
  co_await knifeDown();
  playEffect(cuttingSound);
  // The first cut is a pass of its own: the whole gives way to L[0] and R[0], and the knife must
  // be carried back because `cutInHalf` is cleared. With the later passes of 2, 4 and 8 cuts, an
  // onion takes 15 cuts, a tomato or cheese 7.
  if (counter == 0) {
    world().log.info(part[1] ? "True" : "False");
    show(vege, false);
    show(L[0]);
    show(R[0]);
    counter = 1;
    co_await knifeRest(0.5f);
    cutInHalf = false;
    setAnimation(knife, true);
    useKnife = true;
    stop = false;
    co_return;
  }
  stop = true;
  // Copied because cutInPass raises `counter` at the end of a pass, and the choice below needs the
  // pass just cut.
  const int pass = counter;
  if (pass < 1 || pass > 3) co_return;
  if (GameObject* next = cutInPass(pass)) {
    co_await knifeTo(next, 0.5f);
    setAnimation(knife, true);
    useKnife = true;
    stop = false;
    co_return;
  }
  co_await knifeRest(0.5f);
  if (pass == 1)
    quarterSwap();
  else if (pass == 2)
    passTwoEnd();
  else
    passThreeEnd();
}

// Pass p cuts the pieces of the previous pass from left to right: piece k of pass p is
// (left or right)(2^(p-1) - 1 + k/2) and its halves are left and right (2^p - 1 + k). Returns
// the piece the knife moves on to, or none at the pass's end.
GameObject* VegetableCutiing::cutInPass(int pass) {
  const int pieces = 1 << pass;  // cuts in this pass
  // Where in the pass the knife stands, read from the flags as the rows are tried.
  int k = 0;
  // With part[1] clear the pass is at its first piece. After that, a set part[f] means piece f -
  // 1, and no flag from 2 up means the last piece. In pass 2 the cuts read: part[1] clear, part[2]
  // set, part[3] set, none set, giving k = 0, 1, 2, 3.
  if (!part[1]) {
    k = 0;
  } else if (pass == 1) {
    k = 1;
  } else {
    k = pieces - 1;
    for (int f = 2; f <= pieces && f <= 7; ++f)
      if (part[static_cast<size_t>(f)]) {
        k = f - 1;
        break;
      }
  }
  auto piece = [this, pass](int j) -> GameObject* {
    const size_t at = static_cast<size_t>((1 << (pass - 1)) - 1 + j / 2);
    return j % 2 == 0 ? L[at] : R[at];
  };
  // In pass 2 with k = 3, the piece hidden is R[2] and the halves shown are L[6] and R[6].
  const size_t halves = static_cast<size_t>((1 << pass) - 1 + k);
  show(piece(k), false);
  show(L[halves]);
  show(R[halves]);
  if (pass == 1) layHalves(k);
  const bool lastOfPass = k == pieces - 1;
  if (k == 0) {
    part[1] = true;
    if (pass > 1) part[2] = true;
  } else if (!lastOfPass) {
    // Moves the mark one piece on. The last piece gets no mark, since the search above falls back
    // to it when none is found.
    part[static_cast<size_t>(k + 1)] = false;
    if (k + 2 < pieces && k + 2 <= 7) part[static_cast<size_t>(k + 2)] = true;
  }
  if (!lastOfPass) return piece(k + 1);
  // Clearing part[1] starts the next pass at its first piece. After pass 3 it is passThreeEnd that
  // clears it.
  if (pass < 3) part[1] = false;
  counter = pass + 1;
  return nullptr;
}

// The first pass's halves lie apart, the cheese's wider.
void VegetableCutiing::layHalves(int k) {
  const bool cheese = vege && vege->name == "cheese";
  const float y = -1.08f;
  if (k == 0) {
    if (L[1]) L[1]->setPosition({cheese ? -1.72f : -1.3f, y, 0});
    if (R[1]) R[1]->setPosition({cheese ? -0.73f : -0.78f, y, 0});
  } else {
    if (L[2]) L[2]->setPosition({cheese ? 0.3f : 0.1f, y, 0});
    if (R[2]) R[2]->setPosition({cheese ? 1.26f : 0.6f, y, 0});
  }
}

// End of pass 1: the first quarters give way to the second set, turned for the onion.
void VegetableCutiing::quarterSwap() {
  useKnife = true;
  cutInHalf = false;
  stop = false;
  setAnimation(knife, true);
  // Only the slots change here; dropOnBoard has already kept the first set in Lt and Rt. Pass 2
  // then cuts the second set through the same L and R.
  for (size_t k = 1; k <= 2; ++k) {
    show(L[k], false);
    show(R[k], false);
    L[k] = La[k];
    R[k] = Ra[k];
  }
  const bool onion = vege && vege->name == "onion";
  for (size_t k = 1; k <= 2; ++k) {
    if (onion) {
      turn(L[k], 90);
      turn(R[k], -90);
    }
    show(L[k]);
    show(R[k]);
  }
}

void VegetableCutiing::passTwoEnd() {
  useKnife = true;
  cutInHalf = false;
  const std::string name = vege ? vege->name : std::string();
  // Tomato and cheese are done after two passes: the small pieces are swapped for the pile, and
  // `counter` goes back to 0 for the next vegetable. An onion keeps the 3 set by cutInPass and
  // goes on to another pass.
  if (name == "tomato" || name == "cheese") {
    counter = 0;
    for (size_t k = 3; k <= 6; ++k) {
      show(L[k], false);
      show(R[k], false);
    }
    final = name == "tomato" ? tomatoFinal : cheeseFinal;
    show(final);
    setAnimation(final, true);
    useKnife = false;
  } else if (name == "onion") {
    for (size_t k = 3; k <= 6; ++k) {
      turn(L[k], -90);
      turn(R[k], -90);
    }
    setAnimation(knife, true);
  }
  stop = false;
}

void VegetableCutiing::passThreeEnd() {
  useKnife = true;
  cutInHalf = false;
  counter = 0;
  for (size_t k = 7; k <= 14; ++k) {
    show(L[k], false);
    show(R[k], false);
  }
  // Undoes the turn quarterSwap gave the onion's second set, which other vegetables use too. It
  // must happen before dropPile puts the first set back in these slots.
  turn(L[1], -90);
  turn(R[1], 90);
  turn(L[2], -90);
  turn(R[2], 90);
  show(onionFinal);
  setAnimation(onionFinal, true);
  part[1] = false;
  useKnife = false;
  final = onionFinal;
  stop = false;
}

// Adds to the present angle, so turns pile up unless an opposite one follows.
void VegetableCutiing::turn(GameObject* o, float degrees) {
  if (!o) return;
  Vec3 e = o->localEuler();
  e.z += degrees;
  o->setLocalEuler(e);
}

eng::Routine VegetableCutiing::nextPlate() {
  co_await eng::waitSeconds(1.0f);
  if (plate) co_await eng::waitTween(tweens().move(plate, kPlateOut, 1.0f));
  // The food is hidden between the two moves, while the plate is away, so it comes back empty; the
  // buttons wait for its return.
  for (GameObject* p : chilliPlateAreaR) show(p, false);
  show(onionFinalP, false);
  show(tomatoFinalP, false);
  show(cheeseFinalP, false);
  if (plate) co_await eng::waitTween(tweens().move(plate, kPlateIn, 1.0f));
  setButtons(true);
  stop = false;
}

void VegetableCutiing::GoToNextScene() { startRoutine(change()); }

eng::Routine VegetableCutiing::change() {
  co_await eng::waitSeconds(1.0f);
  // Choices 0 and 1 lead to the same scene; a value outside 0 to 3 loads nothing.
  switch (choice()) {
    case 0:
    case 1:
      LoadingScene::LoadScene(world(), 4);
      break;
    case 2:
      LoadingScene::LoadScene(world(), 10);
      break;
    case 3:
      LoadingScene::LoadScene(world(), 16);
      break;
    default:
      break;
  }
}

}  // namespace game
