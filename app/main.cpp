// tadka: the game, in a window, or headless for scripts and tests.
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

// Status 2 marks a command line that can't be used. The error is tested before help and version,
// so "--help --bogus" ends with the message and 2, not the usage text.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  runner::ParsedOptions p = runner::parseOptions(args);
  if (!p.error.empty()) {
    std::cerr << "tadka: " << p.error << '\n';
    return 2;
  }
  if (p.options.help) {
    std::cout << runner::usageText();
    return 0;
  }
  if (p.options.version) {
    std::cout << "tadka " << TADKA_VERSION_STRING << '\n';
    return 0;
  }
  // Goes ahead of run, so listing or emptying the queue starts no game.
  if (p.options.analyticsQueue)
    return runner::analyticsQueueCommand(p.options, std::cout, std::cerr);
  return runner::run(p.options, std::cout, std::cerr);
}
