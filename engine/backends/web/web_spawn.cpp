// The browser starts no programs. The only one the engine starts is the system's opener of
// web addresses (xdg-open URL), so here that becomes a new browser tab on the address.
#include <emscripten/emscripten.h>
#include <spawn.h>

#include <cerrno>
#include <cstring>

namespace {
EM_JS(void, tadka_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank"); });
}  // namespace

extern "C" int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const argv[], char* const[]) {
  if (!file || std::strcmp(file, "xdg-open") != 0 || !argv || !argv[0] || !argv[1]) return ENOSYS;
  tadka_open_url(argv[1]);
  if (pid) *pid = 0;
  return 0;
}
