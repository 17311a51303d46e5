// SceneLoader: builds a scene from its JSON file in two phases (build every object, then bind
// controller fields by name) and names file, object and field in every error.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class World;
class Controller;
class GameObject;

class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}

  // Reads the file (relative to the assets' scenes/ folder) with its includes resolved.
  std::optional<nlohmann::json> parse(const std::string& file, std::string* error);
  // True when parse failed because the scene's own file does not exist.
  bool missingFile() const { return missing_; }
  // Creates the objects and binds fields; on failure the message names file, object, field.
  bool build(const nlohmann::json& doc, std::string* error);
  // Runs creation handlers of the controllers just built, in scene order.
  void awakeAll();

 private:
  struct Pending {
    Controller* controller;
    const nlohmann::json* fields;
    std::string objectName;
    std::string file;
  };
  std::optional<nlohmann::json> readJson(const std::string& file, std::string* error);
  bool resolveIncludes(nlohmann::json& objects, const std::string& file, int depth,
                       std::string* error);
  bool buildObject(const nlohmann::json& j, GameObject* parent, std::string* error);
  bool buildComponents(const nlohmann::json& j, GameObject& o, const std::string& file,
                       std::string* error);
  bool readPlacement(const nlohmann::json& j, GameObject& o, const std::string& file,
                     std::string* error);
  bool buildControllers(const nlohmann::json& list, GameObject& o, const std::string& file,
                        std::string* error);
  bool bind(const Pending& p, std::string* error);
  const nlohmann::json* animationState(const std::string& name);

  World& world_;
  bool missing_ = false;
  std::vector<Pending> pending_;
  std::vector<std::function<bool(std::string*)>> deferred_;  // references inside components
  std::vector<Controller*> built_;
  std::vector<GameObject*> objects_;
  std::optional<nlohmann::json> animations_;  // scenes/animations.json, read on first use
};

}  // namespace eng
