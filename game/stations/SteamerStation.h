// SteamerStation: the table idli steaming and vada moulding share, laid out alike. The spoon (or
// ladle) and the bowl of batter slide in; each scoop fills one place of the steamer; once every
// place is full the lid goes on, the batter steams, the lid comes off, and the clipper lifts
// what steamed, one at a time, onto the plate. A station gives its table, its fill of a place
// and the names of its fields.
#pragma once

#include <vector>

#include "game/stations/Station.h"

namespace game {

// What differs from one steamer table to the other.
struct SteamerTable {
  bool lamps = false;  // the stove's lamps are lit while it steams
  float level = 1;     // the bowl's level at the start
  // The empty spoon dips straight to `inBowl`, takes its load and waits full at `aboveBowl`.
  eng::Vec3 inBowl{}, aboveBowl{};
  eng::Vec3 load{1, 1, 1};  // the full spoon's batter (`spoonRice`)
  unsigned loadAxes = ScaleTo::All;
  float scoopTurn = -30;
};

class SteamerStation : public Station {
 public:
  eng::GameObject* riceBowl = nullptr;  // the bowl of batter
  eng::GameObject* rice = nullptr;      // the batter in it
  eng::GameObject* pot = nullptr;       // the steamer
  eng::GameObject* lid = nullptr;
  eng::GameObject* closedLid = nullptr;
  eng::GameObject* spoon = nullptr;
  eng::GameObject* spoonCollider = nullptr;
  eng::GameObject* spoonRice = nullptr;
  std::vector<eng::GameObject*> idliArea;   // places still to fill
  std::vector<eng::GameObject*> idliRice;   // their batter, index-aligned
  std::vector<eng::GameObject*> idliRice2;  // every place's batter, never shortened
  std::vector<eng::GameObject*> idliMould;  // what steamed, still in the steamer
  eng::GameObject* clipper = nullptr;
  eng::GameObject* clipperCollider = nullptr;
  eng::GameObject* plate = nullptr;
  std::vector<eng::GameObject*> idliPlate;  // one picture per item served, in order
  const eng::AudioClip* lidSound = nullptr;
  eng::ParticleEffect* steamPS = nullptr;
  eng::ParticleEffect* completePS2 = nullptr;

 protected:
  SteamerStation(StationConfig config, SteamerTable table)
      : Station(config), val(table.level), table_(table) {}
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  bool targets() override;
  void reenableAnimations() override;

  // The full spoon over a place still empty: it fills it, then calls placeFilled().
  virtual eng::Routine fillPlace(size_t place) = 0;
  // After a fill: once every place is full the lid is next; input opens.
  void placeFilled();

  bool closeLid = false;
  bool riceCooked = false;
  bool useSpoon = false;
  bool useClipper = false;
  bool picked = false;  // the clipper carries `temp`
  float val;            // the bowl's level
  eng::GameObject* temp = nullptr;

 private:
  Steamer steamer();
  bool clipperTargets();
  SteamerTable table_;
};

}  // namespace game
