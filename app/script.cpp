/*
 * Turns script text into a list of commands and works out how many frames each command lasts.
 * parseScript cuts the text into lines and tokens, splices in the commands an include reader
 * returns, and looks up the first word of other lines in kOps. A LineParser then reads the
 * remaining tokens into a Command. The first fault ends the parse, and the result then carries an
 * error with its line number and no commands. framesFor is a separate step on a finished Command,
 * and its seconds go through roundFrames.
 */
#include "script.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

namespace runner {

namespace {

struct Token {
  std::string text;
  bool quoted = false;  // a quoted token is always a name, even "12"
};

// '\n' is missing because parseScript has already cut the text there. '\r' counts as blank so that
// lines ending in CRLF leave no stray character on the last token.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits one line into tokens; returns false on an unterminated quote. A `#` outside quotes ends
// the line even in the middle of a token, so "pot#note" is just "pot".
bool tokenize(std::string_view line, std::vector<Token>& out) {
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && isBlank(line[i])) ++i;
    if (i >= n || line[i] == '#') return true;
    Token tok;
    bool comment = false;
    while (i < n && !isBlank(line[i])) {
      if (line[i] == '"') {
        // Quoted text keeps its blanks and '#', and there is no escape for a quote inside it.
        // Pieces that touch are glued, so a"b c"d is the single token "ab cd", and "" gives a
        // token with empty text.
        const size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        tok.text.append(line.substr(i + 1, close - i - 1));
        tok.quoted = true;
        i = close + 1;
      } else if (line[i] == '#') {
        // The token read so far must still be stored, so the flag delays the return until after
        // push_back.
        comment = true;
        break;
      } else {
        tok.text += line[i++];
      }
    }
    out.push_back(std::move(tok));
    if (comment) return true;
  }
  return true;
}

enum class Num { Ok, Bad, NotANumber };

// Bad: the whole token reads as a number but not a usable one (nan, inf, out of range); such a
// token is still a number, not a name, so "press inf 2" is an error rather than an object "inf".
template <typename T>
Num readFloat(std::string_view s, T& out) {
  if (s.empty()) return Num::NotANumber;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
  // This test comes before the error code: "12abc" stops early and may be a name, while "1e999" is
  // read to its end and falls through to Bad. A leading '+' is not accepted by from_chars, so "+5"
  // is not a number either.
  if (ptr != end) return Num::NotANumber;
  if (ec != std::errc{} || !std::isfinite(out)) return Num::Bad;
  return Num::Ok;
}

bool readInt(std::string_view s, int& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc{} && ptr == end;
}

// Read in both directions: findOp goes from word to op, opName from op to word for messages. A new
// command needs a row here, a larger array size, and a case in both LineParser::parse and
// framesFor.
constexpr std::array<std::pair<std::string_view, Op>, 16> kOps{{
    {"wait", Op::Wait},
    {"press", Op::Press},
    {"move", Op::Move},
    {"hold", Op::Hold},
    {"release", Op::Release},
    {"tap", Op::Tap},
    {"drag", Op::Drag},
    {"circle", Op::Circle},
    {"key", Op::Key},
    {"online", Op::Online},
    {"offline", Op::Offline},
    {"adfill", Op::AdFill},
    {"choice", Op::Choice},
    {"load", Op::Load},
    {"dump", Op::Dump},
    {"shot", Op::Shot},
}};

std::optional<Op> findOp(std::string_view word) {
  for (const auto& [name, op] : kOps)
    if (name == word) return op;
  return std::nullopt;
}

// Reads the arguments of one command; the first fault found becomes `error`.
class LineParser {
 public:
  LineParser(std::vector<Token> tokens, int line, Op op)
      : toks_(std::move(tokens)), line_(line), op_(op) {}

  std::string error;

  // Each && chain reads the arguments in order and stops at the first failure, so `error` keeps
  // the first fault. Ending in done() is what rejects surplus arguments.
  bool parse(Command& c) {
    c.op = op_;
    c.line = line_;
    switch (op_) {
      case Op::Wait:
      case Op::Hold:
        return seconds(c.seconds) && done();
      case Op::Press:
      case Op::Move:
      case Op::Tap:
        return target(c.a) && done();
      case Op::Drag:
        // The default has to be set first, since seconds() runs only when a token is left. "drag
        // pot 10 20" therefore takes half a second to the point 10,20, while "drag pot 10" fails
        // because 10 is taken as an X without its Y.
        c.seconds = 0.5f;
        return target(c.a) && target(c.b) && (atEnd() || seconds(c.seconds)) && done();
      case Op::Circle:
        return target(c.a) && nonNegative(c.radius) && seconds(c.seconds) && done();
      case Op::Key:
        return key(c.text) && (atEnd() || seconds(c.seconds)) && done();
      case Op::Release:
      case Op::Online:
      case Op::Offline:
        return done();
      case Op::AdFill:
        return probability(c.number) && done();
      case Op::Choice:
      case Op::Load:
        return integer(c.integer) && done();
      case Op::Dump:
        return name(c.a) && done();
      case Op::Shot:
        return file(c.text) && done();
    }
    return fail("unknown command");
  }

 private:
  std::vector<Token> toks_;
  size_t pos_ = 1;  // token 0 is the command word
  int line_;
  Op op_;

  bool atEnd() const { return pos_ >= toks_.size(); }

  bool fail(std::string what) {
    error = "line " + std::to_string(line_) + ": " + what;
    return false;
  }
  std::string forOp() const { return " for " + std::string(opName(op_)); }
  bool missing() { return fail("missing argument" + forOp()); }
  bool badNumber(const Token& t) { return fail("bad number '" + t.text + "'" + forOp()); }

  bool done() {
    if (atEnd()) return true;
    return fail("extra argument '" + toks_[pos_].text + "'" + forOp());
  }

  template <typename T>
  bool number(T& out) {
    if (atEnd()) return missing();
    const Token& t = toks_[pos_];
    if (readFloat(t.text, out) != Num::Ok) return badNumber(t);
    // pos_ moves on only after success, so the range checks in nonNegative and probability find
    // the offending token at pos_ - 1.
    ++pos_;
    return true;
  }

  bool nonNegative(float& out) {
    if (!number(out)) return false;
    if (out < 0) return badNumber(toks_[pos_ - 1]);
    return true;
  }
  bool seconds(float& out) { return nonNegative(out); }

  bool probability(double& out) {
    if (!number(out)) return false;
    if (out < 0 || out > 1) return badNumber(toks_[pos_ - 1]);
    return true;
  }

  bool integer(int& out) {
    if (atEnd()) return missing();
    if (!readInt(toks_[pos_].text, out)) return badNumber(toks_[pos_]);
    ++pos_;
    return true;
  }

  // Point first: an unquoted number must be X and be followed by Y; anything else is a name.
  bool target(Target& out) {
    if (atEnd()) return missing();
    const Token& t = toks_[pos_];
    float x = 0;
    const Num first = t.quoted ? Num::NotANumber : readFloat(t.text, x);
    if (first == Num::NotANumber) return name(out);
    if (first == Num::Bad) return badNumber(t);
    ++pos_;
    float y = 0;
    if (!number(y)) return false;
    out.isPoint = true;
    out.x = x;
    out.y = y;
    return true;
  }

  bool name(Target& out) {
    if (atEnd()) return missing();
    const Token& t = toks_[pos_];
    float unused = 0;
    // When target() calls this, numbers have already been sorted out; the check matters for dump,
    // which comes here directly. Quotes let a name look like a number.
    if (!t.quoted && readFloat(t.text, unused) != Num::NotANumber)
      return fail("bad name '" + t.text + "'" + forOp());
    if (t.text.empty()) return fail("empty name" + forOp());
    out.isPoint = false;
    out.name = t.text;
    ++pos_;
    return true;
  }

  bool key(std::string& out) {
    if (atEnd()) return missing();
    const Token& t = toks_[pos_];
    if (t.text != "escape") return fail("unknown key '" + t.text + "'" + forOp());
    out = t.text;
    ++pos_;
    return true;
  }

  // Unlike name(), this takes a bare number, so "shot 12" is valid.
  bool file(std::string& out) {
    if (atEnd()) return missing();
    const Token& t = toks_[pos_];
    if (t.text.empty()) return fail("empty name" + forOp());
    out = t.text;
    ++pos_;
    return true;
  }
};

// round(S * fps) as the script wrote S: a float holds 0.175 as 0.17499999..., which would turn
// the 10.5 frames the author asked for into 10. The float's shortest decimal form is what was
// written, and integer arithmetic on it rounds the half exactly (away from zero).
int roundFrames(float s, int fps) {
  // Written as !(s > 0) so that NaN also ends here, which s <= 0 would let through.
  if (!(s > 0) || fps <= 0) return 0;
  if (!std::isfinite(s)) return INT_MAX;
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, s, std::chars_format::scientific);
  // "d.ddde±XX": at most 9 significant digits, so the mantissa times fps fits in 64 bits.
  std::uint64_t mantissa = 0;
  int exponent = 0;
  const char* p = buf;
  // Collects the digits as an integer and counts them in the exponent. For 0.175 the text is
  // "1.75e-01": mantissa 175, exponent -2 after the correction below, then -3 with the written -1.
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p == '.') continue;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    --exponent;
  }
  ++exponent;  // the first digit is the units digit
  int written = 0;
  // from_chars rejects a plus sign, so it is stepped over; a minus sign is left for it to read.
  if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+'), res.ptr, written);
  exponent += written;

  std::uint64_t scaled = mantissa * static_cast<std::uint64_t>(fps);
  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) {
      // Testing before each multiplication keeps the product far below the 64-bit limit and ends
      // the loop early for huge values.
      if (scaled > static_cast<std::uint64_t>(INT_MAX)) return INT_MAX;
      scaled *= 10;
    }
    return scaled > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(scaled);
  }
  // scaled < 10^19 (9 digits times an int), so dividing by 10^20 or more leaves less than half.
  if (-exponent > 19) return 0;
  // 10^19 is the largest power of ten that fits in 64 bits, which the return above guarantees is
  // enough.
  std::uint64_t divisor = 1;
  for (int i = 0; i < -exponent; ++i) divisor *= 10;
  // For 0.175 at 60 fps, 10500 / 1000 gives 10 with 500 left over, which reaches half the divisor,
  // so the result is 11. The divisor is at least 10 here, so its half is exact.
  const std::uint64_t frames = scaled / divisor + (scaled % divisor >= divisor / 2);
  return frames > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(frames);
}

}  // namespace

std::string_view opName(Op op) {
  for (const auto& [name, o] : kOps)
    if (o == op) return name;
  return "?";
}

std::string whereIs(const Command& c) {
  return (c.source.empty() ? "" : c.source + " ") + "line " + std::to_string(c.line);
}

ParseResult parseScript(std::string_view text, const IncludeReader& include) {
  ParseResult result;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a BOM from a Windows editor
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const size_t eol = text.find('\n');
    const std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);

    // Clearing the commands makes a parse all or nothing: a caller never gets the part of a script
    // that came before the fault.
    auto failAt = [&](std::string message) {
      result.commands.clear();
      result.errorLine = lineNo;
      result.error = std::move(message);
      return result;
    };

    if (const size_t nul = line.find('\0'); nul != std::string_view::npos)
      return failAt("line " + std::to_string(lineNo) + ": a NUL byte at column " +
                    std::to_string(nul + 1) + " (a script is text)");
    std::vector<Token> tokens;
    if (!tokenize(line, tokens))
      return failAt("line " + std::to_string(lineNo) + ": unterminated quote");
    if (tokens.empty()) continue;
    // Handled ahead of findOp because include has no row in kOps and yields no command of its own.
    if (tokens[0].text == "include") {
      if (tokens.size() != 2)
        return failAt("line " + std::to_string(lineNo) + ": include takes one file name");
      if (!include)
        return failAt("line " + std::to_string(lineNo) + ": include works only in a script file");
      ParseResult sub = include(tokens[1].text);
      if (!sub.ok()) return failAt("line " + std::to_string(lineNo) + ": " + sub.error);
      for (Command& c : sub.commands) {
        // A source that is already set came from a deeper include and is kept, so whereIs names
        // the innermost file, the one the command's line number belongs to.
        if (c.source.empty()) c.source = tokens[1].text;
        result.commands.push_back(std::move(c));
      }
      continue;
    }
    const std::optional<Op> op = findOp(tokens[0].text);
    if (!op)
      return failAt("line " + std::to_string(lineNo) + ": unknown command '" + tokens[0].text +
                    "'");
    // The tokens are moved away here, so the lookup and the unknown-command message that use
    // tokens[0] have to come first.
    LineParser parser(std::move(tokens), lineNo, *op);
    Command c{};
    if (!parser.parse(c)) return failAt(std::move(parser.error));
    result.commands.push_back(std::move(c));
  }
  return result;
}

// Frames a command occupies at the given rate. Wait, hold and circle can round down to 0.
int framesFor(const Command& c, int fps) {
  switch (c.op) {
    case Op::Wait:
    case Op::Hold:
    case Op::Circle:
      return roundFrames(c.seconds, fps);
    case Op::Press:
    case Op::Move:
    case Op::Release:
      return 1;
    case Op::Tap:
      return 2;
    case Op::Drag: {
      const int moving = roundFrames(c.seconds, fps);
      // One frame comes on top of the moving ones, so the default 0.5 s at 60 fps makes 31.
      // INT_MAX is passed through because adding 1 would overflow.
      return moving == INT_MAX ? INT_MAX : 1 + moving;
    }
    case Op::Key: {
      const int held = roundFrames(c.seconds, fps);
      // A key lasts at least one frame, even when its time is zero or rounds to zero.
      return held < 1 ? 1 : held;
    }
    case Op::Online:
    case Op::Offline:
    case Op::AdFill:
    case Op::Choice:
    case Op::Load:
    case Op::Dump:
    case Op::Shot:
      return 0;
  }
  return 0;
}

}  // namespace runner
