// Fuzzes the runner's script parser: any bytes as a script, whose includes read the same bytes
// again (to a bounded depth). Parsing either gives commands or one error naming a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int depth = 0, reads = 0;
  runner::IncludeReader include = [&](const std::string& file) {
    runner::ParseResult r;
    if (depth >= 3 || ++reads > 20) {
      r.errorLine = 1;
      r.error = "no more includes at " + file;
      return r;
    }
    ++depth;
    r = runner::parseScript(text, include);
    --depth;
    return r;
  };
  const runner::ParseResult r = runner::parseScript(text, include);
  if (r.ok() != r.error.empty()) __builtin_trap();
  if (!r.ok() && !r.commands.empty()) __builtin_trap();  // a script runs whole or not at all
  for (const runner::Command& c : r.commands) {
    if (runner::framesFor(c, 60) < 0 || runner::framesFor(c, 1000) < 0) __builtin_trap();
    (void)runner::whereIs(c);
  }
  return 0;
}
