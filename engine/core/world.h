// World: the running game. It owns every scene object and the engine's services, and runs one
// frame at a time in a fixed order (input, scene start, tweens, routines, per-frame handlers,
// then destruction and scene loads at the end of the frame).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/components.h"
#include "engine/core/controller.h"
#include "engine/core/event_queue.h"
#include "engine/core/input_state.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/service_registry.h"
#include "engine/core/services.h"
#include "engine/core/trace.h"
#include "engine/core/tween.h"

namespace eng {

struct Time {
  float deltaTime = 0;          // game seconds of this frame (real x time scale)
  float unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;              // game seconds since start
  double realtime = 0;          // real seconds since start
  long long frame = 0;          // frames since start; the first frame is 1
  float timeScale = 1;
};

// Orthographic camera: half-height 3 world units; the view keeps its aspect inside any output
// (bars, never stretching).
struct Camera {
  float halfHeight = 3;
  float aspect = 1.5f;
  struct Viewport {
    float x, y, w, h;  // output pixels
  };
  Viewport viewport(int outW, int outH) const;
  Vec3 screenToWorld(float px, float py, int outW, int outH) const;
  Vec2 worldToScreen(Vec3 p, int outW, int outH) const;
  float pixelsPerUnit(int outW, int outH) const {
    return viewport(outW, outH).h / (2 * halfHeight);
  }
};

class Input {
 public:
  const InputState& state() const { return state_; }
  bool pointerPressed() const { return state_.pointer.pressed; }
  bool pointerHeld() const { return state_.pointer.held; }
  bool pointerReleased() const { return state_.pointer.released; }
  Vec2 pointerScreen() const { return {state_.pointer.x, state_.pointer.y}; }
  // The pointer in world coordinates through the camera, with z = 0.
  Vec3 pointerWorld() const;
  bool escapePressed() const { return state_.escapePressed; }
  bool escapeHeld() const { return state_.escapeHeld; }
  bool multiTouchEnabled = false;
  // While set (a full-screen ad is up), the game sees no press, hold or release; whoever
  // set it reads the pointer from rawState().
  bool pointerBlocked = false;
  const InputState& rawState() const { return raw_; }

 private:
  friend class World;
  InputState state_;
  InputState raw_;
  const Camera* camera_ = nullptr;
  int outW_ = 1200, outH_ = 800;
};

// Pictures, clips and scene files under one assets folder, each read once.
class Assets {
 public:
  void setRoot(std::string dir) { root_ = std::move(dir); }
  const std::string& root() const { return root_; }
  void setAudio(AudioBackend* audio) { audio_ = audio; }
  // By file name without extension, from art/ (SVG, else PNG); null when missing.
  const Picture* picture(std::string_view name);
  // By name, from sounds/NAME.wav; null when missing.
  const AudioClip* clip(std::string_view name);
  std::string path(std::string_view relative) const;

 private:
  std::string root_ = "assets";
  AudioBackend* audio_ = nullptr;
  std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

// Reads a picture's pixel size from its file (SVG width/height, PNG header).
bool readPictureSize(const std::string& path, int* w, int* h);

struct OverlayRequest {
  const Picture* picture;  // null: plain colour
  Color color;
  int depth;
};

class SceneLoader;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Trace trace;
  Log log{trace};
  Preferences prefs{log, trace};
  Platform platform{log, trace};
  Time time;
  Camera camera;
  Input input;
  Tweens tweens;
  Routines routines{tweens};
  Assets assets;
  ControllerRegistry controllers;
  // The shared services of this world: the scene's sound service and fader, the persistent
  // ad and analytics services, the run's settings.
  ServiceRegistry services;
  // SDK callbacks for the main thread, run right after the frame's input (see step()).
  EventQueue events;

  AudioBackend& audio() { return *audio_; }
  void setAudio(AudioBackend* audio);
  void setOutputSize(int w, int h);
  int outputWidth() const { return input.outW_; }
  int outputHeight() const { return input.outH_; }

  void setTimeScale(float scale);

  // Objects
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // First match in load order, active objects before inactive ones; "parent/child" names a
  // child.
  GameObject* find(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  template <typename T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  Controller* findController(std::string_view className) const;

  // Scenes, known by name; any other name is refused.
  void addScene(std::string name, std::string file);
  bool hasScene(std::string_view name) const;
  void loadScene(std::string_view name, bool async = false);
  const std::string& activeSceneName() const { return activeScene_; }
  bool loadPending() const { return !pendingScene_.empty(); }
  // Loads a scene now (the runner's first scene); false on bad data (see fatalError) or a
  // missing file (see lastLoadError).
  bool loadSceneNow(std::string_view name);
  // Why the last load failed, file named; empty after a load that worked.
  const std::string& lastLoadError() const { return lastLoadError_; }
  // Bad scene data or a missing asset: the message names file, object and field.
  const std::optional<std::string>& fatalError() const { return fatal_; }
  void setFatalError(std::string message);

  // The player's volumes (0..1), music and effects, over every source's own.
  struct VolumeMix {
    float music = 1, effects = 1;
  };
  const VolumeMix& volumeMix() const { return mix_; }
  void setVolumeMix(float music, float effects);

  // The game is in the background: no frame runs and its clocks stand still, but the SDKs'
  // own real-time countdowns (a full-screen ad's, a load's) go on and deliver when due.
  void idle(float realDelta);
  double sdkClock() const { return time.realtime + idleRealSeconds_; }

  // One whole frame.
  void step(const InputState& in, float realDeltaSeconds);

  // Immediate-mode overlay over the UI, asked for during the frame and drawn at its end.
  void drawOverlay(const Picture* picture, Color color, int depth);
  const std::vector<OverlayRequest>& overlays() const { return overlays_; }

  // Called when a scene has been built (the game's persistent services hook in here).
  std::function<void(const std::string&)> onSceneLoaded;
  // Called at scene start of each frame before controllers start (the runner's services).
  std::function<void()> beforeSceneStart;

  // Used by GameObject and the loader.
  void onComponentAdded(Component* c);
  void onActivated(GameObject* o);
  void awaken(Controller* c);
  bool isLoading() const { return loading_; }
  void setLoading(bool l) { loading_ = l; }

 private:
  friend class GameObject;
  void startControllers();
  void updateUi();
  void updateControllers();
  void finishFrame();
  void destroyNow(GameObject* o);
  void destroyPending();
  bool performLoad(const std::string& name);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Controller*> pendingStart_;
  std::vector<OverlayRequest> overlays_;
  std::map<std::string, std::string, std::less<>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::optional<std::string> fatal_;
  std::string lastLoadError_;
  std::unique_ptr<SilentAudio> silent_;
  AudioBackend* audio_;
  double idleRealSeconds_ = 0;
  VolumeMix mix_;  // real time spent in the background, for the SDKs' clock
  bool loading_ = false;
  bool anyDestroyPending_ = false;
  unsigned long long nextId_ = 1;
  UIButton* pressedButton_ = nullptr;
  Ref<GameObject> pressedButtonObject_;
  ScrollArea* dragArea_ = nullptr;
  Ref<GameObject> dragAreaObject_;
};

}  // namespace eng
