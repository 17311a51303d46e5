// The runner: sets up the world from the command line, plays the script frame by frame in a
// window or headless, and writes the trace.
#pragma once

#include <functional>
#include <ostream>

#include "app/options.h"

namespace eng {
class World;
}

namespace runner {

// Exit status: 0 when the script or the time ran out or the game quit, 1 for bad scene data, a
// missing asset or no display, 2 for a bad command line or script.
// `extra` registers more controllers and scenes after the game's own (test fixtures).
using InstallHook = std::function<void(eng::World&)>;
int run(const Options& options, std::ostream& out, std::ostream& err, InstallHook extra = {});
// --analytics-queue: prints the queue beside the preferences file, one event a line, or
// empties it with --clear. 0 when done, 1 when the queue can't be emptied.
int analyticsQueueCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace runner
