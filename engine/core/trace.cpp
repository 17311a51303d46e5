/*
 * Builds trace output as one JSON object per line. A Line's constructor clears the Trace's shared
 * buffer and writes the time, frame and type; chained calls append fields, and the destructor
 * closes the object and sends it to the stream. Because the buffer is shared, one Line must be
 * finished before the next begins on the same Trace. A Line with a null trace does nothing.
 */
#include "engine/core/trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace eng {

std::string_view traceTypeName(TraceType t) {
  switch (t) {
#define X(id, str)    \
  case TraceType::id: \
    return str;
    TADKA_TRACE_TYPES(X)
#undef X
  }
  return "?";
}

// Starts with a comma, so something must already precede it in the object.
void JsonWriter::key(std::string_view k) {
  out_ += ',';
  str(k);
  out_ += ':';
}

void JsonWriter::str(std::string_view s) {
  out_ += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out_ += b;
        } else {
          out_ += static_cast<char>(c);
        }
    }
  }
  out_ += '"';
}

template <typename T>
static void writeNumber(std::string& out, T v) {
  // JSON has no spelling for infinity or NaN.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (v == 0) v = 0;  // no "-0"
  char b[32];
  // Gives the shortest text that reads back to the same value, whatever the locale. Keeping float
  // as float matters: 0.1f prints as 0.1, but widened to double it would print extra digits.
  auto r = std::to_chars(b, b + sizeof b, v);
  out.append(b, r.ptr);
}

void JsonWriter::num(float v) { writeNumber(out_, v); }
void JsonWriter::num(double v) { writeNumber(out_, v); }
void JsonWriter::integer(long long v) { out_ += std::to_string(v); }
void JsonWriter::boolean(bool v) { out_ += v ? "true" : "false"; }
void JsonWriter::null() { out_ += "null"; }

void JsonWriter::vec3(Vec3 v) {
  out_ += '[';
  num(v.x);
  out_ += ',';
  num(v.y);
  out_ += ',';
  num(v.z);
  out_ += ']';
}

// Flat order is min x, min y, max x, max y; depth is left out.
void JsonWriter::box(const Bounds& b) {
  out_ += '[';
  num(b.min.x);
  out_ += ',';
  num(b.min.y);
  out_ += ',';
  num(b.max.x);
  out_ += ',';
  num(b.max.y);
  out_ += ']';
}

Trace::Line::Line(Trace* trace, TraceType type) : trace_(trace) {
  if (!trace_) return;
  std::string& b = trace_->buf_;
  b.clear();
  JsonWriter w(b);
  // The first key is written by hand because key() would put a comma right after the brace.
  b += "{\"t\":";
  // Seconds from the frame count: frame 90 at 60 per second gives 1.5. The cast prevents
  // whole-number division.
  w.num(static_cast<double>(trace_->frame_) / trace_->fps_);
  b += ",\"frame\":";
  w.integer(trace_->frame_);
  w.key("type");
  w.str(traceTypeName(type));
}

Trace::Line::~Line() {
  if (!trace_) return;
  trace_->buf_ += "}\n";
  trace_->out_->write(trace_->buf_.data(), static_cast<std::streamsize>(trace_->buf_.size()));
}

// Supplies the whole body of a field method, including the return that allows chaining; it relies
// on the key parameter being called k.
#define TRACE_FIELD(body)       \
  if (trace_) {                 \
    JsonWriter w(trace_->buf_); \
    w.key(k);                   \
    body;                       \
  }                             \
  return *this;

Trace::Line& Trace::Line::str(std::string_view k, std::string_view v){
    TRACE_FIELD(w.str(v))} Trace::Line& Trace::Line::num(std::string_view k, float v){
    TRACE_FIELD(w.num(v))} Trace::Line& Trace::Line::integer(std::string_view k, long long v){
    TRACE_FIELD(w.integer(v))} Trace::Line& Trace::Line::boolean(std::string_view k, bool v){
    TRACE_FIELD(w.boolean(v))} Trace::Line& Trace::Line::null(std::string_view k){
    TRACE_FIELD(w.null())} Trace::Line& Trace::Line::vec3(std::string_view k, Vec3 v){
    TRACE_FIELD(w.vec3(v))} Trace::Line& Trace::Line::box(std::string_view k, const Bounds& b){
    TRACE_FIELD(w.box(b))} Trace::Line& Trace::Line::raw(std::string_view k,
                                                         std::string_view json) {
  TRACE_FIELD(w.raw(json))
}
#undef TRACE_FIELD

void Trace::flush() {
  if (out_) out_->flush();
}

}  // namespace eng
