// Trace: everything the game does, as one JSON object a line (the runner's --trace). The game
// writes its own kinds of line (sound, ad, analytics) through the same builder.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

// One entry a line (the formatter would fold the list unevenly).
// clang-format off
#define TADKA_TRACE_TYPES(X) \
  X(LoadRequest, "load_request") \
  X(Scene, "scene") \
  X(Log, "log") \
  X(Sound, "sound") \
  X(Audio, "audio") \
  X(Particle, "particle") \
  X(Timescale, "timescale") \
  X(Prefs, "prefs") \
  X(Url, "url") \
  X(Quit, "quit") \
  X(Ad, "ad") \
  X(AdEvent, "ad_event") \
  X(Analytics, "analytics") \
  X(AnalyticsSdk, "analytics_sdk") \
  X(Value, "value") \
  X(State, "state") \
  X(Error, "error")
// clang-format on

enum class TraceType {
#define X(id, str) id,
  TADKA_TRACE_TYPES(X)
#undef X
};

std::string_view traceTypeName(TraceType t);

// Appends JSON values to a string; numbers are written with the fewest digits that round-trip.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  void key(std::string_view k);
  void str(std::string_view s);
  void num(float v);
  void num(double v);
  void integer(long long v);
  void boolean(bool v);
  void null();
  void vec3(Vec3 v);
  void box(const Bounds& b);  // [x0, y0, x1, y1]
  void raw(std::string_view json) { out_ += json; }

 private:
  std::string& out_;
};

class Trace {
 public:
  // A line under construction; it is written when it goes out of scope.
  class Line {
   public:
    Line(Trace* trace, TraceType type);
    Line(Line&&) = delete;
    ~Line();
    Line& str(std::string_view k, std::string_view v);
    Line& num(std::string_view k, float v);
    Line& integer(std::string_view k, long long v);
    Line& boolean(std::string_view k, bool v);
    Line& null(std::string_view k);
    Line& vec3(std::string_view k, Vec3 v);
    Line& box(std::string_view k, const Bounds& b);
    Line& raw(std::string_view k, std::string_view json);  // an already formatted JSON value
    bool active() const { return trace_ != nullptr; }

   private:
    Trace* trace_;
  };

  void open(std::ostream* out) { out_ = out; }
  bool enabled() const { return out_ != nullptr; }
  void setFps(int fps) { fps_ = fps > 0 ? fps : 60; }
  void setFrame(long long frame) { frame_ = frame; }
  long long frame() const { return frame_; }
  Line line(TraceType type) { return Line(enabled() ? this : nullptr, type); }
  void flush();

 private:
  friend class Line;
  std::ostream* out_ = nullptr;
  std::string buf_;
  long long frame_ = 0;
  int fps_ = 60;
};

}  // namespace eng
