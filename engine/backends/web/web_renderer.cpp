/*
 * Draws the engine's draw lists on a WebGL2 canvas from a prebuilt atlas of pictures and font
 * glyphs. create() makes the context, reads the atlas index and builds the one shader program;
 * loadPicture() and renderText() then only record rectangles and glyph positions under an id, so
 * they answer before the page images have arrived. Those images download on first use through
 * pageTexture(), and whatever needs a page still on its way is left out of the frame. render()
 * first gathers the whole frame's vertices and texture runs on the CPU, then uploads them once and
 * draws run by run.
 */
#include "engine/backends/web/web_renderer.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

// Fetches an image into a texture: the browser decodes the PNG, premultiplied for blending.
// clang-format off
EM_JS(void, tadka_fetch_page, (const char* url, int texture, int page), {
  const img = new Image();
  const pages = Module.tadkaPages || (Module.tadkaPages = {requested : 0, ready : {}});
  pages.requested++;
  img.onload = () => {
    const gl = GLctx;
    gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, img);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    pages.ready[page] = true;
    if (Module.onPageLoaded) Module.onPageLoaded(UTF8ToString(url));
  };
  img.onerror = () => console.error("tadka: can't load " + UTF8ToString(url));
  img.src = UTF8ToString(url);
});
// clang-format on

EM_JS(int, tadka_page_ready, (int page),
      { return Module.tadkaPages && Module.tadkaPages.ready[page] ? 1 : 0; });

// Counts downloads started, whether or not they succeed, since the count goes up before the image
// loads.
EM_JS(int, tadka_pages_requested, (),
      { return Module.tadkaPages ? Module.tadkaPages.requested : 0; });

// Positions come in output pixels with y downwards and are mapped to clip space: on an 800 by 600
// canvas (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). Colours arrive with straight alpha
// and are premultiplied here to suit the blend function.
const char* kVertexShader = R"(#version 300 es
uniform vec2 size;
layout(location = 0) in vec2 pos;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
out vec4 vColour;
out vec2 vUv;
void main() {
  vColour = vec4(colour.rgb * colour.a, colour.a);
  vUv = uv;
  gl_Position = vec4(pos.x / size.x * 2.0 - 1.0, 1.0 - pos.y / size.y * 2.0, 0.0, 1.0);
})";

// Both factors are premultiplied, so their product is too.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D tex;
in vec4 vColour;
in vec2 vUv;
out vec4 outColour;
void main() { outColour = texture(tex, vUv) * vColour; })";

// The compile status is not read here; a shader that failed to compile makes the link fail, which
// create() reports.
GLuint compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// Decodes one UTF-8 code point, moving `i`; bad bytes read as '?'.
unsigned nextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many bytes follow; a stray continuation byte (0x80 to 0xBF) gives -1.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 following bytes. For C3 A9
  // that is 3, then 3 * 64 + 0x29 = 233.
  unsigned cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts on it and a cut-off sequence
    // doesn't swallow the character after it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

// Null on failure with the reason in *why, which must not be null. The atlas index is read from
// the file system at `atlasDir`, while the page images are downloaded from `atlasUrl`.
std::unique_ptr<WebRenderer> WebRenderer::create(const std::string& canvas,
                                                 const std::string& atlasDir,
                                                 const std::string& atlasUrl, std::string* why) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  // An opaque canvas keeps the web page from showing through. Depth and stencil are not needed
  // because batches are painted in list order.
  attrs.alpha = false;
  attrs.antialias = false;
  attrs.depth = false;
  attrs.stencil = false;
  attrs.preserveDrawingBuffer = false;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvas.c_str(), &attrs);
  if (ctx <= 0) {
    *why = "this browser gives no WebGL2";
    return nullptr;
  }
  std::unique_ptr<WebRenderer> r(new WebRenderer());
  // Stored before anything else can fail, so the destructor frees the context on the early returns
  // below.
  r->context_ = static_cast<int>(ctx);
  r->canvas_ = canvas;
  emscripten_webgl_make_context_current(ctx);
  if (!r->readIndex(atlasDir + "/atlas.json", why)) return nullptr;
  // readIndex() leaves bare file names in `url`. This must come before the first pageTexture()
  // call, which starts the download from it.
  for (Page& p : r->pages_) p.url = atlasUrl + "/" + p.url;

  GLuint prog = glCreateProgram();
  glAttachShader(prog, compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(prog, compile(GL_FRAGMENT_SHADER, kFragmentShader));
  glLinkProgram(prog);
  GLint linked = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &linked);
  if (!linked) {
    *why = "the shaders don't link";
    return nullptr;
  }
  r->program_ = prog;
  r->sizeUniform_ = glGetUniformLocation(prog, "size");
  glGenVertexArrays(1, &r->vao_);
  glBindVertexArray(r->vao_);
  glGenBuffers(1, &r->buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, r->buffer_);
  // One vertex is eight floats, as emit() writes them: position at byte 0, colour at byte 8,
  // texture coordinates at byte 24, 32 bytes in all.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  // Untextured triangles sample one white texel.
  glGenTextures(1, &r->white_);
  glBindTexture(GL_TEXTURE_2D, r->white_);
  const unsigned char white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_BLEND);
  // The source is already multiplied by its alpha, so it is added as it is.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  return r;
}

WebRenderer::~WebRenderer() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebRenderer::readIndex(const std::string& file, std::string* why) {
  std::ifstream in(file);
  // With exceptions off, a missing or malformed file gives a discarded value instead of throwing.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("pages")) {
    *why = "can't read " + file;
    return false;
  }
  // Turns a pixel rectangle into texture coordinates: x 256 and w 128 on a page 1024 wide give u0
  // 0.25 and u1 0.375. The page must already be in `pages_`, as its size is the divisor.
  auto rectOf = [this](const nlohmann::json& e) {
    const Page& p = pages_[e["page"].get<size_t>()];
    Rect r;
    r.page = e["page"].get<int>();
    r.u0 = e["x"].get<float>() / p.w;
    r.v0 = e["y"].get<float>() / p.h;
    r.u1 = (e["x"].get<float>() + e["w"].get<float>()) / p.w;
    r.v1 = (e["y"].get<float>() + e["h"].get<float>()) / p.h;
    return r;
  };
  auto addPages = [this](const nlohmann::json& list) {
    size_t first = pages_.size();
    for (const auto& p : list) pages_.push_back({p["file"], p["w"], p["h"]});
    return first;
  };
  addPages(doc["pages"]);
  for (const auto& [name, e] : doc["pictures"].items()) {
    Picture pic;
    if (e.contains("1x")) {
      pic.one = rectOf(e["1x"]);
      pic.w1 = e["1x"]["w"];
      pic.h1 = e["1x"]["h"];
    }
    // A picture without a 2x raster uses its 1x one at every size.
    pic.two = e.contains("2x") ? rectOf(e["2x"]) : pic.one;
    pictures_[name] = pic;
  }
  for (int bold = 0; bold < 2; ++bold) {
    const auto& f = doc["fonts"][bold ? "bold" : "regular"];
    Font& font = fonts_[bold];
    font.size = f["size"];
    font.height = f["height"];
    // Each font numbers its pages from 0, but all pages share one list. With three pages already
    // there, the font's page 0 becomes page 3.
    size_t first = addPages(f["pages"]);
    for (const auto& [key, g] : f["glyphs"].items()) {
      Rect r;
      if (g.contains("page")) {
        nlohmann::json shifted = g;
        shifted["page"] = first + g["page"].get<size_t>();
        r = rectOf(shifted);
      }
      // Glyph keys are code points in decimal, so "65" is 'A'. A glyph without a page draws
      // nothing but still advances the pen.
      font.glyphs[static_cast<unsigned>(std::stoul(key))] = {g["advance"].get<float>(), r};
    }
  }
  return true;
}

int WebRenderer::outputWidth() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
  return w;
}

int WebRenderer::outputHeight() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
  return h;
}

// Pictures are found by file name alone, without folder or extension: "ui/coin.png" looks up
// "coin". Returns 0 when there is nothing to draw.
TextureId WebRenderer::loadPicture(const std::string& path, int pixelW, int pixelH) {
  auto it = pictures_.find(std::filesystem::path(path).stem().string());
  if (it == pictures_.end() || pixelW <= 0 || pixelH <= 0) return 0;
  const Picture& p = it->second;
  // The 1x raster while it is not enlarged by more than a few percent; above, the 2x one.
  bool small = p.one.page >= 0 && pixelW <= p.w1 * 1.05f && pixelH <= p.h1 * 1.05f;
  Entry e;
  e.rect = small ? p.one : p.two;
  if (e.rect.page < 0) return 0;
  // Starts the page's download now instead of at the first draw; the result is not needed yet.
  pageTexture(e.rect.page);
  TextureId id = nextId_++;
  entries_[id] = std::move(e);
  return id;
}

TextureId WebRenderer::renderText(const std::string& utf8, const TextStyle& style, int* pixelW,
                                  int* pixelH) {
  if (pixelW) *pixelW = 0;
  if (pixelH) *pixelH = 0;
  if (utf8.empty()) return 0;
  const Font& font = fonts_[style.bold ? 1 : 0];
  const float scale = std::max(1, style.pixelSize) / font.size;
  Entry e;
  e.picture = false;
  float x = 0;
  for (size_t i = 0; i < utf8.size();) {
    auto g = font.glyphs.find(nextCodePoint(utf8, i));
    // A character the font lacks is shown as '?'; if that is missing too, it is skipped and takes
    // no width.
    if (g == font.glyphs.end()) g = font.glyphs.find('?');
    if (g == font.glyphs.end()) continue;
    float adv = g->second.first * scale;
    if (g->second.second.page >= 0) {
      e.glyphs.push_back({x, x + adv, g->second.second});
      pageTexture(g->second.second.page);
    }
    x += adv;
  }
  // At least 1, which also keeps emitText() from dividing by a zero width.
  int w = std::max(1, static_cast<int>(std::lround(x)));
  int h = std::max(1, static_cast<int>(std::lround(font.height * scale)));
  e.width = static_cast<float>(w);
  TextureId id = nextId_++;
  entries_[id] = std::move(e);
  if (pixelW) *pixelW = w;
  if (pixelH) *pixelH = h;
  return id;
}

// Only the entry goes; atlas pages are shared and stay loaded.
void WebRenderer::releaseTexture(TextureId id) { entries_.erase(id); }

// Returns 0 until the page's image has arrived. The first call creates the texture and starts the
// download, and later calls ask the browser side again until `ready` is set.
unsigned WebRenderer::pageTexture(int page) {
  Page& p = pages_[static_cast<size_t>(page)];
  if (p.ready) return p.texture;
  if (!p.texture) {
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // The default minifying filter expects mipmaps, which these textures don't have; without this
    // they would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    tadka_fetch_page(p.url.c_str(), static_cast<int>(p.texture), page);
  }
  p.ready = tadka_page_ready(page) != 0;
  return p.ready ? p.texture : 0;
}

int WebRenderer::pagesRequested() const { return tadka_pages_requested(); }

// Counts pages that pageTexture() has seen ready, so one that has arrived is counted only after it
// is next asked for.
int WebRenderer::pagesReady() const {
  return static_cast<int>(
      std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.ready; }));
}

void WebRenderer::emit(const Vertex& v, float u, float w) {
  const float c[8] = {v.x,
                      v.y,
                      std::clamp(v.r, 0.f, 1.f),
                      std::clamp(v.g, 0.f, 1.f),
                      std::clamp(v.b, 0.f, 1.f),
                      std::clamp(v.a, 0.f, 1.f),
                      u,
                      w};
  verts_.insert(verts_.end(), c, c + 8);
}

// Starts a run of triangles on `texture`, joining the previous one when it is the same.
void WebRenderer::flushSegment() {
  // Closes the run gathered since the last flush under `current_`, so callers flush before
  // changing `current_`. With 96 floats gathered and `segmentStart_` at 6, the run is vertices 6
  // to 11. An empty run adds nothing.
  int end = static_cast<int>(verts_.size() / 8);
  if (end > segmentStart_) segments_.push_back({current_, segmentStart_, end - segmentStart_});
  segmentStart_ = end;
}

void WebRenderer::emitPicture(const DrawList& list, const DrawBatch& b, const Rect& r) {
  // Leftover indices that don't make a whole triangle are dropped: 8 become 6.
  const int count = static_cast<int>(b.indexCount - b.indexCount % 3);
  for (int i = 0; i < count; ++i) {
    const Vertex& v = list.vertices[static_cast<size_t>(list.indices[b.firstIndex + i])];
    emit(v, r.u0 + (r.u1 - r.u0) * v.u, r.v0 + (r.v1 - r.v0) * v.v);
  }
}

// Text arrives as quads (corners top-left, top-right, bottom-right, bottom-left); each glyph
// is placed inside its quad by interpolating the corners.
void WebRenderer::emitText(const DrawList& list, const DrawBatch& b,
                           const std::vector<Glyph>& glyphs, float textW) {
  for (uint32_t q = 0; q + 6 <= b.indexCount; q += 6) {
    auto at = [&](int k) -> const Vertex& {
      return list.vertices[static_cast<size_t>(list.indices[b.firstIndex + q + k])];
    };
    // The six indices form two triangles, so the bottom-left corner is the last of them.
    const Vertex &tl = at(0), &tr = at(1), &br = at(2), &bl = at(5);
    // The quad's own texture coordinates say which part of the line it shows.
    const float qu0 = tl.u, qu1 = tr.u;
    auto point = [&](float s, float t) {
      // `s` runs along the whole line and `su` along this quad: when the quad shows 0.5 to 1, s =
      // 0.75 lands at its middle.
      float su = (s - qu0) / (qu1 - qu0 != 0 ? qu1 - qu0 : 1);
      // Copying the corner gives the whole glyph the top-left corner's colour.
      Vertex v = tl;
      v.x = (tl.x + (tr.x - tl.x) * su) * (1 - t) + (bl.x + (br.x - bl.x) * su) * t;
      v.y = (tl.y + (tr.y - tl.y) * su) * (1 - t) + (bl.y + (br.y - bl.y) * su) * t;
      return v;
    };
    for (const Glyph& g : glyphs) {
      float s0 = g.x0 / textW, s1 = g.x1 / textW;
      if (s1 <= qu0 || s0 >= qu1) continue;
      Vertex c[4] = {point(s0, 0), point(s1, 0), point(s1, 1), point(s0, 1)};
      float uv[4][2] = {{g.rect.u0, g.rect.v0},
                        {g.rect.u1, g.rect.v0},
                        {g.rect.u1, g.rect.v1},
                        {g.rect.u0, g.rect.v1}};
      unsigned tex = pageTexture(g.rect.page);
      // Only this glyph is left out; those on loaded pages still appear.
      if (!tex) continue;
      if (tex != current_) {
        flushSegment();
        current_ = tex;
      }
      for (int k : {0, 1, 2, 0, 2, 3}) emit(c[k], uv[k][0], uv[k][1]);
    }
  }
}

void WebRenderer::render(const DrawList& list) {
  emscripten_webgl_make_context_current(context_);
  const int w = outputWidth(), h = outputHeight();
  glViewport(0, 0, w, h);
  glClearColor(list.clearR, list.clearG, list.clearB, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  verts_.clear();
  segments_.clear();
  segmentStart_ = 0;
  // No real texture is named 0, so the first batch always sets `current_`.
  current_ = 0;
  for (const DrawBatch& b : list.batches) {
    // Skips a batch whose indices run past the end of the list.
    if (b.indexCount == 0 || b.firstIndex + b.indexCount > list.indices.size()) continue;
    const Entry* e = nullptr;
    unsigned tex = white_;
    if (b.texture != 0) {
      auto it = entries_.find(b.texture);
      if (it == entries_.end()) continue;  // released or never made: draw nothing
      e = &it->second;
      if (e->picture) {
        tex = pageTexture(e->rect.page);
        if (!tex) continue;  // the page is still on its way
      }
    }
    if (e && !e->picture) {
      emitText(list, b, e->glyphs, e->width);
      continue;
    }
    // Neighbouring batches on the same texture share a run; batches are never reordered, since
    // later ones must cover earlier ones.
    if (tex != current_) {
      flushSegment();
      current_ = tex;
    }
    emitPicture(list, b, e ? e->rect : Rect{0, 0, 0, 1, 1});
  }
  // The last run has no texture change after it to close it.
  flushSegment();
  glUseProgram(program_);
  glUniform2f(sizeUniform_, static_cast<float>(w), static_cast<float>(h));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)),
               verts_.data(), GL_STREAM_DRAW);
  // Textures are bound only here, after gathering, because pageTexture() may change the binding
  // while it sets up a new page.
  for (const Segment& s : segments_) {
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glDrawArrays(GL_TRIANGLES, s.first, s.count);
  }
}

}  // namespace eng
