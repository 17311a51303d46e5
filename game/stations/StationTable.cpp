/*
 * Builds the station table once and looks rows up in it by class name. Each row starts as the
 * basic config from `row` and may pass through the `with` helpers, which nest because each takes a
 * copy and hands it back changed. Both lookups walk the rows in order and compare the whole name,
 * case included, so a key has to match the class's own spelling.
 */
#include "game/stations/StationTable.h"

#include <array>
#include <utility>

namespace game {

namespace {

StationConfig row(const char* event, float wait, const char* button = "button") {
  StationConfig c;
  c.sceneEventName = event;
  c.appearWait = wait;
  c.nextButtonField = button;
  return c;
}
StationConfig withSpoon(StationConfig c, eng::Vec3 rest) {
  c.hasSpoonRest = true;
  c.spoonRest = rest;
  return c;
}
StationConfig withHint(StationConfig c, const char* field) {
  c.hintField = field;
  return c;
}
StationConfig withStove(StationConfig c) {
  c.hasStoveSwitch = true;
  return c;
}

const std::array<std::pair<std::string_view, StationConfig>, 15>& table() {
  // Built on the first call and kept until the program ends, so the references stationConfig hands
  // out stay valid. The row count is part of the type: adding a row means raising it here and in
  // the return type.
  static const std::array<std::pair<std::string_view, StationConfig>, 15> t = {{
      {"Shopping", withHint(row("Shoping_Scene", 1.0f, "nextButton"), "Indicator")},
      {"VegetableCutiing", row("Vegetable_Cutting_Scene", 5.0f, "nextButton")},
      {"riceBoiling", withSpoon(row("Rice_Boiling_Scene", 1.0f), {0.9f, 0.79f, 0})},
      {"daalMaking", withStove(withSpoon(row("Daal_Making_Scene", 1.0f), {0.88f, 1.7f, 0}))},
      {"MuttonPaneerMaking",
       withStove(withSpoon(row("Mutton_Paneer_Cooking_Scene", 1.0f), {0.9f, 1.15f, 0}))},
      {"IdliMaking", withSpoon(row("Idli_Making_Scene", 1.0f), {-4.11f, 0.3f, 0})},
      {"blendingbeans", row("Blending_Beans_Scene", 1.0f)},
      {"VadaMouldMaking", withSpoon(row("Vada_Mould_Scene", 1.0f), {-3.0f, 0.3f, 0})},
      {"FryVada", withStove(row("Vada_Frying_Scene", 1.5f))},
      {"PotatoBoiling", withStove(row("Potato_Boiling_Scene", 1.5f))},
      {"MashingPotato", withSpoon(row("Mesh_Potato_Scene", 1.5f), {0.8f, 0.2f, 0})},
      {"doughMaking", row("Dough_Making_Scene", 1.5f)},
      {"DoughFlattening", row("Flatten_Bread_Scene", 1.5f)},
      {"FillingDough", withSpoon(row("Filling_Dough_Scene", 1.5f), {-2.42f, -0.3f, 0})},
      {"MakeParatha", withStove(row("Making_Paratha_Scene", 1.5f))},
  }};
  return t;
}

}  // namespace

bool hasStationConfig(std::string_view className) {
  for (const auto& [name, c] : table())
    if (name == className) return true;
  return false;
}

const StationConfig& stationConfig(std::string_view className) {
  // Static because the caller gets a reference; a plain local would be gone on return.
  static const StationConfig empty;
  for (const auto& [name, c] : table())
    if (name == className) return c;
  return empty;
}

}  // namespace game
