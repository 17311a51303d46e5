/*
 * Turns JSON scene files into live objects of a World. parse() reads a file, pulls in what it
 * includes, merges overrides and returns one flat document of objects; build() creates the objects
 * and components from that document; awakeAll() then starts their sounds, particles and
 * controllers. Objects refer to each other by name, so such references are queued in deferred_ and
 * pending_ during creation and resolved once the whole scene exists. Entries in pending_ point
 * into the document, which must therefore stay alive and unchanged through build(). The first
 * error ends the work and comes back as text.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/core/world.h"

namespace eng {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Key the loader adds to an object to record the file it came from. It travels with the object
// through merging, so messages made while building can still name that file. buildComponents() has
// to list it among the object keys, or it would be reported as an unknown component.
constexpr const char* kFileKey = "__file";

// Builds the place part of a message, leaving out empty parts: "scenes/a.json", "Door" and
// "sprite.order" give "scenes/a.json: object 'Door': field 'sprite.order'".
std::string where(const std::string& file, const std::string& object, const std::string& field) {
  std::string s = file;
  if (!object.empty()) s += ": object '" + object + "'";
  if (!field.empty()) s += ": field '" + field + "'";
  return s;
}

bool isNumber(const json& v) { return v.is_number(); }

// A number a float holds: 1e300 in a file is refused rather than turned into infinity.
bool toFloat(const json& v, float* out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // The range is tested while the value is still a double, because converting a double beyond
  // FLT_MAX to float is undefined. On a refusal *out is left as it was, so a default already there
  // survives.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  *out = static_cast<float>(d);
  return true;
}

// A whole number an int holds: 4294967297 is refused rather than wrapped to 1.
bool toInt(const json& v, int* out) {
  // The unsigned case has to come first: nlohmann's is_number_integer() is true for unsigned
  // values too, and one above the int64 range would change value when read as int64. 3.0 is stored
  // as a float by the parser, so it is refused here even though it is whole.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return false;
  } else if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
  } else {
    return false;
  }
  *out = static_cast<int>(v.get<std::int64_t>());
  return true;
}

constexpr const char* kFloatRange = "number out of range (beyond about 3.4e38)";
constexpr const char* kIntRange = "whole number out of range (-2147483648 to 2147483647)";

// An object's name for messages; empty when it has none (or not a string).
std::string nameOf(const json& o) {
  auto it = o.find("name");
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads a vector from a single number, used for all three axes (2 gives 2, 2, 2), or from a list.
// A list of two leaves z at 0 and is refused when allow2 is false. *out is written only after
// every element has been read, so a failure leaves it alone.
bool readVec(const json& v, Vec3* out, bool allow2 = true) {
  if (v.is_number()) {
    float f = 0;
    if (!toFloat(v, &f)) return false;
    *out = {f, f, f};
    return true;
  }
  if (!v.is_array() || v.size() < (allow2 ? 2u : 3u) || v.size() > 3) return false;
  float f[3] = {0, 0, 0};
  for (size_t i = 0; i < v.size(); ++i)
    if (!toFloat(v[i], &f[i])) return false;
  *out = {f[0], f[1], f[2]};
  return true;
}

bool readVec2(const json& v, Vec2* out) {
  if (!v.is_array() || v.size() != 2) return false;
  Vec2 r;
  if (!toFloat(v[0], &r.x) || !toFloat(v[1], &r.y)) return false;
  *out = r;
  return true;
}

bool readColor(const json& v, Color* out) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
  // Alpha starts at 1, so a colour given as three numbers is opaque.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < v.size(); ++i)
    if (!toFloat(v[i], &c[i])) return false;
  *out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Why a picture name found no picture: no file, or a file that is empty or not a picture.
std::string pictureFault(World& w, const std::string& name) {
  std::error_code ec;
  for (const char* ext : {".svg", ".png"}) {
    const std::string rel = "art/" + name + ext;
    // A name with a slash isn't looked for on disk and gets the "missing" message. The error_code
    // overload of exists() keeps a file system error from throwing while a message is being made.
    if (name.find('/') == std::string::npos && fs::exists(w.assets.path(rel), ec))
      return "picture '" + name + "' can't be read (" + rel + " is empty or not a picture)";
  }
  return "missing picture '" + name + "' (no art/" + name + ".svg or .png)";
}

// Reads the known keys of one component's JSON object, reporting unknown keys and wrong kinds.
class Props {
 public:
  Props(const json& j, std::string file, std::string object, std::string component,
        std::string* error)
      : j_(j),
        file_(std::move(file)),
        object_(std::move(object)),
        comp_(std::move(component)),
        error_(error) {}

  bool ok() const { return ok_; }
  // Keeps the first failure only; later calls change nothing, so a builder can go on reading its
  // other keys without checking after each one. The text goes straight into the loader's error
  // string.
  bool fail(const std::string& key, const std::string& what) {
    if (ok_) *error_ = where(file_, object_, comp_ + "." + key) + ": " + what;
    ok_ = false;
    return false;
  }
  const json* get(const char* key) {
    // The key is noted even when it is absent, since finish() takes every key never asked for as
    // unknown. A builder must therefore ask for all its keys on every path, including those it has
    // no use for in that case.
    seen_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  // Like the other readers here, leaves v untouched when the key is absent, so whatever the caller
  // put there beforehand is the default.
  void number(const char* key, float& v) {
    if (auto* x = get(key)) {
      if (!isNumber(*x))
        fail(key, "expected a number");
      else if (!toFloat(*x, &v))
        fail(key, kFloatRange);
    }
  }
  void integer(const char* key, int& v) {
    if (auto* x = get(key)) {
      if (!x->is_number_integer())
        fail(key, "expected a whole number");
      else if (!toInt(*x, &v))
        fail(key, kIntRange);
    }
  }
  void boolean(const char* key, bool& v) {
    if (auto* x = get(key)) {
      if (!x->is_boolean())
        fail(key, "expected true or false");
      else
        v = x->get<bool>();
    }
  }
  void string(const char* key, std::string& v) {
    if (auto* x = get(key)) {
      if (!x->is_string())
        fail(key, "expected a string");
      else
        v = x->get<std::string>();
    }
  }
  void color(const char* key, Color& v) {
    if (auto* x = get(key); x && !readColor(*x, &v))
      fail(key, "expected [r, g, b] or [r, g, b, a]");
  }
  void vec2(const char* key, Vec2& v) {
    if (auto* x = get(key); x && !readVec2(*x, &v)) fail(key, "expected [x, y]");
  }
  void picture(World& w, const char* key, const Picture*& v) {
    if (auto* x = get(key)) {
      // An explicit null clears the picture, whereas an absent key leaves the one already set.
      if (x->is_null()) {
        v = nullptr;
      } else if (!x->is_string()) {
        fail(key, "expected a picture name");
      } else {
        v = w.assets.picture(x->get<std::string>());
        if (!v) fail(key, pictureFault(w, x->get<std::string>()));
      }
    }
  }
  void colors(const char* key, std::vector<Color>& v) {
    auto* x = get(key);
    if (!x) return;
    if (!x->is_array()) {
      fail(key, "expected a list of colours");
      return;
    }
    // A list in the file replaces the default list instead of adding to it; an empty one leaves no
    // colours.
    v.clear();
    for (const json& c : *x) {
      Color col;
      if (!readColor(c, &col)) {
        fail(key, "expected a list of [r, g, b] or [r, g, b, a]");
        return;
      }
      v.push_back(col);
    }
  }
  void pictures(World& w, const char* key, std::vector<const Picture*>& v) {
    auto* x = get(key);
    if (!x) return;
    if (!x->is_array()) {
      fail(key, "expected a list of picture names");
      return;
    }
    v.clear();
    for (const json& n : *x) {
      // Null is not accepted as an entry here, unlike in Binder::pictures(), where it becomes an
      // empty place in the list.
      const Picture* pic = n.is_string() ? w.assets.picture(n.get<std::string>()) : nullptr;
      if (!pic) {
        fail(key, n.is_string() ? "missing picture '" + n.get<std::string>() + "' (no art/" +
                                      n.get<std::string>() + ".svg or .png)"
                                : "expected a list of picture names");
        return;
      }
      v.push_back(pic);
    }
  }
  void clip(World& w, const char* key, const AudioClip*& v) {
    if (auto* x = get(key)) {
      if (x->is_null()) {
        v = nullptr;
      } else if (!x->is_string()) {
        fail(key, "expected a clip name");
      } else {
        v = w.assets.clip(x->get<std::string>());
        if (!v)
          fail(key, "missing clip '" + x->get<std::string>() + "' (no sounds/" +
                        x->get<std::string>() + ".wav)");
      }
    }
  }
  // Reports the first key no reader asked for. It must run after the component's builder, as seen_
  // is filled only by the builder's calls.
  void finish() {
    if (!ok_) return;
    // A component that has already failed is left alone, since its builder may have stopped early
    // and not asked for all of its keys.
    for (auto& [k, v] : j_.items())
      if (!seen_.count(k)) {
        fail(k, "unknown property of " + comp_);
        return;
      }
  }

 private:
  const json& j_;
  std::string file_, object_, comp_;
  std::string* error_;
  std::set<std::string> seen_;
  bool ok_ = true;
};

// Binds a controller's public fields from the scene file's "fields" object.
class Binder final : public Fields {
 public:
  Binder(World& w, const json& fields, std::string file, std::string object, std::string cls)
      : w_(w),
        fields_(fields),
        file_(std::move(file)),
        object_(std::move(object)),
        cls_(std::move(cls)) {}

  std::string error;
  // Names the controller described, whether or not the file sets them; bind() compares the file's
  // keys with this set to find the unknown ones.
  std::set<std::string> known;

  // Common first step of the field readers: returns the JSON value, or null when the field is
  // absent or private, and the reader then leaves the controller's own value in place.
  const json* value(std::string_view name, Access a) {
    // Noted before any other test, so a private field set in a file is reported as not settable
    // rather than as one the class doesn't have.
    known.insert(std::string(name));
    auto it = fields_.find(std::string(name));
    if (it == fields_.end()) return nullptr;
    if (a == Access::Private) {
      fail(name, "is not settable from scene data");
      return nullptr;
    }
    return &*it;
  }
  void fail(std::string_view name, const std::string& what) {
    // describe() goes on to the remaining fields after a failure, so only the first message is
    // kept.
    if (error.empty()) error = where(file_, object_, std::string(name)) + ": " + what;
  }
  // "Name" is the object; "Name#k" its k-th component of the kind wanted (from 0).
  GameObject* resolve(std::string_view field, const json& v, ComponentKind kind, bool any,
                      int* index = nullptr) {
    if (!v.is_string()) {
      fail(field, "expected an object name");
      return nullptr;
    }
    std::string ref = v.get<std::string>();
    int k = 0;
    // The suffix is split off only for a caller that takes an index and wants a particular
    // component kind. In lists and any-object fields a '#' is simply part of the name. Searching
    // from the end lets the name itself hold one: "A#B#1" is component 1 of "A#B".
    if (auto hash = ref.rfind('#'); index && hash != std::string::npos && !any) {
      std::string digits = ref.substr(hash + 1);
      // At most three digits, all of them checked, so stoi() below can neither throw nor overflow:
      // the largest index is 999.
      if (digits.empty() || digits.size() > 3 ||
          digits.find_first_not_of("0123456789") != std::string::npos) {
        fail(field, "'" + ref + "': expected NAME#INDEX");
        return nullptr;
      }
      k = std::stoi(digits);
      ref.resize(hash);
    }
    GameObject* o = w_.find(ref);
    if (!o) {
      fail(field, "no object named '" + ref + "'");
      return nullptr;
    }
    // Checking the component here turns a reference to the wrong sort of object into a load error
    // that names the field. Index 0 is left out of the message, as the file needn't have written
    // it.
    if (!any && !o->get(kind, k)) {
      fail(field, "object '" + ref + "' has no " + componentKindName(kind) +
                      (k ? " number " + std::to_string(k) : std::string()));
      return nullptr;
    }
    if (index) *index = k;
    return o;
  }

  void objectRef(std::string_view name, const ObjectSlot& slot, Access a) override {
    const json* v = value(name, a);
    if (!v) return;
    // Null in the file sets the reference to nothing, which differs from leaving the field out:
    // then slot.set() isn't called at all.
    if (v->is_null()) return slot.set(nullptr, 0);
    int k = 0;
    if (GameObject* o = resolve(name, *v, slot.component, slot.anyObject, &k)) slot.set(o, k);
  }
  void objectList(std::string_view name, const ListSlot& slot, Access a) override {
    const json* v = value(name, a);
    if (!v) return;
    if (!v->is_array()) return fail(name, "expected a list of object names");
    std::vector<GameObject*> out;
    for (auto& e : *v) {
      // A null entry keeps its place, so the indexes of the entries after it still match the file.
      if (e.is_null()) {
        out.push_back(nullptr);
        continue;
      }
      GameObject* o = resolve(name, e, slot.component, slot.anyObject);
      // resolve() has already recorded the reason. The list is handed over only when every entry
      // was found, so the controller isn't given a partial one.
      if (!o) return;
      out.push_back(o);
    }
    slot.set(out);
  }
  void number(std::string_view name, float& v, Access a) override {
    if (const json* j = value(name, a)) {
      if (!j->is_number()) return fail(name, "expected a number");
      if (!toFloat(*j, &v)) return fail(name, kFloatRange);
    }
  }
  void integer(std::string_view name, int& v, Access a) override {
    if (const json* j = value(name, a)) {
      if (!j->is_number_integer()) return fail(name, "expected a whole number");
      if (!toInt(*j, &v)) return fail(name, kIntRange);
    }
  }
  void boolean(std::string_view name, bool& v, Access a) override {
    if (const json* j = value(name, a)) {
      if (!j->is_boolean()) return fail(name, "expected true or false");
      v = j->get<bool>();
    }
  }
  void string(std::string_view name, std::string& v, Access a) override {
    if (const json* j = value(name, a)) {
      if (!j->is_string()) return fail(name, "expected a string");
      v = j->get<std::string>();
    }
  }
  void vector(std::string_view name, Vec3& v, Access a) override {
    if (const json* j = value(name, a))
      if (!readVec(*j, &v)) fail(name, "expected [x, y] or [x, y, z]");
  }
  void numbers(std::string_view name, std::vector<float>& v, Access a) override {
    if (const json* j = value(name, a)) {
      if (!j->is_array()) return fail(name, "expected a list of numbers");
      v.clear();
      for (auto& e : *j) {
        if (!e.is_number()) return fail(name, "expected a list of numbers");
        float f = 0;
        if (!toFloat(e, &f)) return fail(name, kFloatRange);
        v.push_back(f);
      }
    }
  }
  // Each entry goes through readVec(), so [1, 2] is taken as (1, 2, 0).
  void vectors(std::string_view name, std::vector<Vec3>& v, Access a) override {
    if (const json* j = value(name, a)) {
      if (!j->is_array()) return fail(name, "expected a list of [x, y, z]");
      v.clear();
      for (auto& e : *j) {
        Vec3 p;
        if (!readVec(e, &p)) return fail(name, "expected a list of [x, y, z]");
        v.push_back(p);
      }
    }
  }
  const AudioClip* clipNamed(std::string_view field, const json& e) {
    // Null means no clip and is not an error, so in clips() it yields a null entry. A null
    // returned after fail() is told apart by the recorded error, which bind() checks.
    if (e.is_null()) return nullptr;
    if (!e.is_string()) {
      fail(field, "expected a clip name");
      return nullptr;
    }
    const AudioClip* c = w_.assets.clip(e.get<std::string>());
    if (!c)
      fail(field, "missing clip '" + e.get<std::string>() + "' (no sounds/" + e.get<std::string>() +
                      ".wav)");
    return c;
  }
  const Picture* pictureNamed(std::string_view field, const json& e) {
    if (e.is_null()) return nullptr;
    if (!e.is_string()) {
      fail(field, "expected a picture name");
      return nullptr;
    }
    const Picture* p = w_.assets.picture(e.get<std::string>());
    if (!p) fail(field, pictureFault(w_, e.get<std::string>()));
    return p;
  }
  void clip(std::string_view name, const AudioClip*& v, Access a) override {
    if (const json* j = value(name, a)) v = clipNamed(name, *j);
  }
  void clips(std::string_view name, std::vector<const AudioClip*>& v, Access a) override {
    if (const json* j = value(name, a)) {
      if (!j->is_array()) return fail(name, "expected a list of clip names");
      v.clear();
      for (auto& e : *j) v.push_back(clipNamed(name, e));
    }
  }
  void picture(std::string_view name, const Picture*& v, Access a) override {
    if (const json* j = value(name, a)) v = pictureNamed(name, *j);
  }
  void pictures(std::string_view name, std::vector<const Picture*>& v, Access a) override {
    if (const json* j = value(name, a)) {
      if (!j->is_array()) return fail(name, "expected a list of picture names");
      v.clear();
      for (auto& e : *j) v.push_back(pictureNamed(name, e));
    }
  }

 private:
  World& w_;
  const json& fields_;
  std::string file_, object_, cls_;
};

// Turns a byte position counted from 1, as nlohmann reports it, into "line:column", both also from
// 1. For a text of a brace, a newline, a space and an x, byte 4 is the x and gives "2:2".
std::string lineColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// The byte at which brackets first nest deeper than `limit` (strings skipped), or npos. The
// parser's values are destroyed and copied recursively, so depth is checked before parsing.
size_t tooDeepAt(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A backslash skips the character after it, so an escaped quote doesn't end the string and
      // brackets after it aren't counted by mistake.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, the text "[[[" returns 2, the index of the third bracket. Callers add 1
      // before lineColumn(), which counts from 1.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// nlohmann names an overflowing number as "... parsing '1e999'": find it in the text.
std::string overflowPlace(const std::string& text, const std::string& what) {
  // The 9 added to this position is the length of "parsing '", so the token starts just after the
  // quote. When the message has another form or the token isn't in the text, the result is empty
  // and the message goes out without a position.
  const size_t open = what.find("parsing '");
  if (open == std::string::npos) return "";
  const size_t close = what.find('\'', open + 9);
  const std::string token = what.substr(open + 9, close - open - 9);
  const size_t at = token.empty() ? std::string::npos : text.find(token);
  return at == std::string::npos ? "" : lineColumn(text, at + 1) + ": ";
}

}  // namespace

std::optional<json> SceneLoader::readJson(const std::string& file, std::string* error) {
  // The test is on the text of the name, so any ".." in it is refused, even inside a file name
  // such as "a..b.json". The empty check must come before file[0].
  if (file.find("..") != std::string::npos || (!file.empty() && file[0] == '/')) {
    *error = file + ": scene files are named relative to scenes/";
    return std::nullopt;
  }
  std::string path = world_.assets.path("scenes/" + file);
  std::error_code ec;
  // On some platforms a folder can be opened as a stream and then yields no data, which would show
  // up as a confusing syntax error.
  if (fs::is_directory(path, ec)) {
    *error = "scenes/" + file + ": is a folder, not a scene file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "scenes/" + file + (fs::exists(path, ec) ? ": can't be read" : ": file not found");
    return std::nullopt;
  }
  const auto size = fs::file_size(path, ec);
  // Refuses a large file before a buffer of its size is allocated.
  if (!ec && size > kMaxFileBytes) {
    *error = "scenes/" + file + ": " + std::to_string(size) +
             " bytes, more than a scene file may have (" + std::to_string(kMaxFileBytes) + ")";
    return std::nullopt;
  }
  // When the size can't be told, the buffer is one byte longer than the limit, so a file that is
  // too long shows itself by filling it. The text is then cut to the bytes really read, as the
  // file may be shorter than its reported size.
  std::string text(std::min<size_t>(ec ? kMaxFileBytes + 1 : size, kMaxFileBytes + 1), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) {
    *error = "scenes/" + file + ": more than " + std::to_string(kMaxFileBytes) +
             " bytes, more than a scene file may have";
    return std::nullopt;
  }
  // Has to come before json::parse(), since a check on the parsed value would come after the deep
  // structure had been built.
  if (size_t at = tooDeepAt(text, kMaxJsonDepth); at != std::string::npos) {
    *error = "scenes/" + file + ":" + lineColumn(text, at + 1) + ": nests deeper than " +
             std::to_string(kMaxJsonDepth) + " levels of lists and objects";
    return std::nullopt;
  }
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    std::string msg = e.what();
    // keep nlohmann's reason, drop its own position prefix
    if (auto p = msg.find("syntax error"); p != std::string::npos) msg = msg.substr(p);
    *error = "scenes/" + file + ":" + lineColumn(text, e.byte) + ": " + msg;
  } catch (const json::exception& e) {
    // A number too large for a double (1e999) and the like.
    std::string msg = e.what();
    // Drops the library's bracketed prefix, which ends with "] ". An overflowing number isn't a
    // parse_error and carries no byte position, so overflowPlace() looks for one. parse_error
    // derives from json::exception and must be caught first.
    if (auto p = msg.find("] "); p != std::string::npos) msg = msg.substr(p + 2);
    *error = "scenes/" + file + ":" + overflowPlace(text, msg) + msg;
  }
  return std::nullopt;
}

namespace {
// An object over an included one: keys replace keys as in a JSON merge patch, except that a
// controller named by its class merges its fields into the included controller of that class,
// and a child merges into the included child of the same name; others are added.
void mergeObject(json& base, const json& over);

// Adds the entries of one list to another, pairing them by the value of key ("class" or "name").
// When several entries of the base match, the last one is taken. Entries without the key are
// appended.
void mergeList(json& base, const json& over, const char* key) {
  for (const json& e : over) {
    // Looked up afresh for every entry, because a push_back() can move the base's elements and
    // leave an older pointer dangling.
    json* match = nullptr;
    if (e.is_object() && e.contains(key))
      for (json& b : base)
        if (b.is_object() && b.value(key, json()) == e[key]) match = &b;
    if (match)
      mergeObject(*match, e);
    else
      base.push_back(e);
  }
}

// Puts over on top of base in place. Over {"sprite": {"order": 1, "color": [1, 0, 0]}}, the patch
// {"sprite": {"order": 5}} changes the order and keeps the colour. Lists other than controllers
// and children are replaced whole, so a position isn't mixed from two files. A null removes the
// key from the base.
void mergeObject(json& base, const json& over) {
  for (auto& [k, v] : over.items()) {
    auto it = base.find(k);
    if (it != base.end() && it->is_array() && v.is_array() &&
        (k == "controllers" || k == "children"))
      mergeList(*it, v, k == "controllers" ? "class" : "name");
    else if (it != base.end() && it->is_object() && v.is_object())
      mergeObject(*it, v);
    else if (v.is_null())
      base.erase(k);
    else
      base[k] = v;
  }
}
}  // namespace

// Replaces each "include" in a list of objects, and in their children, by the included object with
// the including one's keys merged over it. depth counts the includes followed to get here, not the
// nesting of children. The list is changed in place and is of no use after a false return.
bool SceneLoader::resolveIncludes(json& objects, const std::string& file, int depth,
                                  std::string* error) {
  if (!objects.is_array()) {
    *error = "scenes/" + file + ": 'objects' must be a list";
    return false;
  }
  for (auto& o : objects) {
    if (!o.is_object()) {
      *error = "scenes/" + file + ": every object must be a JSON object";
      return false;
    }
    // The count runs through the whole recursion and is reset only by parse(). Exactly kMaxObjects
    // are allowed. Children walked again after a merge are counted again.
    if (++objectsSeen_ > kMaxObjects) {
      *error = where("scenes/" + file, nameOf(o), "") + ": the scene has more than " +
               std::to_string(kMaxObjects) + " objects, included ones counted each time";
      return false;
    }
    if (auto inc = o.find("include"); inc != o.end()) {
      // Ends a chain of files that include each other, or one that includes itself, as each step
      // adds 1 to the depth.
      if (depth > kMaxIncludeDepth) {
        *error = "scenes/" + file + ": includes nest too deeply";
        return false;
      }
      if (!inc->is_string()) {
        *error = where("scenes/" + file, nameOf(o), "include") + ": expected a file name";
        return false;
      }
      std::string incFile = inc->get<std::string>();
      // A total is needed besides the depth: if each file includes ten others, two levels already
      // make 110 reads and three make 1110, however small the depth.
      if (++includesRead_ > kMaxIncludes) {
        *error = where("scenes/" + file, nameOf(o), "include") + ": the scene includes more than " +
                 std::to_string(kMaxIncludes) + " files in all";
        return false;
      }
      auto base = readJson(incFile, error);
      if (!base) {
        *error = where("scenes/" + file, nameOf(o), "include") + ": " + *error;
        return false;
      }
      if (!base->is_object()) {
        *error = "scenes/" + incFile + ": an included object must be a JSON object";
        return false;
      }
      json patch = o;
      // The include key must go, or merging would put it back into the result and the file would
      // be read again when the object is next walked.
      patch.erase("include");
      // Messages about the merged object will name the included file, since an object with an
      // include isn't stamped before its merge.
      if (!base->contains(kFileKey)) (*base)[kFileKey] = "scenes/" + incFile;
      json arr = json::array({*base});
      // The included object resolves its own includes before the override is merged, so that the
      // override's children can be matched by name with children that come from deeper files. The
      // one-element array is there because this method works on lists.
      if (!resolveIncludes(arr, incFile, depth + 1, error)) return false;
      json merged = arr[0];
      mergeObject(merged, patch);
      // The merged children are walked once more with the including file's name. Those from the
      // included file carry their stamp already and keep it; only the ones the override added get
      // this file's.
      o = std::move(merged);
      // Children the override adds may be includes of their own.
      if (auto ch = o.find("children"); ch != o.end())
        if (!resolveIncludes(*ch, file, depth + 1, error)) return false;
      continue;
    }
    if (!o.contains(kFileKey)) o[kFileKey] = "scenes/" + file;
    if (auto ch = o.find("children"); ch != o.end())
      if (!resolveIncludes(*ch, file, depth, error)) return false;
  }
  return true;
}

// Nothing a file holds escapes as an exception: whatever the library throws becomes the error.
std::optional<json> SceneLoader::parse(const std::string& file, std::string* error) {
  // The limits count per scene, so each parse starts from zero. missing_ lets a scene file that
  // isn't there be told from one that is there but faulty.
  missing_ = false;
  includesRead_ = 0;
  objectsSeen_ = 0;
  try {
    return parseFile(file, error);
  } catch (const std::exception& e) {
    *error = "scenes/" + file + ": " + e.what();
    return std::nullopt;
  }
}

std::optional<json> SceneLoader::parseFile(const std::string& file, std::string* error) {
  std::error_code ec;
  if (!fs::exists(world_.assets.path("scenes/" + file), ec)) {
    missing_ = true;
    *error = "scenes/" + file + ": file not found";
    return std::nullopt;
  }
  auto doc = readJson(file, error);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    *error = "scenes/" + file + ": a scene file is a JSON object";
    return std::nullopt;
  }
  // Objects of the included files go in first, in the order listed, and the scene's own after
  // them. build() creates them in this order, and awakeAll() goes through them in it too.
  json objects = json::array();
  if (auto inc = doc->find("include"); inc != doc->end()) {
    if (!inc->is_array()) {
      *error = "scenes/" + file + ": 'include' must be a list of files";
      return std::nullopt;
    }
    for (auto& f : *inc) {
      if (!f.is_string()) {
        *error = "scenes/" + file + ": 'include' must be a list of files";
        return std::nullopt;
      }
      if (++includesRead_ > kMaxIncludes) {
        *error = "scenes/" + file + ": include: more than " + std::to_string(kMaxIncludes) +
                 " files in all";
        return std::nullopt;
      }
      auto part = readJson(f.get<std::string>(), error);
      if (!part) {
        *error = "scenes/" + file + ": include: " + *error;
        return std::nullopt;
      }
      // An included file here is either a bare list of objects or an object holding "objects"; its
      // other keys, "include" among them, are not read. For anything else value() throws, and
      // parse() turns that into the error.
      json list = part->is_array() ? *part : part->value("objects", json::array());
      if (!resolveIncludes(list, f.get<std::string>(), 1, error)) return std::nullopt;
      for (auto& o : list) objects.push_back(o);
    }
  }
  json own = doc->value("objects", json::array());
  if (!resolveIncludes(own, file, 0, error)) return std::nullopt;
  for (auto& o : own) objects.push_back(o);
  for (auto& [k, v] : doc->items()) {
    if (k != "objects" && k != "include" && k != "name") {
      *error = "scenes/" + file + ": unknown key '" + k + "'";
      return std::nullopt;
    }
  }
  // Only the objects go on to build(); "name" is accepted in the file but not passed along.
  return json{{"objects", objects}};
}

namespace {

// What one component's builder reads and where it puts what it can't resolve yet.
struct Build {
  World& w;
  GameObject& o;
  Props& p;
  const std::string& file;
  const std::function<const json*(const std::string&)>& animationState;
  std::vector<std::function<bool(std::string*)>>& deferred;
};

bool readEnabled(Props& p) {
  bool en = true;
  p.boolean("enabled", en);
  return en;
}

void readLayer(Props& p, DrawLayer& layer) {
  std::string name;
  p.string("layer", name);
  // An empty name counts as no layer given and leaves the component's own.
  if (!name.empty() && !drawLayerFromName(name, &layer))
    p.fail("layer", "unknown draw layer '" + name + "'");
}

// One read() overload per component kind; kBuilders picks it by the type of the component just
// added. The component's own initial values serve as defaults for absent keys.
void read(Build& b, Sprite& s) {
  b.p.picture(b.w, "picture", s.picture);
  b.p.color("color", s.color);
  readLayer(b.p, s.layer);
  b.p.integer("order", s.order);
  s.setEnabled(readEnabled(b.p));
}

void read(Build& b, BoxCollider& c) {
  // The sprite's picture gives the default size, which "size" then replaces if present. This
  // relies on the sprite having been built already.
  if (auto* sp = b.o.get<Sprite>(); sp && sp->picture)
    c.size = {sp->picture->width(), sp->picture->height()};
  b.p.vec2("size", c.size);
  b.p.vec2("offset", c.offset);
  c.setEnabled(readEnabled(b.p));
}

// One channel of a state; false (and the loader's error) when it is malformed.
bool readChannel(Props& p, const std::string& state, const json& c, AnimationChannel* ch) {
  // The tests run from left to right, each making the next one valid: the kind is read as a string
  // only once it is known to be one.
  if (!c.is_object() || !c.contains("kind") || !c["kind"].is_string() ||
      !animationKindFromName(c["kind"].get<std::string>(), &ch->kind)) {
    p.fail("states",
           "a channel of '" + state + "' needs a kind: pulse, bob, sway, wiggle or flicker");
    return false;
  }
  // These three are optional; one left out keeps the channel's initial value.
  for (auto [k, v] : {std::pair{"amplitude", &ch->amplitude}, std::pair{"period", &ch->period},
                      std::pair{"phase", &ch->phase}}) {
    auto it = c.find(k);
    if (it == c.end()) continue;
    if (!toFloat(*it, v)) {
      p.fail("states", "the " + std::string(k) + " of a channel of '" + state +
                           "' must be a number a float holds");
      return false;
    }
  }
  return true;
}

// A state is named (its channels come from scenes/animations.json) or given whole as
// {name, channels}. False when the states can't go on being read.
bool readState(Build& b, const json& e, AnimationState* state) {
  const json* def = nullptr;
  if (e.is_string()) {
    state->name = e.get<std::string>();
    def = b.animationState(state->name);
    if (!def) {
      b.p.fail("states",
               "unknown animation state '" + state->name + "' (not in scenes/animations.json)");
      return false;
    }
  } else if (e.is_object() && e.contains("name") && e["name"].is_string()) {
    state->name = e["name"].get<std::string>();
    def = &e["channels"];
  } else {
    b.p.fail("states", "expected a state name or {name, channels}");
    return false;
  }
  if (!def->is_array()) {
    b.p.fail("states", "channels of '" + state->name + "' must be a list");
    return false;
  }
  for (auto& c : *def) {
    AnimationChannel ch;
    // readChannel() has already failed the component, so reading stops here and the true returned
    // below doesn't let the load succeed.
    if (!readChannel(b.p, state->name, c, &ch)) break;
    state->channels.push_back(ch);
  }
  return true;
}

void read(Build& b, AttentionAnimation& a) {
  if (auto* st = b.p.get("states")) {
    if (!st->is_array()) {
      b.p.fail("states", "expected a list of state names or states");
    } else {
      for (auto& e : *st) {
        AnimationState state;
        if (!readState(b, e, &state)) break;
        a.states.push_back(std::move(state));
      }
    }
  }
  std::string initial;
  b.p.string("state", initial);
  // Read before the early return below, so that "enabled" counts as seen even when no initial
  // state is given.
  a.setEnabled(readEnabled(b.p));
  if (initial.empty()) return;
  bool found = false;
  // The name is checked against the states read above, so play() is only called with one that
  // exists.
  for (auto& s : a.states) found |= s.name == initial;
  if (!found)
    b.p.fail("state", "no state '" + initial + "' among its states");
  else
    a.play(initial);
}

void read(Build& b, ParticleEffect& e) {
  Props& p = b.p;
  p.picture(b.w, "picture", e.picture);
  p.number("rate", e.rate);
  p.integer("burst", e.burst);
  p.number("duration", e.duration);
  p.boolean("looping", e.looping);
  p.number("lifetime", e.lifetime);
  p.number("speed", e.speed);
  p.number("speedJitter", e.speedJitter);
  p.number("direction", e.direction);
  p.number("spread", e.spread);
  p.number("gravity", e.gravity);
  p.vec2("area", e.area);
  p.number("sizeStart", e.sizeStart);
  p.number("sizeEnd", e.sizeEnd);
  p.color("colorStart", e.colorStart);
  p.color("colorEnd", e.colorEnd);
  p.number("spin", e.spin);
  p.colors("palette", e.palette);
  p.pictures(b.w, "pictures", e.pictures);
  p.number("fadeStart", e.fadeStart);
  p.number("drag", e.drag);
  p.number("flutter", e.flutter);
  p.boolean("scaleWithObject", e.scaleWithObject);
  p.boolean("playOnAwake", e.playOnAwake);
  int seed = 1;
  p.integer("seed", seed);
  // The file gives an int and the effect keeps an unsigned: a negative seed wraps, so -1 becomes
  // the largest unsigned value. Without the key the seed is 1.
  e.seed = static_cast<unsigned>(seed);
  p.integer("order", e.drawOrder);
  readLayer(p, e.layer);
}

void read(Build& b, AudioSource& a) {
  b.p.clip(b.w, "clip", a.clip);
  float vol = 1;
  b.p.number("volume", vol);
  // Volume is applied by a call, so it is read into a local first. That also means an absent key
  // sets it to 1, whatever the source held.
  a.setVolumeSilently(vol);
  b.p.boolean("loop", a.loop);
  b.p.boolean("music", a.music);
  b.p.boolean("playOnAwake", a.playOnAwake);
  a.setEnabledSilently(readEnabled(b.p));
}

void read(Build& b, UIImage& im) {
  Props& p = b.p;
  p.picture(b.w, "picture", im.picture);
  // The picture's size comes first and "size" after it, so an explicit size wins. Swapping the two
  // would lose the file's value.
  if (im.picture) im.rect.size = {im.picture->width(), im.picture->height()};
  p.vec2("size", im.rect.size);
  p.color("color", im.color);
  std::string fill = "none";
  p.string("fill", fill);
  if (fill == "horizontal")
    im.fill = UIImage::Fill::Horizontal;
  else if (fill == "radial")
    im.fill = UIImage::Fill::Radial;
  else if (fill != "none")
    p.fail("fill", "expected none, horizontal or radial");
  float amount = 1;
  p.number("fillAmount", amount);
  im.setFillAmount(amount);
  p.boolean("fillFromRight", im.fillFromRight);
  p.boolean("raycastTarget", im.raycastTarget);
}

void read(Build& b, UIText& t) {
  Props& p = b.p;
  p.string("text", t.text);
  p.color("color", t.color);
  p.number("fontSize", t.fontSize);
  p.boolean("bold", t.bold);
  std::string align = "center";
  p.string("align", align);
  if (align == "left")
    t.align = UIText::Align::Left;
  else if (align == "right")
    t.align = UIText::Align::Right;
  else if (align != "center")
    p.fail("align", "expected left, center or right");
  // The default box follows the font size and so must come after it is read: a fontSize of 0.5
  // gives 4 by 0.7.
  t.rect.size = {4, t.fontSize * 1.4f};
  p.vec2("size", t.rect.size);
}

void read(Build& b, UIButton& button) {
  // The button takes over the image's whole rectangle or, without an image, the size of the
  // sprite's picture. An explicit "size" then changes only the size.
  if (auto* im = b.o.get<UIImage>())
    button.rect = im->rect;
  else if (auto* sp = b.o.get<Sprite>(); sp && sp->picture)
    button.rect.size = {sp->picture->width(), sp->picture->height()};
  b.p.vec2("size", button.rect.size);
  b.p.boolean("interactable", button.interactable);
}

void read(Build& b, ScrollBar& s) {
  b.p.vec2("size", s.rect.size);
  b.p.number("handleSize", s.handleSize);
  float v = 0;
  b.p.number("value", v);
  s.setValue(v);
}

// Its content and bar are named objects that may come later in the file: they are found once
// every object is built.
void read(Build& b, ScrollArea& a) {
  b.p.vec2("size", a.rect.size);
  b.p.number("contentWidth", a.contentWidth);
  b.p.boolean("horizontal", a.horizontal);
  std::string content, bar;
  b.p.string("content", content);
  b.p.string("scrollbar", bar);
  // Runs from buildAll() once all objects exist. The strings are copied because b and its Props
  // are gone by then; the pointer to the area stays good because the object owns its components
  // through unique_ptr and moving those doesn't move the component.
  b.deferred.push_back([w = &b.w, ap = &a, content, bar, file = b.file,
                        objName = b.o.name](std::string* err) {
    if (!content.empty()) {
      ap->content = w->find(content);
      if (!ap->content) {
        *err = where(file, objName, "scrollarea.content") + ": no object named '" + content + "'";
        return false;
      }
    }
    if (!bar.empty()) {
      GameObject* o = w->find(bar);
      ap->scrollBar = o ? o->get<ScrollBar>() : nullptr;
      if (!ap->scrollBar) {
        *err = where(file, objName, "scrollarea.scrollbar") + ": no scroll bar named '" + bar + "'";
        return false;
      }
    }
    return true;
  });
}

// Every engine component kind with its key in scene files and its builder, in the order the
// kinds are listed: an object's components are built in that order, not the file's, so a
// collider or a button sizes itself from the sprite or image before it.
struct KindBuilder {
  const char* key;
  void (*build)(Build&);
};
// The lambdas capture nothing, so they convert to plain function pointers. A kind added to the
// engine's list needs a read() overload above, or this table won't compile. Controllers aren't in
// that list and are made by buildControllers().
constexpr KindBuilder kBuilders[] = {
#define X(id, key) {key, [](Build& b) { read(b, b.o.add<id>()); }},
    TADKA_ENGINE_COMPONENT_KINDS(X)
#undef X
};

const KindBuilder* builderFor(std::string_view key) {
  for (const KindBuilder& k : kBuilders)
    if (key == k.key) return &k;
  return nullptr;
}

}  // namespace

bool SceneLoader::buildComponents(const json& j, GameObject& o, const std::string& file,
                                  std::string* error) {
  static const std::set<std::string> objectKeys = {"name",     "active",      "keep",
                                                   "position", "rotation",    "scale",
                                                   "children", "controllers", kFileKey};
  // A pass of its own for unknown keys is needed because the loop below goes by kind and looks up
  // each key, so a misspelt one would simply not be met.
  for (auto& [key, entry] : j.items()) {
    if (objectKeys.count(key) || builderFor(key)) continue;
    *error = where(file, o.name, key) + ": unknown component '" + key + "'";
    return false;
  }
  // Kept in a named local because Build holds only a reference to it.
  const std::function<const json*(const std::string&)> states = [this](const std::string& n) {
    return animationState(n);
  };
  for (const KindBuilder& kind : kBuilders) {
    const std::string key = kind.key;
    auto found = j.find(key);
    if (found == j.end()) continue;
    const json& entry = *found;
    // A list gives the object several components of one kind, in order.
    const bool several = entry.is_array();
    const size_t count = several ? entry.size() : 1;
    for (size_t n = 0; n < count; ++n) {
      const json& val = several ? entry[n] : entry;
      if (!val.is_object()) {
        *error = where(file, o.name, key) + ": a component is a JSON object";
        return false;
      }
      // In a list the message carries the index, so a fault in the second audio source reads
      // "audio[1].volume".
      Props p(val, file, o.name, several ? key + "[" + std::to_string(n) + "]" : key, error);
      Build b{world_, o, p, file, states, deferred_};
      kind.build(b);
      p.finish();
      if (!p.ok()) return false;
    }
  }
  return true;
}

// Finds a shared state by name, or null. The file is read at the first request and kept; if it
// can't be read, an empty object is kept instead, so it isn't tried again and each name then
// counts as unknown. The pointer returned leads into that cache.
const json* SceneLoader::animationState(const std::string& name) {
  if (!animations_) {
    std::string err;
    auto doc = readJson("animations.json", &err);
    animations_ = doc && doc->is_object() ? *doc : json::object();
  }
  auto it = animations_->find(name);
  return it == animations_->end() ? nullptr : &*it;
}

// Creates one object and then its children, depth first, so a parent exists before the child that
// names it and objects_ lists parents before their children. Controllers are made here, but their
// fields wait for bind().
bool SceneLoader::buildObject(const json& j, GameObject* parent, int depth, std::string* error) {
  // The "?" stands in when the document wasn't stamped by resolveIncludes().
  std::string file = j.value(kFileKey, std::string("?"));
  auto nameIt = j.find("name");
  if (nameIt == j.end() || !nameIt->is_string()) {
    *error = file + ": an object without a name";
    return false;
  }
  if (depth > kMaxHierarchyDepth) {
    *error = where(file, nameIt->get<std::string>(), "") + ": nested more than " +
             std::to_string(kMaxHierarchyDepth) + " children deep";
    return false;
  }
  GameObject& o = world_.create(nameIt->get<std::string>(), parent);
  objects_.push_back(&o);
  if (!readPlacement(j, o, file, error) || !buildComponents(j, o, file, error)) return false;
  if (auto it = j.find("controllers"); it != j.end() && !buildControllers(*it, o, file, error))
    return false;
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      *error = where(file, o.name, "children") + ": expected a list";
      return false;
    }
    for (auto& ch : *it)
      if (!buildObject(ch, &o, depth + 1, error)) return false;
  }
  return true;
}

// Position, rotation, scale and the active and keep flags.
bool SceneLoader::readPlacement(const json& j, GameObject& o, const std::string& file,
                                std::string* error) {
  Vec3 v;
  if (auto it = j.find("position"); it != j.end()) {
    // readVec() would spread a single number over all axes, which is meant for scale, so a number
    // is refused here.
    if (!readVec(*it, &v) || it->is_number()) {
      *error = where(file, o.name, "position") + ": expected [x, y] or [x, y, z]";
      return false;
    }
    o.setLocalPosition(v);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    float z = 0;
    // A single number turns about z: 90 gives (0, 0, 90). A list must have all three angles, as
    // [x, y] would leave it unclear which axis was meant.
    if (toFloat(*it, &z)) {
      o.setLocalEuler({0, 0, z});
    } else if (readVec(*it, &v, false)) {
      o.setLocalEuler(v);
    } else {
      *error = where(file, o.name, "rotation") + ": expected degrees about z or [x, y, z]";
      return false;
    }
  }
  if (auto it = j.find("scale"); it != j.end()) {
    if (!readVec(*it, &v)) {
      *error = where(file, o.name, "scale") + ": expected a number, [x, y] or [x, y, z]";
      return false;
    }
    // readVec() leaves z at 0 for a list of two, which would flatten the object and its children
    // along z. So [2, 3] becomes (2, 3, 1), while the single number 2 gives (2, 2, 2).
    if (it->is_array() && it->size() == 2) v.z = 1;
    o.setLocalScale(v);
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean()) {
      *error = where(file, o.name, "active") + ": expected true or false";
      return false;
    }
    // Written straight to the field, which the loader may do as a friend, without going through
    // setActive().
    o.active_ = it->get<bool>();
  }
  if (auto it = j.find("keep"); it != j.end()) {
    if (!it->is_boolean()) {
      *error = where(file, o.name, "keep") + ": expected true or false";
      return false;
    }
    o.setKeepAcrossLoads(it->get<bool>());
  }
  return true;
}

// The controllers the object carries, each made by its class; their fields bind later.
bool SceneLoader::buildControllers(const json& list, GameObject& o, const std::string& file,
                                   std::string* error) {
  if (!list.is_array()) {
    *error = where(file, o.name, "controllers") + ": expected a list";
    return false;
  }
  for (auto& c : list) {
    if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) {
      *error = where(file, o.name, "controllers") + ": each controller needs a \"class\"";
      return false;
    }
    std::string cls = c["class"].get<std::string>();
    auto ctl = world_.controllers.make(cls);
    if (!ctl) {
      *error = where(file, o.name, "") + ": unknown controller '" + cls + "'";
      return false;
    }
    for (auto& [k, val] : c.items())
      if (k != "class" && k != "fields" && k != "enabled") {
        *error = where(file, o.name, k) + ": unknown key of controller '" + cls + "'";
        return false;
      }
    Controller* raw = ctl.get();
    // This comes before attach(), so the controller has no owner yet and an override of
    // setEnabled() can't use object() here.
    if (c.contains("enabled") && c["enabled"].is_boolean())
      raw->setEnabled(c["enabled"].get<bool>());
    o.attach(std::move(ctl));
    // The raw pointer stays valid after the move, since ownership passes to the object while the
    // controller stays where it is.
    built_.push_back(raw);
    // Static because pending_ keeps a pointer to it until bind(), long after this call has
    // returned.
    static const json empty = json::object();
    const json* fields = c.contains("fields") ? &c["fields"] : &empty;
    if (!fields->is_object()) {
      *error = where(file, o.name, "fields") + ": expected an object";
      return false;
    }
    // fields points into the document rather than to a copy, so the document must not change
    // before bind() has run.
    pending_.push_back({raw, fields, o.name, file});
  }
  return true;
}

// Fills one controller: describe() names each of its fields to the Binder, which writes the file's
// values into them. Only after that is the set of known names complete, so the search for unknown
// keys has to follow.
bool SceneLoader::bind(const Pending& p, std::string* error) {
  Binder b(world_, *p.fields, p.file, p.objectName, p.controller->className());
  p.controller->describe(b);
  if (!b.error.empty()) {
    *error = b.error;
    return false;
  }
  for (auto& [k, v] : p.fields->items()) {
    if (!b.known.count(k)) {
      *error = where(p.file, p.objectName, k) + ": " + p.controller->className() +
               " has no field '" + k + "'";
      return false;
    }
  }
  return true;
}

// Marks the world as loading for the whole build. Exceptions are caught inside, so the mark is
// taken off again after a failure as well.
bool SceneLoader::build(const json& doc, std::string* error) {
  world_.setLoading(true);
  bool ok = false;
  try {
    ok = buildAll(doc, error);
  } catch (const std::exception& e) {
    *error = std::string("scene data: ") + e.what();
  }
  world_.setLoading(false);
  return ok;
}

// Three stages in a fixed order: all objects with their components, then the scroll areas'
// references, then the controllers' fields. The last two look objects up by name, so a file may
// refer to an object that comes later in it.
bool SceneLoader::buildAll(const json& doc, std::string* error) {
  for (auto& o : doc["objects"])
    if (!buildObject(o, nullptr, 0, error)) return false;
  for (auto& d : deferred_)
    if (!d(error)) return false;
  for (auto& p : pending_)
    if (!bind(p, error)) return false;
  return true;
}

// Starts the scene after build() has succeeded. Sounds and particles of all objects start before
// the first controller is awakened, so a controller finds them already started.
void SceneLoader::awakeAll() {
  for (GameObject* o : objects_) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (auto* a = dynamic_cast<AudioSource*>(c.get()); a && a->playOnAwake) a->play();
      if (auto* ps = dynamic_cast<ParticleEffect*>(c.get()); ps && ps->playOnAwake) ps->play();
    }
  }
  // The tests are made just before each call because an earlier controller may have switched this
  // object off or destroyed it. Destruction waits for the end of the frame, so the pointers are
  // still good here.
  for (Controller* c : built_)
    if (c->object().activeInHierarchy() && !c->object().destroyPending()) world_.awaken(c);
}

}  // namespace eng
