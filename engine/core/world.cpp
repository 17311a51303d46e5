/*
 * Owns the game's objects and drives them one frame at a time, on top of the camera mapping, the
 * asset caches and the controller registry defined here too. A step passes input and time through
 * queued events, controller starts, tweens, routines, UI and updates, in that order. Marked
 * objects and a requested scene wait for the end of the step, so handlers don't lose objects
 * halfway through a loop. Objects are owned by one list, while controllers waiting to start, the
 * pressed button and the dragged area are plain pointers into it that must be cleared before their
 * objects are freed.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/scene_loader.h"

namespace eng {

namespace fs = std::filesystem;

// ---- camera and input ----

Camera::Viewport Camera::viewport(int outW, int outH) const {
  float w = static_cast<float>(outW), h = static_cast<float>(outH);
  // An output without area gets a 1 by 1 viewport, so the mappings below don't divide by zero.
  if (w <= 0 || h <= 0) return {0, 0, 1, 1};
  // The picture keeps its aspect and is centred between bars. At aspect 16:9, an output of 2000 by
  // 900 is too wide: the view is 1600 wide and starts at x = 200. One of 1600 by 1000 is too tall:
  // the view is 900 high and starts at y = 50.
  if (w / h > aspect) {
    float vw = h * aspect;
    return {(w - vw) / 2, 0, vw, h};
  }
  float vh = w / aspect;
  return {0, (h - vh) / 2, w, vh};
}

// The viewport's centre maps to the origin, and y turns over because pixels count downwards. With
// halfHeight 5 and aspect 2, the left edge gives x = -10 and the top edge y = 5. A point on the
// bars gives a value beyond those edges; it isn't clamped.
Vec3 Camera::screenToWorld(float px, float py, int outW, int outH) const {
  Viewport v = viewport(outW, outH);
  float halfW = halfHeight * aspect;
  return {((px - v.x) / v.w - 0.5f) * 2 * halfW, (0.5f - (py - v.y) / v.h) * 2 * halfHeight, 0};
}

// The inverse of screenToWorld for x and y; z is ignored.
Vec2 Camera::worldToScreen(Vec3 p, int outW, int outH) const {
  Viewport v = viewport(outW, outH);
  float halfW = halfHeight * aspect;
  return {v.x + (p.x / (2 * halfW) + 0.5f) * v.w, v.y + (0.5f - p.y / (2 * halfHeight)) * v.h};
}

Vec3 Input::pointerWorld() const {
  // Input that already carries a world point bypasses the camera, so the output size has no effect
  // on it.
  if (state_.pointer.hasWorldPoint) return {state_.pointer.worldX, state_.pointer.worldY, 0};
  return camera_->screenToWorld(state_.pointer.x, state_.pointer.y, outW_, outH_);
}

// ---- assets ----

std::string Assets::path(std::string_view relative) const {
  return (fs::path(root_) / fs::path(std::string(relative))).string();
}

bool readPictureSize(const std::string& path, int* w, int* h) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
    // A PNG starts with an 8-byte signature and the IHDR chunk's 8-byte head, so the width is at
    // bytes 16 to 19 and the height at 20 to 23, high byte first. Bytes 0, 0, 2, 128 make 640. A
    // value with the top bit set turns negative and is rejected below.
    unsigned char hdr[24];
    if (!in.read(reinterpret_cast<char*>(hdr), 24)) return false;
    if (std::memcmp(hdr + 1, "PNG", 3) != 0) return false;
    *w = (hdr[16] << 24) | (hdr[17] << 16) | (hdr[18] << 8) | hdr[19];
    *h = (hdr[20] << 24) | (hdr[21] << 16) | (hdr[22] << 8) | hdr[23];
    return *w > 0 && *h > 0;
  }
  // Only the first 4096 bytes are searched, so an opening svg tag that begins later isn't found.
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  size_t svg = head.find("<svg");
  if (svg == std::string::npos) return false;
  size_t end = head.find('>', svg);
  std::string tag = head.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
  // The name must follow a space or a newline, so that "width" doesn't match inside
  // "stroke-width". A missing attribute gives 0. Parsing stops at the first character that isn't
  // part of the number, so "64px" reads as 64.
  auto attr = [&](const char* name) -> float {
    std::string key = std::string(" ") + name + "=";
    size_t p = tag.find(key);
    if (p == std::string::npos) {
      key = std::string("\n") + name + "=";
      p = tag.find(key);
    }
    if (p == std::string::npos) return 0;
    p += key.size();
    if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) ++p;
    return std::strtof(tag.c_str() + p, nullptr);
  };
  float fw = attr("width"), fh = attr("height");
  if (fw <= 0 || fh <= 0) {
    // fall back to the viewBox
    size_t p = tag.find("viewBox=");
    if (p == std::string::npos) return false;
    // Skips the name, the equals sign and the quote, then drops the first two numbers: "0 0 120
    // 80" gives 120 by 80.
    const char* s = tag.c_str() + p + 9;
    char* e = nullptr;
    std::strtof(s, &e);
    std::strtof(e, &e);
    fw = std::strtof(e, &e);
    fh = std::strtof(e, &e);
  }
  *w = static_cast<int>(fw + 0.5f);
  *h = static_cast<int>(fh + 0.5f);
  return *w > 0 && *h > 0;
}

// Each picture is measured once and then served from the cache. The map holds it by unique_ptr, so
// the returned pointer stays good as the map grows. A failed lookup isn't cached, so asking again
// goes back to the disk.
const Picture* Assets::picture(std::string_view name) {
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second.get();
  // Names are file names, never paths.
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos)
    return nullptr;
  // An SVG wins over a PNG of the same name.
  for (const char* ext : {".svg", ".png"}) {
    std::string p = path("art/" + std::string(name) + ext);
    int w = 0, h = 0;
    if (readPictureSize(p, &w, &h)) {
      auto pic = std::make_unique<Picture>(Picture{std::string(name), p, w, h});
      const Picture* raw = pic.get();
      pictures_.emplace(std::string(name), std::move(pic));
      return raw;
    }
  }
  return nullptr;
}

// Follows the same caching and naming rules as picture. The file only has to exist here; reading
// its sound is left to the audio backend.
const AudioClip* Assets::clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos)
    return nullptr;
  std::string p = path("sounds/" + std::string(name) + ".wav");
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return nullptr;
  ClipId id = audio_ ? audio_->loadClip(p) : -1;
  auto c = std::make_unique<AudioClip>(AudioClip{std::string(name), p, id});
  const AudioClip* raw = c.get();
  clips_.emplace(std::string(name), std::move(c));
  return raw;
}

// ---- controllers ----

RoutineId Controller::startRoutine(Routine r) {
  return world().routines.start(&object(), std::move(r));
}
void Controller::stopAllRoutines() { world().routines.stopAll(&object()); }
Tweens& Controller::tweens() const { return world().tweens; }

void ControllerRegistry::add(std::string className, Factory f) {
  entries_.emplace_back(std::move(className), std::move(f));
}
// Entries are searched in the order they were added, so with a duplicate name the first one is
// used.
std::unique_ptr<Controller> ControllerRegistry::make(std::string_view className) const {
  for (auto& [n, f] : entries_)
    if (n == className) return f();
  return nullptr;
}
bool ControllerRegistry::has(std::string_view className) const {
  for (auto& e : entries_)
    if (e.first == className) return true;
  return false;
}
std::vector<std::string> ControllerRegistry::names() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.first);
  return out;
}

// ---- world ----

World::World() : silent_(std::make_unique<SilentAudio>()), audio_(silent_.get()) {
  input.camera_ = &camera;
  assets.setAudio(audio_);
}

World::~World() {
  // Queued events and routines first: they may hold handles into objects.
  events.clear();
  routines.clear();
  for (auto& o : objects_)
    for (auto& c : o->components())
      if (auto* ctl = dynamic_cast<Controller*>(c.get())) ctl->onDestroy();
  // Objects are freed after the last onDestroy has run, so a handler can still reach other
  // objects.
  objects_.clear();
}

void World::setAudio(AudioBackend* audio) {
  // Null falls back to the silent backend, so audio_ keeps pointing at one.
  audio_ = audio ? audio : silent_.get();
  assets.setAudio(audio_);
}

void World::setOutputSize(int w, int h) {
  input.outW_ = std::max(1, w);
  input.outH_ = std::max(1, h);
}

void World::setTimeScale(float scale) {
  // Negative scales become 0, which stops game time. Setting the present value again writes no
  // trace line.
  if (scale < 0) scale = 0;
  if (scale == time.timeScale) return;
  time.timeScale = scale;
  trace.line(TraceType::Timescale).num("value", scale);
}

GameObject& World::create(std::string name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  o->id_ = nextId_++;
  GameObject& ref = *o;
  // The list holds pointers, so the returned reference stays good when the list grows.
  objects_.push_back(std::move(o));
  if (parent) ref.setParent(parent, false);
  return ref;
}

GameObject* World::find(std::string_view name) const {
  size_t slash = name.find('/');
  if (slash != std::string_view::npos) {
    // "parent/child/...": the first parent match that has the whole path
    std::string_view head = name.substr(0, slash);
    std::string_view rest = name.substr(slash + 1);
    // The first pass accepts only a result active in the hierarchy, the second takes any. For
    // "a/b/c", each object named "a" is tried in turn: its child "b" is looked up, then that one's
    // child "c". If a step finds nothing, the search goes on with the next "a".
    for (int pass = 0; pass < 2; ++pass) {
      for (auto& o : objects_) {
        if (o->destroyPending_ || o->name != head) continue;
        GameObject* cur = o.get();
        std::string_view r = rest;
        while (cur) {
          size_t s = r.find('/');
          cur = cur->findChild(r.substr(0, s));
          if (s == std::string_view::npos) break;
          r = r.substr(s + 1);
        }
        if (cur && (pass == 1 || cur->activeInHierarchy())) return cur;
      }
    }
    return nullptr;
  }
  // Here too an active object is preferred, wherever an inactive one of that name stands in the
  // list.
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name == name && o->activeInHierarchy()) return o.get();
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name == name) return o.get();
  return nullptr;
}

Controller* World::findController(std::string_view className) const {
  for (auto& o : objects_)
    for (auto& c : o->components())
      if (auto* ctl = dynamic_cast<Controller*>(c.get()); ctl && ctl->className() == className)
        return ctl;
  return nullptr;
}

void World::addScene(std::string name, std::string file) {
  scenes_[std::move(name)] = std::move(file);
}
bool World::hasScene(std::string_view name) const { return scenes_.count(name) > 0; }

void World::loadScene(std::string_view name, bool async) {
  trace.line(TraceType::LoadRequest).str("name", name).str("mode", async ? "async" : "sync");
  if (!hasScene(name)) {
    log.error("no scene named '" + std::string(name) + "'; staying in '" + activeScene_ + "'");
    return;
  }
  // Just a note of the request: the present scene lives on until finishFrame.
  pendingScene_ = std::string(name);  // the last request of a frame wins
}

void World::setFatalError(std::string message) {
  // The first message is kept, since later failures may just follow from it.
  if (!fatal_) fatal_ = std::move(message);
}

// Loads during the call instead of at the end of the frame, so the objects not kept across loads
// are gone when it returns.
bool World::loadSceneNow(std::string_view name) {
  if (!hasScene(name)) {
    log.error("no scene named '" + std::string(name) + "'");
    return false;
  }
  return performLoad(std::string(name));
}

// The name must be registered, or at() throws. The file is parsed before anything is destroyed, so
// a file that is missing or doesn't parse leaves the present objects in place. A missing file is
// just logged, while a bad one is also fatal. Once building starts the old objects are already
// gone, so a failure there is fatal too.
bool World::performLoad(const std::string& name) {
  const std::string file = scenes_.at(name);
  std::string error;
  SceneLoader loader(*this);
  auto doc = loader.parse(file, &error);
  lastLoadError_ = error;  // empty when the file parsed
  if (!doc) {
    if (loader.missingFile()) {
      log.error("scene '" + name + "' can't be loaded: " + error);
      return false;
    }
    log.error(error);
    setFatalError(error);
    return false;
  }
  // Everything not kept goes, with its tweens and routines, whose completions never run.
  for (auto& o : objects_)
    if (!o->keepAcrossLoads()) o->destroyPending_ = true;
  destroyPending();
  // Both may point into objects just freed.
  pressedButton_ = nullptr;
  dragArea_ = nullptr;
  if (!loader.build(*doc, &error)) {
    lastLoadError_ = error;
    log.error(error);
    setFatalError(error);
    return false;
  }
  // The name and the trace line come before the creation handlers, so these see the new scene as
  // active and their own trace lines follow it.
  activeScene_ = name;
  trace.line(TraceType::Scene).str("name", name);
  loader.awakeAll();
  if (onSceneLoaded) onSceneLoaded(name);
  return true;
}

void World::onComponentAdded(Component* c) {
  if (auto* ctl = dynamic_cast<Controller*>(c)) {
    // Every new controller is queued for start, active or not. Its awake runs at once only outside
    // a load and on an active object; otherwise it comes later, through onActivated or
    // startControllers at the latest.
    pendingStart_.push_back(ctl);
    if (!loading_ && c->object().activeInHierarchy()) awaken(ctl);
  }
}

void World::awaken(Controller* c) {
  if (c->awoken_) return;
  // Set before the call, so an awake that activates its own object again doesn't run a second
  // time.
  c->awoken_ = true;
  c->awake();
}

void World::onActivated(GameObject* o) {
  if (loading_) return;
  // Walks the subtree without recursion. An object that is itself switched off hides everything
  // below it, so its children aren't visited. Effects marked to play on awake start here as well.
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* cur = stack.back();
    stack.pop_back();
    if (!cur->activeSelf()) continue;
    for (auto& c : cur->components()) {
      if (auto* ctl = dynamic_cast<Controller*>(c.get())) awaken(ctl);
      if (auto* ps = dynamic_cast<ParticleEffect*>(c.get()); ps && ps->playOnAwake) ps->play();
    }
    for (GameObject* ch : cur->children()) stack.push_back(ch);
  }
}

void World::drawOverlay(const Picture* picture, Color color, int depth) {
  overlays_.push_back({picture, color, depth});
}

void World::startControllers() {
  if (pendingStart_.empty()) return;
  // The count is taken first, so controllers added by a start handler wait for the next step.
  // Access goes by index because such an addition can move the vector's storage.
  const size_t n = pendingStart_.size();
  for (size_t i = 0; i < n; ++i) {
    Controller* c = pendingStart_[i];
    if (!c) continue;
    GameObject& o = c->object();
    // Those skipped keep their place in the queue and are tried again at each step until they are
    // active and enabled.
    if (o.destroyPending_ || !o.activeInHierarchy() || !c->enabled()) continue;
    awaken(c);
    // Emptying the slot now and erasing after the loop keeps the remaining indexes in place.
    pendingStart_[i] = nullptr;
    c->started_ = true;
    c->start();
  }
  std::erase(pendingStart_, nullptr);
}

void World::updateUi() {
  const PointerState& p = input.state().pointer;
  Vec3 w = input.pointerWorld();
  if (p.pressed) {
    pressedButton_ = nullptr;
    dragArea_ = nullptr;
    // Topmost first: later objects draw over earlier ones.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
      GameObject& o = **it;
      if (o.destroyPending_ || !o.activeInHierarchy()) continue;
      if (auto* b = o.get<UIButton>(); b && b->enabled()) {
        auto bb = o.bounds();
        if (bb && bb->contains(w)) {
          // A button that isn't interactable still ends the search, so it covers whatever lies
          // beneath it.
          if (b->interactable) {
            pressedButton_ = b;
            pressedButtonObject_ = &o;
            b->pressed_ = true;
          }
          break;
        }
      }
      if (auto* a = o.get<ScrollArea>(); a && a->enabled()) {
        Affine m = o.worldMatrix();
        Vec3 c = m.translation();
        Vec3 s = o.lossyScale();
        float hw = a->rect.size.x * s.x / 2, hh = a->rect.size.y * s.y / 2;
        if (w.x >= c.x - hw && w.x <= c.x + hw && w.y >= c.y - hh && w.y <= c.y + hh) {
          dragArea_ = a;
          dragAreaObject_ = &o;
          a->dragStartX_ = w.x;
          // The drag is measured from this point and value, not from frame to frame, so small
          // errors don't add up.
          a->dragStartValue_ = a->normalizedPosition();
          break;
        }
      }
    }
  }
  // The object is tested before dragArea_ is used, so a drag whose object is gone is dropped.
  if (dragArea_ && !dragAreaObject_) dragArea_ = nullptr;
  if (dragArea_ && p.held && !p.pressed && dragArea_->horizontal) {
    // This is the hidden length of the content. With content 30 wide in a view of 10, it is 20,
    // and moving the pointer 5 to the right takes 0.25 off the position. Content that fits gives
    // no positive travel and isn't scrolled, which also avoids a division by zero.
    float travel = dragArea_->contentWidth - dragArea_->rect.size.x;
    if (travel > 0)
      dragArea_->setNormalizedPosition(dragArea_->dragStartValue_ -
                                       (w.x - dragArea_->dragStartX_) / travel);
  }
  if (p.released) {
    dragArea_ = nullptr;
    if (pressedButton_ && pressedButtonObject_) {
      UIButton* b = pressedButton_;
      // The press is finished before the click, as the handler may do anything, even load a scene.
      // Letting go outside the button's bounds cancels the click.
      b->pressed_ = false;
      pressedButton_ = nullptr;
      auto bb = b->object().bounds();
      if (bb && bb->contains(w)) b->click();
    }
    pressedButton_ = nullptr;
  }
}

void World::updateControllers() {
  // Objects created during this pass get their first update in a later step. The second bound
  // protects the index if the list becomes shorter meanwhile.
  const size_t n = objects_.size();
  for (size_t i = 0; i < n && i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->destroyPending_ || !o->activeInHierarchy()) continue;
    const size_t nc = o->components().size();
    for (size_t k = 0; k < nc; ++k) {
      auto* ctl = GameObject::cast<Controller>(o->components()[k].get());
      if (!ctl || !ctl->started_ || !ctl->enabled()) continue;
      ctl->update();
      // A handler may destroy or switch off its own object, and the components after it then get
      // no update.
      if (o->destroyPending_ || !o->activeInHierarchy()) break;
    }
  }
}

void World::destroyNow(GameObject* o) {
  tweens.kill(o);
  routines.stopAll(o);
  for (auto& c : o->components()) {
    if (auto* ctl = dynamic_cast<Controller*>(c.get())) {
      // A controller that never woke gets no onDestroy, so the two handlers stay paired.
      if (ctl->awoken_) ctl->onDestroy();
      // Nulled, not erased, so other positions in the queue don't shift; destroyPending removes
      // the nulls afterwards.
      std::replace(pendingStart_.begin(), pendingStart_.end(), ctl,
                   static_cast<Controller*>(nullptr));
    }
    // Only its own sounds end: the music kept across loads plays on.
    if (auto* a = dynamic_cast<AudioSource*>(c.get())) a->silence();
  }
}

void World::destroyPending() {
  bool any = false;
  for (auto& o : objects_)
    if (o->destroyPending_) {
      // Every marked object is shut down before the first one is freed, so the handlers can still
      // reach each other's objects.
      destroyNow(o.get());
      any = true;
    }
  if (!any) return;
  // Surviving parents must forget their lost children before the memory goes. A parent that is
  // going too needs no such care.
  for (auto& o : objects_) {
    if (!o->destroyPending_) continue;
    if (o->parent_ && !o->parent_->destroyPending_) std::erase(o->parent_->children_, o.get());
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
  std::erase(pendingStart_, nullptr);
  anyDestroyPending_ = false;
}

void World::finishFrame() {
  if (anyDestroyPending_) destroyPending();
  if (!pendingScene_.empty()) {
    // The request is moved out before loading, so one made by the new scene's own handlers is kept
    // for the next frame instead of being wiped.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    performLoad(name);
  }
}

void World::setVolumeMix(float music, float effects) {
  // Values outside 0 to 1 are clamped, and sources that already exist take the new mix at once.
  mix_ = {std::clamp(music, 0.0f, 1.0f), std::clamp(effects, 0.0f, 1.0f)};
  for (auto& o : objects_)
    for (auto& c : o->components())
      if (auto* a = dynamic_cast<AudioSource*>(c.get())) a->applyMix();
}

void World::idle(float realDelta) {
  // Game time and the frame count stand still here, and only queued events are handled.
  idleRealSeconds_ += realDelta;
  // A frame away is no new press or release: what runs now (an ad's touch check) must not
  // take the last step's press again on every idle frame.
  for (InputState* in : {&input.raw_, &input.state_}) {
    in->pointer.pressed = in->pointer.released = false;
    in->escapePressed = false;
  }
  events.setClock(sdkClock());
  events.drain(sdkClock());
}

void World::step(const InputState& in, float realDelta) {
  overlays_.clear();
  // 1. input and time
  input.raw_ = in;
  // The raw copy keeps the pointer as it came in, while blocking clears it in the working copy
  // alone.
  input.state_ = in;
  time.unscaledDeltaTime = realDelta;
  // With a scale of 0.5, a real step of 0.02 s moves game time by 0.01 s and real time by the full
  // 0.02 s.
  time.deltaTime = realDelta * time.timeScale;
  time.time += time.deltaTime;
  time.realtime += realDelta;
  ++time.frame;
  trace.setFrame(time.frame);
  routines.setClock(time.frame, time.time, time.realtime);
  events.setClock(sdkClock());
  // 1b. queued SDK events of earlier frames; they may block the pointer for this frame
  events.drain(sdkClock());
  if (input.pointerBlocked) input.state_.pointer = {};
  // 2. scene start
  if (beforeSceneStart) beforeSceneStart();
  // Runs before tweens and updates, so a controller's start comes ahead of its first update.
  startControllers();
  // 3. tweens
  tweens.update(time.deltaTime, time.unscaledDeltaTime);
  // 4. routines
  routines.update(time.frame, time.time, time.realtime);
  // 5. UI events, then per-frame handlers
  updateUi();
  updateControllers();
  // 7. destruction, then a requested load
  finishFrame();
}

}  // namespace eng
