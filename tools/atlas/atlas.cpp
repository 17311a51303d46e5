// atlas ART_DIR OUT_DIR: rasterises every drawing of ART_DIR at 1x and 2x its own size, packs
// them per group (the name's first word: cut_, market_, ...) into pages of at most 2048 pixels
// a side, and bakes the game's font (regular and bold) into a glyph page. Writes OUT_DIR/*.png
// and OUT_DIR/atlas.json.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every drawing goes through disk once: an SVG is rasterised to a temporary PNG, loaded back as an
// RGBA surface and filed by density and group. Each list then goes to writePages, which has pack
// choose the places, copies the surfaces onto sheets and fills an index from name to rectangle.
// Glyphs take the same route with their character code as the name, but each font keeps its own
// page list, while all pictures share one. Whoever fills a list also frees its surfaces, and only
// after writePages is done with them.
constexpr int kPage = 2048;
constexpr int kPad = 2;  // transparent border, so linear filtering never reads a neighbour
constexpr int kGlyphBase = 64;

// Groups with few drawings go into one shared page set.
const char* kOwnGroups[] = {"cut", "daal", "market", "menu", "rice", "serve", "playground"};

// A name without an underscore counts as its own first word, as find gives npos and substr then
// takes the whole string. So "menu" and "menu_back" both land in "menu", and a first word outside
// the list goes to "common".
std::string groupOf(const std::string& name) {
  std::string first = name.substr(0, name.find('_'));
  for (const char* g : kOwnGroups)
    if (first == g) return first;
  return "common";
}

// Reads the size from the width and height attributes of the first svg tag, rounded to whole
// pixels. Returns false if the tag is absent or either size comes out as zero or less.
bool svgSize(const fs::path& p, int* w, int* h) {
  std::ifstream in(p);
  std::string head((std::istreambuf_iterator<char>(in)), {});
  size_t open = head.find("<svg");
  if (open == std::string::npos) return false;
  std::string tag = head.substr(open, head.find('>', open) - open);
  auto attr = [&](const char* name) {
    // The leading space keeps "stroke-width" from matching "width".
    std::string key = std::string(" ") + name + "=\"";
    size_t at = tag.find(key);
    // atof stops at the first character that isn't part of a number, so "120px" gives 120; a
    // missing attribute gives 0 and fails the check below.
    return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + key.size());
  };
  *w = static_cast<int>(attr("width") + 0.5);
  *h = static_cast<int>(attr("height") + 0.5);
  return *w > 0 && *h > 0;
}

struct Item {
  // The name becomes the key in the index. x and y mark the picture's own corner, inside its
  // border, and hold nothing useful until pack has run.
  std::string name;
  SDL_Surface* surface;
  int x = 0, y = 0, page = 0;
};

// Shelf packing, tallest first; returns the page count.
int pack(std::vector<Item>& items) {
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.surface->h > b.surface->h; });
  // With sizes 1000x500, 1000x400 and 100x300, the first lands at (2, 2) and the second at (1006,
  // 2). The third would reach 2008 + 104 = 2112, past 2048, so it opens a shelf at y = 504 and
  // lands at (2, 506).
  int page = 0, x = 0, y = 0, shelf = 0;
  for (Item& it : items) {
    int w = it.surface->w + 2 * kPad, h = it.surface->h + 2 * kPad;
    if (x + w > kPage) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    // Tested after the shelf change, because that may just have moved y down.
    if (y + h > kPage) {
      ++page;
      x = y = shelf = 0;
    }
    it.x = x + kPad;
    it.y = y + kPad;
    it.page = page;
    x += w;
    shelf = std::max(shelf, h);
  }
  return items.empty() ? 0 : page + 1;
}

// Writes the pages of one group and density; the index entries go into `index`.
bool writePages(std::vector<Item>& items, const std::string& stem, const fs::path& out, json& pages,
                json& index) {
  int count = pack(items);
  for (int p = 0; p < count; ++p) {
    // The sheet is trimmed to the furthest right and bottom edges used, border included.
    int w = 0, h = 0;
    for (const Item& it : items)
      if (it.page == p) {
        w = std::max(w, it.x + it.surface->w + kPad);
        h = std::max(h, it.y + it.surface->h + kPad);
      }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, 0);
    for (const Item& it : items) {
      if (it.page != p) continue;
      // Copies the pixels with their alpha untouched; blending onto the empty sheet would darken
      // half-transparent edges.
      SDL_SetSurfaceBlendMode(it.surface, SDL_BLENDMODE_NONE);
      SDL_Rect dst{it.x, it.y, it.surface->w, it.surface->h};
      SDL_BlitSurface(it.surface, nullptr, sheet, &dst);
    }
    std::string file = stem + "-" + std::to_string(p) + ".png";
    bool ok = IMG_SavePNG(sheet, (out / file).string().c_str()) == 0;
    SDL_FreeSurface(sheet);
    if (!ok) return false;
    // The page number is the list's length before this page is appended, so the push must come
    // after this loop.
    for (const Item& it : items)
      if (it.page == p)
        index[it.name] = {{"page", pages.size()},
                          {"x", it.x},
                          {"y", it.y},
                          {"w", it.surface->w},
                          {"h", it.surface->h}};
    pages.push_back({{"file", file}, {"w", w}, {"h", h}});
  }
  return true;
}

// One font's glyphs (printable ASCII and the Latin-1 letters) at kGlyphBase pixels.
bool bakeFont(bool bold, const fs::path& out, json& fonts) {
  std::string path = eng::SdlRenderer::fontPath(bold);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), kGlyphBase);
  if (!font) return false;
  std::vector<Item> items;
  json glyphs = json::object();
  for (Uint32 c = 32; c < 256; ++c) {
    // Skips delete, the control codes and the no-break space.
    if (c >= 127 && c < 161) continue;
    int minx, maxx, miny, maxy, advance;
    if (!TTF_GlyphIsProvided32(font, c) ||
        TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0)
      continue;
    // Recorded before drawing, so the space, which has no picture, still moves the pen.
    glyphs[std::to_string(c)] = {{"advance", advance}};
    if (c == 32) continue;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    if (!s) continue;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (rgba) items.push_back({std::to_string(c), rgba});
  }
  json pages = json::array(), index = json::object();
  std::string stem = bold ? "font-bold" : "font-regular";
  bool ok = writePages(items, stem, out, pages, index);
  // Adds page and rectangle to the glyphs that were drawn; the others keep only their advance.
  for (auto& [key, g] : glyphs.items())
    if (index.contains(key)) g.update(index[key]);
  fonts[bold ? "bold" : "regular"] = {{"size", kGlyphBase},
                                      {"height", TTF_FontHeight(font)},
                                      {"ascent", TTF_FontAscent(font)},
                                      {"pages", pages},
                                      {"glyphs", glyphs}};
  for (Item& it : items) SDL_FreeSurface(it.surface);
  TTF_CloseFont(font);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: atlas ART_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path art = argv[1], out = argv[2];
  fs::create_directories(out);
  fs::path tmp = out / "tmp";
  fs::create_directories(tmp);
  // The rasteriser's own disk cache is for the desktop game, not for this tool.
  setenv("TADKA_CACHE_DIR", "", 1);
  // Index 0 holds the 1x surfaces, index 1 the 2x ones.
  std::map<std::string, std::vector<Item>> groups[2];
  for (const auto& e : fs::directory_iterator(art)) {
    if (e.path().extension() != ".svg") continue;
    std::string name = e.path().stem().string();
    int w = 0, h = 0;
    if (!svgSize(e.path(), &w, &h)) continue;
    for (int d = 0; d < 2; ++d) {
      // Both densities use the same file name, which works because each PNG is loaded into memory
      // before the next overwrites it.
      fs::path png = tmp / (name + ".png");
      if (!eng::rasteriseSvgToPng(e.path().string(), w * (d + 1), h * (d + 1), png.string())) {
        std::fprintf(stderr, "atlas: %s can't be drawn\n", e.path().c_str());
        return 1;
      }
      SDL_Surface* s = IMG_Load(png.string().c_str());
      SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
      SDL_FreeSurface(s);
      if (!rgba) return 1;
      groups[d][groupOf(name)].push_back({name, rgba});
    }
  }
  json doc;
  doc["pages"] = json::array();
  doc["pictures"] = json::object();
  for (int d = 0; d < 2; ++d) {
    for (auto& [group, items] : groups[d]) {
      json index = json::object();
      std::string stem = group + "@" + std::to_string(d + 1) + "x";
      if (!writePages(items, stem, out, doc["pages"], index)) return 1;
      for (auto& [name, entry] : index.items()) {
        // Both density rounds write into the same entry, so a picture ends up with its group, "1x"
        // and "2x".
        doc["pictures"][name]["group"] = group;
        doc["pictures"][name][d == 0 ? "1x" : "2x"] = entry;
      }
      for (Item& it : items) SDL_FreeSurface(it.surface);
    }
  }
  // Must come before bakeFont opens a font, and TTF_Quit after both fonts are closed.
  TTF_Init();
  json fonts = json::object();
  if (!bakeFont(false, out, fonts) || !bakeFont(true, out, fonts)) {
    std::fprintf(stderr, "atlas: no font to bake\n");
    return 1;
  }
  doc["fonts"] = fonts;
  TTF_Quit();
  fs::remove_all(tmp);
  std::ofstream(out / "atlas.json") << doc.dump();
  std::printf("atlas: %zu pictures, %zu pages in %s\n", doc["pictures"].size(), doc["pages"].size(),
              out.c_str());
  return 0;
}
