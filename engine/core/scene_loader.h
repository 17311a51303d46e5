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

  // Bounds on what one load reads, so that no file can exhaust the stack, memory or time.
  static constexpr size_t kMaxFileBytes = 1 << 20;  // one scene or included file
  static constexpr int kMaxJsonDepth = 100;         // brackets open at once in one file
  static constexpr int kMaxIncludeDepth = 8;        // files including files
  static constexpr int kMaxIncludes = 1000;         // included files read, in all
  static constexpr int kMaxObjects = 10000;         // objects, included ones counted each time
  static constexpr int kMaxHierarchyDepth = 32;     // an object's chain of parents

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
  std::optional<nlohmann::json> parseFile(const std::string& file, std::string* error);
  bool buildAll(const nlohmann::json& doc, std::string* error);
  bool buildObject(const nlohmann::json& j, GameObject* parent, int depth, std::string* error);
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
  int includesRead_ = 0;
  int objectsSeen_ = 0;
  std::vector<Pending> pending_;
  std::vector<std::function<bool(std::string*)>> deferred_;  // references inside components
  std::vector<Controller*> built_;
  std::vector<GameObject*> objects_;
  std::optional<nlohmann::json> animations_;  // scenes/animations.json, read on first use
};

}  // namespace eng
