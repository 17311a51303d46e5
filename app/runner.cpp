#include "app/runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>

#include "app/background_pause.h"
#include "app/monkey.h"
#include "app/script.h"
#include "app/window_memory.h"
#include "engine/backends/sdl/sdl_audio.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/core/world.h"
#include "engine/render/draw_builder.h"
#include "game/game.h"
#include "game/sdk/AnalyticsQueue.h"
#include "game/sdk/LocalAdSdk.h"

namespace runner {

namespace fs = std::filesystem;
using eng::GameObject;

// At most one byte past the largest script, so a huge file is told apart without being read.
bool readFile(const std::string& path, std::string* out) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->resize(kMaxScriptBytes + 1);
  in.read(out->data(), static_cast<std::streamsize>(out->size()));
  if (in.bad()) return false;
  out->resize(static_cast<size_t>(in.gcount()));
  return true;
}
using eng::Vec3;

namespace {

constexpr int kHeadlessWidth = 1200;
constexpr int kHeadlessHeight = 800;

// A path given by the user is returned unchecked. Otherwise the first candidate that contains a
// "scenes" directory wins: for /opt/t/bin/tadka these are /opt/t/bin/assets, then
// /opt/t/share/tadka-kitchen/assets, then the source tree's folder fixed at build time. If none
// fits, the result is relative to the current directory.
std::string findAssets(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> candidates;
  // When the link to the running binary can't be read, the two places derived from it are skipped.
  if (!ec) {
    candidates.push_back(exe.parent_path() / "assets");
    candidates.push_back(exe.parent_path().parent_path() / "share" / "tadka-kitchen" / "assets");
  }
  candidates.push_back(TADKA_SOURCE_ASSETS);
  for (auto& c : candidates)
    if (fs::is_directory(c / "scenes", ec)) return c.string();
  return "assets";
}

// Finds one field of a controller by name, for @Class.field.
class FieldLookup final : public eng::Fields {
 public:
  // The name comes without brackets; an index of -1 means that none was written.
  FieldLookup(std::string name, int index) : name_(std::move(name)), index_(index) {}
  bool found = false;
  bool isObject = false;
  bool isList = false;
  GameObject* object = nullptr;
  std::string json;  // the value of a number, bool or string field
  std::string kindError;

  // A null reference still counts as found, so resolve can tell an empty field from one that
  // doesn't exist.
  void objectRef(std::string_view n, const ObjectSlot& s, eng::Access) override {
    if (n != name_) return;
    found = isObject = true;
    object = s.get();
    if (index_ >= 0) kindError = "is not a list";
  }
  void objectList(std::string_view n, const ListSlot& s, eng::Access) override {
    if (n != name_) return;
    found = isObject = isList = true;
    auto list = s.get();
    // A list of objects has no JSON form here, so one entry must be picked, unlike the lists of
    // plain values in list(), which can be written whole.
    if (index_ < 0) {
      kindError = "is a list: name an entry, as " + name_ + "[0]";
    } else if (static_cast<size_t>(index_) >= list.size()) {
      kindError = "has no entry " + std::to_string(index_) + " (it has " +
                  std::to_string(list.size()) + ")";
    } else {
      object = list[static_cast<size_t>(index_)];
    }
  }
  template <typename T>
  void scalar(std::string_view n, T v) {
    if (n != name_) return;
    found = true;
    std::string s;
    eng::JsonWriter w(s);
    // The branch is chosen at compile time; what is not a bool, int or float goes to the string
    // writer.
    if constexpr (std::is_same_v<T, bool>)
      w.boolean(v);
    else if constexpr (std::is_same_v<T, int>)
      w.integer(v);
    else if constexpr (std::is_same_v<T, float>)
      w.num(v);
    else
      w.str(v);
    json = s;
  }
  // With an index the result is the bare entry, without one a JSON array. The write callback
  // formats one entry, so the element types can share this code.
  template <typename T, typename F>
  void list(std::string_view n, const std::vector<T>& v, F write) {
    if (n != name_) return;
    found = true;
    std::string s;
    eng::JsonWriter w(s);
    if (index_ >= 0) {
      // found is already true here, so resolve reports the missing entry and not a missing field.
      if (static_cast<size_t>(index_) >= v.size()) {
        kindError = "has no entry " + std::to_string(index_);
        return;
      }
      write(w, v[static_cast<size_t>(index_)]);
    } else {
      s += '[';
      for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ',';
        write(w, v[i]);
      }
      s += ']';
    }
    json = s;
  }
  void number(std::string_view n, float& v, eng::Access) override { scalar(n, v); }
  void integer(std::string_view n, int& v, eng::Access) override { scalar(n, v); }
  void boolean(std::string_view n, bool& v, eng::Access) override { scalar(n, v); }
  void string(std::string_view n, std::string& v, eng::Access) override {
    scalar<const std::string&>(n, v);
  }
  void vector(std::string_view n, Vec3& v, eng::Access) override {
    if (n != name_) return;
    found = true;
    std::string s;
    eng::JsonWriter(s).vec3(v);
    json = s;
  }
  void numbers(std::string_view n, std::vector<float>& v, eng::Access) override {
    list(n, v, [](eng::JsonWriter& w, float f) { w.num(f); });
  }
  void vectors(std::string_view n, std::vector<Vec3>& v, eng::Access) override {
    list(n, v, [](eng::JsonWriter& w, Vec3 p) { w.vec3(p); });
  }
  void clip(std::string_view n, const eng::AudioClip*& v, eng::Access) override { named(n, v); }
  void clips(std::string_view n, std::vector<const eng::AudioClip*>& v, eng::Access) override {
    // An empty slot in the list becomes null, which keeps the positions of the others.
    list(n, v, [](eng::JsonWriter& w, const eng::AudioClip* c) { c ? w.str(c->name) : w.null(); });
  }
  void picture(std::string_view n, const eng::Picture*& v, eng::Access) override { named(n, v); }
  void pictures(std::string_view n, std::vector<const eng::Picture*>& v, eng::Access) override {
    list(n, v, [](eng::JsonWriter& w, const eng::Picture* p) { p ? w.str(p->name) : w.null(); });
  }

 private:
  // A clip or a picture dumps as its name.
  template <typename T>
  void named(std::string_view n, const T* v) {
    if (n != name_) return;
    found = true;
    std::string s;
    eng::JsonWriter w(s);
    v ? w.str(v->name) : w.null();
    json = s;
  }
  std::string name_;
  int index_;
};

// Holds one of three outcomes: an error with ok false, a JSON text with isValue set, or an object
// that isn't null.
struct Resolved {
  bool ok = false;
  std::string error;
  GameObject* object = nullptr;
  bool isValue = false;
  std::string valueJson;
};

class Session {
 public:
  Session(const Options& o, std::ostream& out, std::ostream& err, InstallHook extra)
      : opt_(o), out_(out), err_(err), extra_(std::move(extra)) {}
  // The hook set in run captures this session, so it has to be cleared before the session goes
  // away.
  ~Session() { game::setNextButtonHook({}); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  int run();

 private:
  int fail(int status, const std::string& message) {
    err_ << "tadka: " << message << '\n';
    return status;
  }
  int scriptError(const runner::Command& c, const std::string& what) {
    std::string msg = runner::whereIs(c) + ": " + what;
    world_.trace.line(eng::TraceType::Error).str("text", msg);
    world_.trace.flush();
    return fail(2, msg);
  }
  Resolved resolve(const std::string& name);
  Vec3 centre(GameObject* o) const {
    if (auto b = o->bounds()) return b->center();
    return o->position();
  }
  void dump(const std::string& name, const Resolved& r);
  bool saveShot(const std::string& file);
  bool startScene(std::string* error, int* status);
  void applyServiceSettings();
  eng::InputState scriptedInput(bool* scriptDone, int* status);
  bool startCommands(int* status);
  bool runInstant(const Command& c, bool* instant, int* status);
  bool resolveTargets(const Command& c, int* status);
  bool targetPoint(const Command& c, const Target& t, Vec3* out, int* status);
  void playCommandFrame(eng::InputState& in);
  // The steps of a run; each returns non-zero (the exit status) when the run stops there.
  int readScript();
  int checkRemoteConfig();
  int openTrace();
  int checkFiles();
  void setUpPlatform();
  int openWindow();
  float measuredStep(double* lastReal);
  void openAudioDevice();
  bool paceScriptedFrame(float step);
  int playFrames();

  const Options& opt_;
  std::ostream& out_;
  std::ostream& err_;
  InstallHook extra_;
  eng::World world_;
  std::ofstream traceFile_;
  ParseResult script_;
  size_t cmd_ = 0;
  int cmdFrame_ = 0;
  int cmdFrames_ = 0;
  Vec3 a_, b_;
  Vec3 lastPoint_;
  bool prevHeld_ = false;
  bool firstFrameShown_ = false;
  bool stationShotPending_ = false;
  int stationShots_ = 0;
  // DIR/03-4-VegetableCuttingScene.png: numbered in the order of play.
  void saveStationShot() {
    stationShotPending_ = false;
    std::string scene;
    for (char ch : world_.activeSceneName()) {
      if (ch == '.')
        scene += '-';
      else if (std::isalnum(static_cast<unsigned char>(ch)))
        scene += ch;
    }
    char name[128];
    std::snprintf(name, sizeof name, "%02d-%s.png", ++stationShots_, scene.c_str());
    std::string file = (fs::path(opt_.stationShots) / name).string();
    if (!saveShot(file)) world_.log.warning("screenshot " + file + " could not be written");
  }
  // For the start-up benchmark: the monotonic time of the first presented frame, written to
  // the file TADKA_FIRST_FRAME_FILE names.
  void noteFirstFrame() {
    firstFrameShown_ = true;
    const char* file = std::getenv("TADKA_FIRST_FRAME_FILE");
    if (!file || !*file) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    if (std::FILE* f = std::fopen(file, "w")) {
      std::fprintf(f, "%.6f\n", static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9);
      std::fclose(f);
    }
  }
  std::unique_ptr<Monkey> monkey_;
  int monkeyFault(const std::string& fault);
  void monkeyQuit();
  double scriptClockStart_ = 0;  // window clock at frame 0 of a scripted run
  int undrawn_ = 0;              // frames left undrawn in a row while catching up
  std::unique_ptr<eng::SdlWindow> window_;
  std::unique_ptr<eng::SdlRenderer> offscreen_;
  std::unique_ptr<eng::SdlAudio> audio_;
  std::unique_ptr<WindowMemory> windowMemory_;  // unscripted window runs only
  eng::DeferredAudio deferredAudio_;  // the game's audio in a window, the device behind it
  BackgroundPause pause_{world_, &deferredAudio_};
  std::unique_ptr<eng::DrawBuilder> draw_;
  std::unique_ptr<eng::DrawBuilder> offscreenDraw_;
  eng::DrawList list_;
};

// "@Class.field", with an optional "[N]", asks a controller for a field; other text is taken whole
// as an object name. The syntax is checked before the world is searched, so a typo gets its own
// message.
Resolved Session::resolve(const std::string& name) {
  Resolved r;
  if (!name.empty() && name[0] == '@') {
    size_t dot = name.find('.');
    // dot == 1 catches a missing class as in "@.pots", and the last test a missing field as in
    // "@Cook.".
    if (dot == std::string::npos || dot == 1 || dot + 1 >= name.size()) {
      r.error = "bad field name '" + name + "' (write @Class.field)";
      return r;
    }
    std::string cls = name.substr(1, dot - 1);
    std::string field = name.substr(dot + 1);
    int index = -1;
    if (size_t br = field.find('['); br != std::string::npos) {
      if (field.back() != ']') {
        r.error = "bad field name '" + name + "'";
        return r;
      }
      // For "pots[2]" br is 4 and the size 7, so one character is taken, starting at 5: "2". For
      // "pots[]" the length is 0, and the empty index is refused below.
      std::string idx = field.substr(br + 1, field.size() - br - 2);
      char* end = nullptr;
      long v = std::strtol(idx.c_str(), &end, 10);
      if (idx.empty() || *end != '\0' || v < 0) {
        r.error = "bad index in '" + name + "'";
        return r;
      }
      index = static_cast<int>(v);
      field = field.substr(0, br);
    }
    eng::Controller* c = world_.findController(cls);
    if (!c) {
      r.error = "no controller of class '" + cls + "' in the loaded scenes";
      return r;
    }
    FieldLookup look(field, index);
    // The controller names its fields to look, which keeps the one whose name matches.
    c->describe(look);
    if (!look.found) {
      r.error = cls + " has no field '" + field + "'";
      return r;
    }
    // Tested after found: the field exists, but was asked for in a way that doesn't fit it, such
    // as a list without an index.
    if (!look.kindError.empty()) {
      r.error = name + " " + look.kindError;
      return r;
    }
    r.ok = true;
    if (look.isObject) {
      r.object = look.object;
      // A null reference is a valid answer for dump, which prints null. A pointer command refuses
      // it, since there is nothing to aim at.
      if (!r.object) {
        r.isValue = true;
        r.valueJson = "null";
      }
    } else {
      r.isValue = true;
      r.valueJson = look.json;
    }
    return r;
  }
  r.object = world_.find(name);
  if (!r.object) {
    r.error = "no object named '" + name + "'";
    return r;
  }
  r.ok = true;
  return r;
}

// An item drawn by its children (the knife) is on the layer of its first sprite, depth first in
// child order.
const eng::Sprite* firstDescendantSprite(const GameObject& o) {
  for (const GameObject* c : o.children()) {
    if (const auto* sp = c->get<eng::Sprite>()) return sp;
    if (const eng::Sprite* sp = firstDescendantSprite(*c)) return sp;
  }
  return nullptr;
}

void Session::dump(const std::string& name, const Resolved& r) {
  if (r.isValue) {
    world_.trace.line(eng::TraceType::Value).str("field", name).raw("value", r.valueJson);
    return;
  }
  GameObject* o = r.object;
  auto line = world_.trace.line(eng::TraceType::State);
  line.str("object", o->name)
      .boolean("active", o->activeSelf())
      .boolean("active_in_hierarchy", o->activeInHierarchy())
      .vec3("position", o->position())
      .vec3("local_position", o->localPosition());
  Vec3 e = o->euler();
  line.num("rotation", e.z).vec3("euler", e).vec3("scale", o->localScale());
  auto* sp = o->get<eng::Sprite>();
  auto* im = o->get<eng::UIImage>();
  if (sp)
    line.num("alpha", sp->color.a);
  else if (im)
    line.num("alpha", im->color.a);
  if (const eng::Sprite* drawn = sp ? sp : firstDescendantSprite(*o))
    line.str("layer", eng::drawLayerName(drawn->layer)).integer("order", drawn->order);
  if (sp) {
    if (sp->picture) line.str("picture", sp->picture->name);
    line.boolean("sprite_enabled", sp->enabled());
  } else if (im && im->picture) {
    line.str("picture", im->picture->name);
  }
  if (auto b = o->bounds(); b && (o->get<eng::BoxCollider>() || sp))
    line.box("bounds", *b);
  else if (o->get<eng::BoxCollider>() || sp)
    line.null("bounds");
  if (auto* a = o->get<eng::AttentionAnimation>()) {
    if (auto* s = a->current())
      line.str("animation", s->name);
    else
      line.null("animation");
  }
  if (im) line.num("fill", im->fillAmount());
  if (auto* t = o->get<eng::UIText>()) line.str("text", t->text);
  if (auto* b = o->get<eng::UIButton>()) line.boolean("interactable", b->interactable);
  if (auto* s = o->get<eng::ScrollBar>()) line.num("scroll", s->value());
  if (auto* s = o->get<eng::ScrollArea>()) line.boolean("horizontal", s->horizontal);
}

bool Session::saveShot(const std::string& file) {
  if (window_) {
    return window_->renderer().saveScreenshot(file);
  }
  if (!offscreen_) {
    offscreen_ = eng::SdlRenderer::offscreen(kHeadlessWidth, kHeadlessHeight);
    if (!offscreen_) return false;
    offscreenDraw_ = std::make_unique<eng::DrawBuilder>(*offscreen_);
    offscreenDraw_->drawOnTop = game::LocalAdSdk::drawOnTop;
  }
  offscreenDraw_->build(world_, list_);
  offscreen_->render(list_);
  return offscreen_->saveScreenshot(file);
}

// The services' settings go into the world once, so that they hold wherever the run starts.
void Session::applyServiceSettings() {
  game::ServiceSettings& ss = game::serviceSettings(world_);
  ss.enabled = !opt_.noServices;
  ss.offline = opt_.offline;
  ss.remoteConfigFile = opt_.remoteConfig;
  ss.sdkInitDelay = opt_.sdkInitDelay;
  ss.adFill = opt_.adFill;
  ss.adLoadSeconds = opt_.adLoadSeconds;
  ss.adShowSeconds = opt_.adShowSeconds;
  // Someone is there to close a full-screen ad only in a window without a script.
  ss.adPlayerCloses = !opt_.headless && opt_.script.empty();
}

bool Session::startScene(std::string* error, int* status) {
  const std::string& s = opt_.start;
  std::string name;
  bool services = true;
  if (s == "splash") {
    name = game::splashSceneName();
    services = false;  // the splash makes them itself
  } else if (s.rfind("load:", 0) == 0) {
    char* end = nullptr;
    long n = std::strtol(s.c_str() + 5, &end, 10);
    if (s.size() == 5 || *end != '\0') {
      *error = "bad --start '" + s + "'";
      *status = 2;
      return false;
    }
    game::createPersistentServices(world_);
    if (!game::loadThroughLoadingScreen(world_, static_cast<int>(n))) {
      *error = "--start " + s + ": no loading screen to go through";
      *status = 1;
      return false;
    }
    return true;
  } else {
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (!s.empty() && *end == '\0') {
      const char* cat = game::catalogueScene(static_cast<int>(n));
      if (!cat) {
        *error = "--start " + s + ": catalogue numbers are 0 to 17";
        *status = 2;
        return false;
      }
      name = cat;
    } else {
      name = s;
    }
  }
  if (!world_.hasScene(name)) {
    *error = "--start: no scene named '" + name + "'";
    *status = 2;
    return false;
  }
  // Made before the scene, as the splash makes them frames before any other scene: their
  // start handlers run ahead of the scene's (a station's first event carries its name).
  if (services) game::createPersistentServices(world_);
  if (!world_.loadSceneNow(name)) {
    *error = world_.fatalError()
                 ? *world_.fatalError()
                 : "scene '" + name + "' can't be loaded: " + world_.lastLoadError();
    *status = 1;
    return false;
  }
  return true;
}

// The input of the next frame from the script; zero-frame commands run first.
eng::InputState Session::scriptedInput(bool* scriptDone, int* status) {
  eng::InputState in;
  if (!startCommands(status)) return in;
  if (cmd_ >= script_.commands.size()) {
    *scriptDone = true;
    if (prevHeld_) {
      in.pointer.released = true;
      prevHeld_ = false;
    }
  } else {
    playCommandFrame(in);
  }
  auto& p = in.pointer;
  p.hasWorldPoint = true;
  p.worldX = lastPoint_.x;
  p.worldY = lastPoint_.y;
  eng::Vec2 s =
      world_.camera.worldToScreen(lastPoint_, world_.outputWidth(), world_.outputHeight());
  p.x = s.x;
  p.y = s.y;
  return in;
}

// Runs the commands that take no frame, up to the next one that takes frames, whose targets
// it resolves. False on a script error, with *status set.
bool Session::startCommands(int* status) {
  auto& cmds = script_.commands;
  while (cmdFrame_ == 0 && cmd_ < cmds.size()) {
    const Command& c = cmds[cmd_];
    cmdFrames_ = framesFor(c, opt_.fps);
    bool instant = false;
    if (!runInstant(c, &instant, status)) return false;
    if (instant || cmdFrames_ == 0) {
      ++cmd_;
      continue;
    }
    return resolveTargets(c, status);
  }
  return true;
}

// A command that acts between frames (*instant); false on a script error.
bool Session::runInstant(const Command& c, bool* instant, int* status) {
  *instant = true;
  switch (c.op) {
    case Op::Online:
      world_.platform.setInternetReachable(true);
      break;
    case Op::Offline:
      world_.platform.setInternetReachable(false);
      break;
    case Op::AdFill:
      // the ad SDK reads it at each load
      game::serviceSettings(world_).adFill = c.number;
      break;
    case Op::Choice:
      game::setChoice(c.integer);
      break;
    case Op::Load:
      game::loadThroughLoadingScreen(world_, c.integer);
      break;
    case Op::Dump: {
      Resolved r = resolve(c.a.name);
      if (!r.ok) {
        *status = scriptError(c, r.error);
        return false;
      }
      dump(c.a.name, r);
      break;
    }
    case Op::Shot:
      if (!saveShot(c.text)) world_.log.warning("screenshot " + c.text + " could not be written");
      break;
    default:
      *instant = false;
      break;
  }
  return true;
}

// Names resolve once, in the command's first frame.
bool Session::resolveTargets(const Command& c, int* status) {
  switch (c.op) {
    case Op::Press:
    case Op::Move:
    case Op::Tap:
    case Op::Circle:
      return targetPoint(c, c.a, &a_, status);
    case Op::Drag:
      return targetPoint(c, c.a, &a_, status) && targetPoint(c, c.b, &b_, status);
    default:
      return true;
  }
}

bool Session::targetPoint(const Command& c, const Target& t, Vec3* out, int* status) {
  if (t.isPoint) {
    *out = {t.x, t.y, 0};
    return true;
  }
  Resolved r = resolve(t.name);
  if (!r.ok || r.isValue) {
    *status = scriptError(c, r.ok ? t.name + " is not an object" : r.error);
    return false;
  }
  *out = centre(r.object);
  *out = {out->x, out->y, 0};
  return true;
}

// One frame of the current command: the pointer's edges and where it is.
void Session::playCommandFrame(eng::InputState& in) {
  const Command& c = script_.commands[cmd_];
  ++cmdFrame_;
  const int k = cmdFrame_;
  auto& p = in.pointer;
  switch (c.op) {
    case Op::Press:
      p.pressed = p.held = true;
      lastPoint_ = a_;
      break;
    case Op::Move:
      p.held = true;
      lastPoint_ = a_;
      break;
    case Op::Hold:
      p.held = true;
      break;
    case Op::Release:
      p.released = prevHeld_ || true;
      break;
    case Op::Tap:
      lastPoint_ = a_;
      if (k == 1)
        p.pressed = p.held = true;
      else
        p.released = true;
      break;
    case Op::Drag: {
      int n = cmdFrames_ - 1;
      if (k == 1) {
        p.pressed = p.held = true;
        lastPoint_ = a_;
      } else {
        p.held = true;
        float t = n > 0 ? static_cast<float>(k - 1) / n : 1.0f;
        lastPoint_ = eng::lerp(a_, b_, t);
      }
      break;
    }
    case Op::Circle: {
      p.held = true;
      float turns = static_cast<float>(k) / (0.5f * opt_.fps);
      float ang = 2 * std::numbers::pi_v<float> * turns;
      lastPoint_ = {a_.x + c.radius * std::cos(ang), a_.y + c.radius * std::sin(ang), 0};
      break;
    }
    case Op::Key:
      in.escapeHeld = true;
      in.escapePressed = k == 1;
      break;
    default:
      break;
  }
  if (!p.held && !p.released && prevHeld_) p.released = true;  // letting go after a hold
  prevHeld_ = p.held;
  if (cmdFrame_ >= cmdFrames_) {
    ++cmd_;
    cmdFrame_ = 0;
  }
}

// A remote configuration named on the command line must be a file that can be read; what it
// holds is the analytics SDK's to judge (a warning, never a stop).
int Session::checkRemoteConfig() {
  if (opt_.remoteConfig.empty()) return 0;
  // Non-blocking, so that a pipe named here can't hold the start.
  int fd = ::open(opt_.remoteConfig.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  const bool file = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (fd >= 0) ::close(fd);
  if (file) return 0;
  return fail(
      2, "can't read remote configuration " + opt_.remoteConfig + (fd >= 0 ? " (not a file)" : ""));
}

int Session::run() {
  // Script first: a typo stops the run before anything starts.
  if (int st = readScript()) return st;
  if (int st = checkRemoteConfig()) return st;
  if (int st = openTrace()) return st;
  if (!script_.ok()) {
    world_.trace.line(eng::TraceType::Error).str("text", script_.error);
    world_.trace.flush();
    return fail(2, script_.error);
  }
  if (int st = checkFiles()) return st;
  if (opt_.monkey) {
    if (!opt_.script.empty()) return fail(2, "--monkey and --script exclude each other");
    monkey_ = std::make_unique<Monkey>(*opt_.monkey, opt_.fps);
    world_.log.observer = [m = monkey_.get()](eng::LogLevel level, std::string_view text) {
      if (level == eng::LogLevel::Error) m->noteError(text);
    };
  }
  setUpPlatform();
  if (int st = openWindow()) return st;

  game::install(world_);
  applyServiceSettings();
  if (extra_) extra_(world_);
  if (!opt_.stationShots.empty()) game::setNextButtonHook([this] { stationShotPending_ = true; });
  std::string error;
  int status = 0;
  if (!startScene(&error, &status)) {
    world_.trace.flush();
    return fail(status, error);
  }
  if (int st = playFrames()) return st;
  if (!opt_.screenshot.empty() && !saveShot(opt_.screenshot))
    err_ << "tadka: the screenshot " << opt_.screenshot << " could not be written\n";
  world_.trace.flush();
  return 0;
}

// Parses the script with its includes; a parse error stays in script_ to be reported once the
// trace is open. Non-zero only when the file can't be read.
int Session::readScript() {
  if (opt_.script.empty()) return 0;
  std::string text;
  if (opt_.script == "-") {
    // One byte past the bound tells a script that is too large.
    text.resize(kMaxScriptBytes + 1);
    std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(std::cin.gcount()));
  } else if (std::error_code ec; fs::is_directory(opt_.script, ec)) {
    return fail(2, "script " + opt_.script + " is a folder, not a file");
  } else if (!readFile(opt_.script, &text)) {
    return fail(2, "can't read script " + opt_.script);
  }
  if (text.size() > kMaxScriptBytes)
    return fail(2, "script " + opt_.script + " is larger than " + std::to_string(kMaxScriptBytes) +
                       " bytes");
  // Included files are found beside the script that names them.
  const fs::path base =
      opt_.script == "-" ? fs::current_path() : fs::path(opt_.script).parent_path();
  int depth = 0;
  int includes = 0;
  size_t bytes = text.size();
  IncludeReader include = [&](const std::string& file) {
    ParseResult r;
    std::string body;
    r.errorLine = 1;
    if (++depth > kMaxScriptIncludeDepth) {
      r.error = "includes nest too deeply at " + file;
    } else if (++includes > kMaxScriptIncludes) {
      r.error =
          "more than " + std::to_string(kMaxScriptIncludes) + " included files in all, at " + file;
    } else if (!readFile((base / file).string(), &body)) {
      r.error = "can't read " + file;
    } else if ((bytes += body.size()) > kMaxScriptBytes) {
      r.error =
          "more than " + std::to_string(kMaxScriptBytes) + " bytes of script in all, at " + file;
    } else {
      r = parseScript(body, include);
      if (!r.ok()) r.error = file + " " + r.error;
    }
    --depth;
    return r;
  };
  script_ = parseScript(text, include);
  return 0;
}

// The files the command line names that must be there before anything starts: a remote
// configuration that can't be read and a shots folder that can't be made are command-line
// faults, not something to find out halfway through the run.
int Session::checkFiles() {
  std::error_code ec;
  if (!opt_.remoteConfig.empty()) {
    std::string text;
    if (fs::is_directory(opt_.remoteConfig, ec) || !readFile(opt_.remoteConfig, &text))
      return fail(2, "can't read remote configuration " + opt_.remoteConfig);
  }
  if (!opt_.stationShots.empty()) {
    fs::create_directories(opt_.stationShots, ec);
    if (!fs::is_directory(opt_.stationShots, ec))
      return fail(
          2, "--station-shots " + opt_.stationShots + " is not a folder and can't be made one");
  }
  return 0;
}

int Session::openTrace() {
  world_.trace.setFps(opt_.fps);
  if (opt_.trace == "-") {
    world_.trace.open(&out_);
  } else if (!opt_.trace.empty()) {
    traceFile_.open(opt_.trace, std::ios::binary | std::ios::trunc);
    if (!traceFile_) return fail(2, "can't write trace " + opt_.trace);
    world_.trace.open(&traceFile_);
  }
  return 0;
}

// Assets, the internet, random numbers, preferences and the dish chosen before the start.
void Session::setUpPlatform() {
  // Warnings (damaged preferences and the like) reach the player's terminal even headless
  // without a trace; a window echoes every line.
  world_.log.setEcho(&err_, opt_.headless ? eng::LogLevel::Warning : eng::LogLevel::Info);
  world_.assets.setRoot(findAssets(opt_.assets));
  world_.platform.setInternetReachable(!opt_.offline);
  // A headless run repeats exactly; a game played in a window draws anew each session (where
  // bought items land, which cheer plays) unless a seed is asked for.
  if (opt_.seed)
    world_.platform.seed(*opt_.seed);
  else if (!opt_.headless)
    world_.platform.seed(std::random_device{}());
  world_.platform.setLaunchUrls(!opt_.headless);
  world_.prefs.open(opt_.prefs.empty() ? eng::defaultPreferencesPath() : opt_.prefs);
  if (opt_.choice) game::setChoice(*opt_.choice);
}

// The window with its audio and drawing, or headless the output size alone.
int Session::openWindow() {
  if (opt_.headless) {
    world_.setOutputSize(kHeadlessWidth, kHeadlessHeight);
    return 0;
  }
  std::string why;
  window_ = eng::SdlWindow::open("Tadka Kitchen", 1200, 800, &why);
  if (!window_) return fail(1, why + "; try --headless");
  // The device opens after the first frame is shown (openAudioDevice).
  world_.setAudio(&deferredAudio_);
  // A script replays the same way whatever window the player left last time.
  if (opt_.script.empty()) {
    windowMemory_ = std::make_unique<WindowMemory>(world_.prefs, world_.log);
    std::optional<WindowPlace> last = windowMemory_->recall();
    if (last && world_.prefs.hasKey(WindowMemory::kW))
      window_->moveTo(last->x, last->y, last->w, last->h);
    if (last && last->fullscreen) window_->setFullscreen(true);
  }
  if (opt_.fullscreen) window_->setFullscreen(true);
  draw_ = std::make_unique<eng::DrawBuilder>(window_->renderer());
  draw_->drawOnTop = game::LocalAdSdk::drawOnTop;
  world_.setOutputSize(window_->renderer().outputWidth(), window_->renderer().outputHeight());
  return 0;
}

// Probing the audio drivers can take a tenth of a second; the first picture never waits for it.
// Sounds asked for before now start as the device opens.
void Session::openAudioDevice() {
  std::string warning;
  audio_ = eng::SdlAudio::open(&warning);
  deferredAudio_.attach(audio_.get());
  if (!audio_) world_.log.warning("no audio device (" + warning + "); the game runs silently");
}

// A window without a script runs at real time: the measured frame time, capped at 0.1 s.
float Session::measuredStep(double* lastReal) {
  const double now = window_->secondsSinceStart();
  const float dt = static_cast<float>(std::min(0.1, std::max(0.0, now - *lastReal)));
  *lastReal = now;
  return dt;
}

// With a script the game advances exactly one fixed step a frame, as headless, so the script's
// frame counts mean what they mean there. Frames are paced to real time so the run plays as a
// demo; when the machine falls behind (a cold picture cache, a slow display) frames go undrawn
// until it catches up, but at least every eighth frame is drawn so the window stays alive.
bool Session::paceScriptedFrame(float step) {
  const double due = static_cast<double>(world_.time.frame) * step;
  const double now = window_->secondsSinceStart() - scriptClockStart_;
  // Unpaced, a present (held to the display's refresh) would pace the run again: one frame in
  // ten is drawn.
  if (opt_.unpaced) return world_.time.frame % 10 == 0;
  if (now < due) {
    window_->waitSeconds(due - now);
    undrawn_ = 0;
    return true;
  }
  const bool behind = now - due > 0.1;
  if (behind && undrawn_ < 7) {
    ++undrawn_;
    return false;
  }
  undrawn_ = 0;
  return true;
}

// The frames until the time, the frame count or the script runs out, or the game quits.
// Non-zero on a script error or a fatal one.
int Session::playFrames() {
  const bool scripted = !opt_.script.empty();
  const double limit = opt_.seconds ? *opt_.seconds
                       : monkey_    ? 60.0
                                    : (opt_.headless && !scripted && !opt_.frames ? 10.0 : -1.0);
  const float step = 1.0f / static_cast<float>(opt_.fps);
  double lastReal = window_ ? window_->secondsSinceStart() : 0;
  scriptClockStart_ = lastReal - static_cast<double>(world_.time.frame) * step;
  bool scriptDone = !scripted;
  for (;;) {
    if (limit >= 0 && world_.time.realtime + step / 2 > limit) break;
    if (opt_.frames && world_.time.frame >= *opt_.frames) break;
    eng::InputState in;
    float dt = step;
    bool draw = true;
    if (window_) {
      window_->pollInput(in);
      if (in.quitRequested) break;
      world_.setOutputSize(window_->renderer().outputWidth(), window_->renderer().outputHeight());
      if (scripted) {
        draw = paceScriptedFrame(step);
      } else {
        dt = measuredStep(&lastReal);
        if (windowMemory_) {
          WindowPlace here;
          window_->windowRect(&here.x, &here.y, &here.w, &here.h);
          here.fullscreen = window_->isFullscreen();
          windowMemory_->observe(here, lastReal);
        }
        // A script plays its own timeline whatever the window's focus; a player is paused.
        if (pause_.update(in)) {
          world_.idle(dt);
          window_->renderer().render(list_);
          continue;
        }
      }
    }
    if (monkey_) {
      const eng::InputState m = monkey_->next(world_);
      in.pointer = m.pointer;
      in.escapePressed = m.escapePressed;
      in.escapeHeld = m.escapeHeld;
    } else if (!scriptDone) {
      int st = 0;
      eng::InputState s = scriptedInput(&scriptDone, &st);
      if (st) return st;
      if (scriptDone && opt_.headless && !opt_.seconds) break;
      in.pointer = s.pointer;
      in.escapePressed = in.escapePressed || s.escapePressed;
      in.escapeHeld = in.escapeHeld || s.escapeHeld;
    } else if (opt_.headless && scripted && !opt_.seconds) {
      break;
    }
    world_.step(in, dt);
    if (world_.fatalError()) {
      world_.trace.flush();
      return fail(1, *world_.fatalError());
    }
    if (stationShotPending_) saveStationShot();
    if (std::string fault; monkey_ && !monkey_->check(world_, &fault)) return monkeyFault(fault);
    if (monkey_ && world_.platform.quitRequested()) monkeyQuit();
    if (world_.platform.quitRequested()) break;
    if (window_ && draw) {
      draw_->build(world_, list_);
      window_->renderer().render(list_);
      if (!firstFrameShown_) {
        noteFirstFrame();
        openAudioDevice();
      }
    }
  }
  return 0;
}

// A fault the monkey found: the trace and stderr say how to play it again.
int Session::monkeyFault(const std::string& fault) {
  char at[64];
  std::snprintf(at, sizeof at, " (frame %lld, %.3f s)", world_.time.frame, world_.time.realtime);
  const std::string msg = "monkey seed " + std::to_string(*opt_.monkey) + ": " + fault + at +
                          "; --start " + opt_.start + " --monkey " + std::to_string(*opt_.monkey) +
                          " plays it again";
  world_.trace.line(eng::TraceType::Error).str("text", msg);
  world_.trace.flush();
  return fail(3, msg);
}

// The monkey found the way out of the game: it comes back in at the main menu, as a player
// who starts it again would, and plays on.
void Session::monkeyQuit() {
  world_.platform.cancelQuit();
  world_.loadScene(game::catalogueScene(0));
}

}  // namespace

// The session lives just for this call, so its window and world are gone when the status reaches
// the caller.
int run(const Options& options, std::ostream& out, std::ostream& err, InstallHook extra) {
  Session s(options, out, err, std::move(extra));
  return s.run();
}

int analyticsQueueCommand(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string prefs = options.prefs.empty() ? eng::defaultPreferencesPath() : options.prefs;
  game::AnalyticsQueue queue(game::analyticsQueuePath(prefs),
                             [&err](const std::string& w) { err << "tadka: " << w << '\n'; });
  if (options.clearQueue) {
    const size_t n = queue.size();
    if (!queue.clear()) {
      err << "tadka: the analytics queue " << queue.path() << " can't be emptied\n";
      return 1;
    }
    err << "tadka: emptied the analytics queue " << queue.path() << " (" << n << " events)\n";
    return 0;
  }
  for (const std::string& line : queue.lines()) out << line << '\n';
  return 0;
}

}  // namespace runner
