// The runner's input script: one command a line, parsed up front so that a typo on line 40 stops
// the run before the first frame rather than halfway through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// A point in world coordinates or an object name.
struct Target {
  bool isPoint = false;
  float x = 0, y = 0;
  // Exactly as written, quotes removed: "parent/child" and "@Class.field[3]" are kept verbatim
  // and resolved by the runner against the loaded scenes.
  std::string name;
};

enum class Op {
  Wait,
  Press,
  Move,
  Hold,
  Release,
  Tap,
  Drag,
  Circle,
  Key,
  Online,
  Offline,
  AdFill,
  Choice,
  Load,
  Dump,
  Shot
};

struct Command {
  Op op = Op::Wait;
  int line = 0;          // 1-based line in the script
  Target a{}, b{};       // press/move/tap/dump: a; drag: a -> b; circle: a is the centre
  float seconds = 0;     // wait/hold/drag/circle/key (drag default 0.5; key default 0 -> one frame)
  float radius = 0;      // circle
  double number = 0;     // adfill P (0..1)
  int integer = 0;       // choice N, load N
  std::string text{};    // shot FILE, key name ("escape")
  std::string source{};  // the included file the command came from; empty: the script itself
};

struct ParseResult {
  // Empty when parsing failed: a script either runs whole or not at all.
  std::vector<Command> commands;
  int errorLine = 0;  // 0 when ok
  std::string error;  // e.g. "line 7: unknown command 'presss'"
  bool ok() const { return errorLine == 0; }
};

// Bounds on one script with everything it includes, so that includes fanning out (100 files
// each including 100 more) stop with an error instead of exhausting memory or time.
constexpr size_t kMaxScriptBytes = 4 << 20;  // the script and its included files read, in all
constexpr int kMaxScriptIncludes = 1000;     // included files read, in all
constexpr int kMaxScriptIncludeDepth = 8;    // files including files

// `include FILE` runs another script's commands in its place; the reader parses that file
// (its errors name it) or fails. Without a reader, include is an error.
using IncludeReader = std::function<ParseResult(const std::string& file)>;
ParseResult parseScript(std::string_view text, const IncludeReader& include = {});

// "line 7", or "daal.txt line 7" for a command of an included file.
std::string whereIs(const Command& c);

// Frames a command takes at the given fps: wait/hold/circle round(S*fps), press/move/release 1,
// tap 2, drag 1+round(S*fps), key max(1, round(S*fps)), the rest 0. S is rounded as written in
// the script (0.175 s at 60 fps is 10.5 frames, so 11), halves away from zero.
int framesFor(const Command& c, int fps);

// The command's keyword as a script writes it ("press", "adfill"), for messages.
std::string_view opName(Op op);

}  // namespace runner
