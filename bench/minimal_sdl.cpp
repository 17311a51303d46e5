// Opens a 1200x800 window, presents one frame and exits: what start-up costs with nothing in it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1200,
                                   800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // If no accelerated renderer can be created, the software one still gets a frame on screen, so
  // the run fails only when both are refused.
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 251, 238, 219, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  if (const char* file = std::getenv("TADKA_FIRST_FRAME_FILE"); file && *file) {
    // Read after the present call returns and before teardown, so shutdown cost stays out of the
    // figure. CLOCK_MONOTONIC has an arbitrary zero: the number is useful only against another
    // reading of that clock.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    if (std::FILE* f = std::fopen(file, "w")) {
      std::fprintf(f, "%.6f\n", static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9);
      std::fclose(f);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
