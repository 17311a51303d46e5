// tadka in a browser: the game on a WebGL2 canvas, one pointer from touch or mouse, the
// preferences and the analytics queue in IndexedDB, the trace on the console (the same JSON
// lines as the desktop runner writes). The page (web/index.html) starts it with its options
// as arguments (--seed, --start, --choice, --offline, --trace - for the trace, --script when
// a script plays the page by touch).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/backends/web/web_audio.h"
#include "engine/backends/web/web_renderer.h"
#include "engine/core/world.h"
#include "engine/render/draw_builder.h"
#include "game/game.h"
#include "game/sdk/LocalAdSdk.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataDir = "/data";  // IndexedDB behind it

// One pointer, owned by the touch or the mouse that went down first; the other is ignored
// until it lets go, so a touch never also arrives as a click.
struct PointerEvent {
  enum Kind { Move, Down, Up } kind;
  float x, y;  // output pixels
};

struct App {
  runner::Options options;
  eng::World world;
  std::unique_ptr<eng::WebRenderer> renderer;
  std::unique_ptr<eng::WebAudio> audio;
  std::unique_ptr<eng::DrawBuilder> draw;
  eng::DrawList list;
  std::deque<PointerEvent> events;
  enum class Owner { None, Mouse, Touch } owner = Owner::None;
  long touchId = -1;
  float px = 0, py = 0;
  bool held = false;
  bool escapeDown = false, escapeQueued = false;
  double lastNow = 0;
  bool firstFrame = false;
  // What was last written to IndexedDB: the data folder's files by size and time.
  std::string dataStamp;
  bool syncing = false, syncAgain = false;
};

App* app = nullptr;

// CSS pixels of the canvas into its drawing-buffer pixels.
void toOutput(float cssX, float cssY, float* x, float* y) {
  double cw = 0, ch = 0;
  emscripten_get_element_css_size(kCanvas, &cw, &ch);
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  *x = cw > 0 ? static_cast<float>(cssX * w / cw) : cssX;
  *y = ch > 0 ? static_cast<float>(cssY * h / ch) : cssY;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    float x, y;
    toOutput(static_cast<float>(t.targetX), static_cast<float>(t.targetY), &x, &y);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (app->owner != App::Owner::None) continue;
      app->owner = App::Owner::Touch;
      app->touchId = t.identifier;
      app->events.push_back({PointerEvent::Down, x, y});
    } else if (app->owner == App::Owner::Touch && t.identifier == app->touchId) {
      bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      app->events.push_back({up ? PointerEvent::Up : PointerEvent::Move, x, y});
      if (up) app->owner = App::Owner::None;
    }
  }
  return EM_TRUE;  // no scrolling, no zoom and no mouse events made up from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  float x, y;
  toOutput(static_cast<float>(e->targetX), static_cast<float>(e->targetY), &x, &y);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    if (app->owner != App::Owner::None) return EM_TRUE;
    app->owner = App::Owner::Mouse;
    app->events.push_back({PointerEvent::Down, x, y});
  } else if (app->owner == App::Owner::Mouse) {
    bool up = type == EMSCRIPTEN_EVENT_MOUSEUP;
    app->events.push_back({up ? PointerEvent::Up : PointerEvent::Move, x, y});
    if (up) app->owner = App::Owner::None;
  } else if (app->owner == App::Owner::None && type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    app->events.push_back({PointerEvent::Move, x, y});
  }
  return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (std::string(e->key) != "Escape") return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat) app->escapeQueued = true;
  app->escapeDown = type == EMSCRIPTEN_EVENT_KEYDOWN;
  return EM_TRUE;
}

// The queued events up to and including the next press or release: a tap shorter than a
// frame still takes two frames, down and then up.
eng::InputState takeInput() {
  eng::InputState in;
  auto& p = in.pointer;
  while (!app->events.empty()) {
    PointerEvent ev = app->events.front();
    app->events.pop_front();
    app->px = ev.x;
    app->py = ev.y;
    if (ev.kind == PointerEvent::Down && !app->held) {
      p.pressed = app->held = true;
      break;
    }
    if (ev.kind == PointerEvent::Up && app->held) {
      p.released = true;
      app->held = false;
      break;
    }
  }
  p.held = app->held || p.released;
  if (p.released) p.held = false;
  p.x = app->px;
  p.y = app->py;
  in.escapePressed = app->escapeQueued;
  in.escapeHeld = app->escapeDown || app->escapeQueued;
  app->escapeQueued = false;
  return in;
}

// The data folder's files by name, size and time: a change means something was written.
std::string dataStamp() {
  std::string s;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(kDataDir, ec)) {
    struct stat st {};
    if (stat(e.path().c_str(), &st) != 0) continue;
    s += e.path().string() + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ";";
  }
  return s;
}

// clang-format off
EM_JS(void, tadka_sync_out, (), {
  FS.syncfs(
      false, err => {
        if (err) console.warn("tadka: the saved game could not be stored: " + err);
        Module.tadkaSynced = (Module.tadkaSynced || 0) + 1;
        Module._tadka_sync_done();
      });
  // clang-format on
});

void syncIfWritten() {
  std::string stamp = dataStamp();
  if (stamp == app->dataStamp) return;
  app->dataStamp = stamp;
  if (app->syncing) {
    app->syncAgain = true;
    return;
  }
  app->syncing = true;
  tadka_sync_out();
}

// clang-format off
EM_JS(void, tadka_frame_shown, (double frame, double stepMs, double drawMs, double seconds), {
  if (Module.onFrame) Module.onFrame(frame, stepMs, drawMs, seconds);
});
// clang-format on

void frame() {
  double now = emscripten_get_now() / 1000.0;
  float dt = static_cast<float>(std::clamp(now - app->lastNow, 0.0, 0.1));
  app->lastNow = now;
  eng::World& w = app->world;
  w.setOutputSize(app->renderer->outputWidth(), app->renderer->outputHeight());
  w.step(takeInput(), dt);
  const double stepped = emscripten_get_now();
  if (w.fatalError()) {
    std::cerr << "tadka: " << *w.fatalError() << '\n';
    w.trace.flush();
    emscripten_cancel_main_loop();
    return;
  }
  app->draw->build(w, app->list);
  app->renderer->render(app->list);
  w.trace.flush();
  std::cout.flush();
  syncIfWritten();
  const double drawn = emscripten_get_now();
  // The frame's own cost, apart from the browser's: the game's step, then drawing it.
  tadka_frame_shown(static_cast<double>(w.time.frame), stepped - now * 1000.0, drawn - stepped,
                    w.time.realtime);
}

bool startScene(std::string* error) {
  eng::World& w = app->world;
  const std::string& s = app->options.start;
  std::string name = s == "splash" ? game::splashSceneName() : s;
  char* end = nullptr;
  long n = std::strtol(s.c_str(), &end, 10);
  if (!s.empty() && *end == '\0' && game::catalogueScene(static_cast<int>(n)))
    name = game::catalogueScene(static_cast<int>(n));
  if (!w.hasScene(name)) {
    *error = "no scene named '" + name + "'";
    return false;
  }
  if (s != "splash") game::createPersistentServices(w);
  if (!w.loadSceneNow(name)) {
    *error = "scene '" + name + "' can't be loaded: " + w.lastLoadError();
    return false;
  }
  return true;
}

void listen() {
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
  // Moves and the release are followed outside the canvas too, as a drag leaves it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKey);
}

// clang-format off
EM_JS(void, tadka_fail, (const char* why), {
  if (Module.onFail) Module.onFail(UTF8ToString(why));
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tadka_sync_done() {
  app->syncing = false;
  if (app->syncAgain) {
    app->syncAgain = false;
    app->syncing = true;
    tadka_sync_out();
  }
}

// Where an object's centre is on the page, in CSS pixels from the canvas's top-left corner,
// and the page pixels per world unit (xy holds three numbers)
// (tests touch objects by name; "ad close" is a full-screen ad's close control): 2 when it is
// active, 1 when it is not, 0 when no such object is in the loaded scenes.
EMSCRIPTEN_KEEPALIVE int tadka_locate(const char* name, double* xy) {
  if (!app) return 0;
  eng::World& w = app->world;
  eng::Vec3 c;
  bool active = true;
  if (std::string(name) == "ad close") {  // a full-screen ad's close control, once it shows
    const game::LocalAdSdk* sdk = game::LocalAdSdk::find(w);
    auto fs = sdk ? sdk->fullScreen() : std::nullopt;
    if (!fs) return 0;
    c = game::LocalAdSdk::closeBox(w.camera).center();
    active = fs->closable;
  } else {
    eng::GameObject* o = w.find(name);
    if (!o) return 0;
    c = o->position();
    if (auto b = o->bounds()) c = b->center();
    active = o->activeInHierarchy();
  }
  eng::Vec2 s = w.camera.worldToScreen({c.x, c.y, 0}, w.outputWidth(), w.outputHeight());
  double cw = 0, ch = 0;
  emscripten_get_element_css_size(kCanvas, &cw, &ch);
  xy[0] = s.x * cw / std::max(1, w.outputWidth());
  xy[1] = s.y * ch / std::max(1, w.outputHeight());
  xy[2] = w.camera.pixelsPerUnit(w.outputWidth(), w.outputHeight()) * ch /
          std::max(1, w.outputHeight());  // page pixels per world unit
  return active ? 2 : 1;
}

// A world point on the page, as tadka_locate gives an object's.
EMSCRIPTEN_KEEPALIVE int tadka_world_point(double x, double y, double* xy) {
  if (!app) return 0;
  eng::World& w = app->world;
  eng::Vec2 s = w.camera.worldToScreen({static_cast<float>(x), static_cast<float>(y), 0},
                                       w.outputWidth(), w.outputHeight());
  double cw = 0, ch = 0;
  emscripten_get_element_css_size(kCanvas, &cw, &ch);
  xy[0] = s.x * cw / std::max(1, w.outputWidth());
  xy[1] = s.y * ch / std::max(1, w.outputHeight());
  xy[2] = w.camera.pixelsPerUnit(w.outputWidth(), w.outputHeight()) * ch /
          std::max(1, w.outputHeight());
  return 2;
}

EMSCRIPTEN_KEEPALIVE const char* tadka_scene() {
  return app ? app->world.activeSceneName().c_str() : "";
}

// Called by the page once IndexedDB has filled the data folder.
EMSCRIPTEN_KEEPALIVE void tadka_start() {
  eng::World& w = app->world;
  std::string why;
  app->renderer = eng::WebRenderer::create(kCanvas, "/atlas", "atlas", &why);
  if (!app->renderer) {
    tadka_fail(why.c_str());
    return;
  }
  if (!app->options.trace.empty()) w.trace.open(&std::cout);
  w.trace.setFps(60);
  w.log.setEcho(&std::cerr);
  w.assets.setRoot("/assets");
  app->audio = std::make_unique<eng::WebAudio>("/assets/", "assets/");
  w.setAudio(app->audio.get());
  w.platform.setInternetReachable(!app->options.offline);
  w.platform.seed(app->options.seed ? *app->options.seed
                                    : static_cast<unsigned>(emscripten_random() * 4e9));
  w.prefs.open(std::string(kDataDir) + "/prefs.json");
  if (app->options.choice) game::setChoice(*app->options.choice);
  app->dataStamp = dataStamp();
  app->draw = std::make_unique<eng::DrawBuilder>(*app->renderer);
  app->draw->drawOnTop = game::LocalAdSdk::drawOnTop;
  game::install(w);
  game::ServiceSettings& ss = game::serviceSettings(w);
  ss.enabled = !app->options.noServices;
  ss.offline = app->options.offline;
  // Someone is there to close a full-screen ad, unless a script plays the page (--script,
  // as the desktop runner's scripted runs).
  ss.adPlayerCloses = app->options.script.empty();
  w.setOutputSize(app->renderer->outputWidth(), app->renderer->outputHeight());
  std::string error;
  if (!startScene(&error)) {
    tadka_fail(error.c_str());
    return;
  }
  listen();
  app->lastNow = emscripten_get_now() / 1000.0;
  emscripten_set_main_loop(frame, 0, 0);
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  runner::ParsedOptions p = runner::parseOptions(args);
  app = new App();
  if (!p.error.empty())
    std::cerr << "tadka: " << p.error << " (ignored)\n";
  else
    app->options = p.options;
  // The saved game lives in IndexedDB; the page calls tadka_start once it has been read.
  // clang-format off
  EM_ASM({
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(
        true, err => {
          if (err) console.warn("tadka: no saved game could be read: " + err);
          Module._tadka_start();
        });
    // clang-format on
  });
  return 0;
}
