#include "platform/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gpu.h"

namespace zs {
namespace {

std::atomic<uint64_t> gContextGen{0};

const char* kVert = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aCol;
layout(location = 3) in float aUnit;
uniform mat4 uMvp;
uniform vec4 uTint;
out vec2 vUv;
out vec4 vCol;
flat out int vUnit;
void main() {
  // Pixels are stored top row first; texture coordinates count from the bottom.
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  // The tint is per batch: applied per corner rather than per pixel, which software renderers
  // feel at every fragment.
  vCol = aCol * uTint;
  vUnit = int(aUnit + 0.5);
  gl_Position = uMvp * vec4(aPos.xy, 0.0, 1.0);
})";

// One program per shader kind and unit count: branches in the fragment shader cost every pixel
// on software renderers, so a batch of one texture samples it directly and only batches of
// several pay for choosing among them.
const char* kFragBody[3] = {
    // sprite
    "void main() { oCol = Texel() * vCol; }",
    // stencil mask: transparent texels of a sprite mask write nothing
    "void main() { vec4 c = Texel() * vCol; if (c.a < 0.1) discard; oCol = c; }",
    // unknown shader: visible magenta
    "void main() { float a = (Texel() * vCol).a; oCol = vec4(1.0, 0.0, 1.0, a > 0.0 ? 1.0 : 0.0); }",
};
constexpr int kUnitCounts[4] = {1, 2, 4, 8};
// Screen pixels above which an item draws with one texture a draw (a 128-pixel square):
// larger, the per-pixel unit test of a batch costs more than the draw call it saves.
constexpr float kAlonePixels = 128 * 128;
constexpr size_t kMaxArrayLayerPixels = 512 * 512;  // 1 MB a layer
constexpr int kArraySlot = 4;                       // units 0: the texture array program
int UnitSlot(int units) { return units == 0 ? kArraySlot : units <= 1 ? 0 : units <= 2 ? 1 : units <= 4 ? 2 : 3; }

// Samples the unit given per vertex. GLSL ES 3.00 indexes sampler arrays with constants only,
// so a binary tree of tests picks the unit (log2 of the count deep). Level 0 explicitly: there
// are no mipmaps and the min and mag filters agree, so it is what texture() gives, without
// working out a level at every sample.
void PickUnit(std::string& out, int lo, int hi) {
  if (hi - lo == 1) {
    out += "c = textureLod(uTex[" + std::to_string(lo) + "], vUv, 0.0);";
    return;
  }
  int mid = (lo + hi) / 2;
  out += "if (vUnit < " + std::to_string(mid) + ") { ";
  PickUnit(out, lo, mid);
  out += " } else { ";
  PickUnit(out, mid, hi);
  out += " }";
}

std::string FragmentSource(int kind, int units) {
  std::string s = "#version 300 es\nprecision mediump float;\nin vec2 vUv;\nin vec4 vCol;\nflat in int vUnit;\n";
  if (units == 0) {
    s += "uniform mediump sampler2DArray uArr;\nout vec4 oCol;\n";
    s += "vec4 Texel() { return textureLod(uArr, vec3(vUv, float(vUnit)), 0.0); }\n";
    return s + kFragBody[kind];
  }
  s += "uniform sampler2D uTex[" + std::to_string(units) + "];\nout vec4 oCol;\n";
  s += "vec4 Texel() { vec4 c; ";
  PickUnit(s, 0, units);
  s += " return c; }\n";
  s += kFragBody[kind];
  return s;
}

GLenum GlComp(StencilComp c) {
  switch (c) {
    case StencilComp::Never:
      return GL_NEVER;
    case StencilComp::Less:
      return GL_LESS;
    case StencilComp::Equal:
      return GL_EQUAL;
    case StencilComp::LessEqual:
      return GL_LEQUAL;
    case StencilComp::Greater:
      return GL_GREATER;
    case StencilComp::NotEqual:
      return GL_NOTEQUAL;
    case StencilComp::GreaterEqual:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

void Ortho(float l, float r, float b, float t, float m[16]) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  m[10] = -1;
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[15] = 1;
}

}  // namespace

uint32_t GlCompileShader(uint32_t type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GlDevice::~GlDevice() {
  if (!vao_) return;
  if (makeCurrent) makeCurrent();
  for (auto& kind : progs_)
    for (auto& p : kind)
      if (p.id) glDeleteProgram(p.id);
  if (vs_) glDeleteShader(vs_);
  DropArrays(true);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &unitVbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlDevice::AbandonContext() {
  vs_ = vao_ = vbo_ = unitVbo_ = ibo_ = 0;
  uploadedIndices_.clear();
  for (auto& kind : progs_)
    for (auto& p : kind) p = {};
  prog_ = nullptr;
  DropArrays(false);
}

void GlDevice::DropArrays(bool deleteNames) {
  if (deleteNames)
    for (auto& [key, a] : arrays_) glDeleteTextures(1, &a.id);
  arrays_.clear();
  arrayTex_ = 0;
}

uint32_t GlDevice::ArrayFor(const DrawList& list, const DrawList::Batch& b) {
  if (b.textureCount < 2) return 0;
  TexturePtr tex[DrawList::kBatchTextures];
  for (size_t i = b.begin; i < b.end; ++i) {
    const DrawItem& it = list.items()[i];
    for (int u = 0; u < b.textureCount; ++u)
      if (!tex[u] && b.textures[u] == it.texture) tex[u] = it.texture ? list.KeptTexture(it) : Textures::White();
  }
  for (int u = 0; u < b.textureCount; ++u) {
    const Texture* t = tex[u].get();
    if (!t || t->width() != tex[0]->width() || t->height() != tex[0]->height() || t->smooth != tex[0]->smooth ||
        t->width() <= 0 || t->height() <= 0 || t->pixels().size() < size_t(t->width()) * t->height() * 4 ||
        size_t(t->width()) * t->height() > kMaxArrayLayerPixels)
      return 0;  // sizes or filters differ, or copies would be big: sampled unit by unit
  }
  std::vector<Texture*> key(b.textures, b.textures + b.textureCount);
  TextureArray& a = arrays_[key];
  a.lastFrame = frame_;
  bool fresh = a.id && a.layers.size() == size_t(b.textureCount);
  for (int u = 0; fresh && u < b.textureCount; ++u)
    fresh = a.layers[u].lock() == tex[u] && a.versions[u] == tex[u]->version();
  if (fresh) return a.id;
  // Made (again) from the textures' own pixels: a dead texture whose address came back, or
  // changed pixels, never show stale layers.
  if (!a.id) glGenTextures(1, &a.id);
  if (activeUnit_ != 0) {
    glActiveTexture(GL_TEXTURE0);
    activeUnit_ = 0;
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, a.id);
  arrayTex_ = a.id;
  int w = tex[0]->width(), h = tex[0]->height();
  GLint filter = tex[0]->smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, w, h, b.textureCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  a.layers.assign(size_t(b.textureCount), {});
  a.versions.assign(size_t(b.textureCount), 0);
  for (int u = 0; u < b.textureCount; ++u) {
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, u, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE, tex[u]->pixels().data());
    a.layers[u] = tex[u];
    a.versions[u] = tex[u]->version();
  }
  return a.id;
}

GlDevice::Program* GlDevice::ProgramFor(int kind, int units) {
  int slot = UnitSlot(units);
  Program& P = progs_[kind][slot];
  if (P.id) return &P;
  if (!initError_.empty()) return nullptr;  // one failure stops further attempts
  int n = slot == kArraySlot ? 0 : kUnitCounts[slot];
  std::string src = FragmentSource(kind, n);
  uint32_t fs = GlCompileShader(GL_FRAGMENT_SHADER, src.c_str(), &initError_);
  if (!fs) return nullptr;
  uint32_t id = glCreateProgram();
  glAttachShader(id, vs_);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    initError_ = std::string("shader link failed: ") + log;
    glDeleteProgram(id);
    return nullptr;
  }
  P.id = id;
  P.mvp = glGetUniformLocation(id, "uMvp");
  P.tint = glGetUniformLocation(id, "uTint");
  GLint units8[DrawList::kBatchTextures];
  for (int u = 0; u < n; ++u) units8[u] = u;
  glUseProgram(id);
  if (n)
    glUniform1iv(glGetUniformLocation(id, "uTex"), n, units8);
  else
    glUniform1i(glGetUniformLocation(id, "uArr"), 0);
  prog_ = nullptr;  // the program in use changed
  return &P;
}

bool GlDevice::Init(std::string* error) {
  ctx_ = ++gContextGen;
  uploadedIndices_.clear();
  initError_.clear();
  vs_ = GlCompileShader(GL_VERTEX_SHADER, kVert, error);
  if (!vs_) return false;
  // The single-texture programs are made now so that a GL that refuses our shaders says so
  // at start; the others when a batch first needs them.
  for (int k = 0; k < 3; ++k)
    if (!ProgramFor(k, 1)) {
      if (error) *error = initError_;
      return false;
    }
  GLint units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  maxUnits_ = std::clamp(int(units), 1, DrawList::kBatchTextures);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &unitVbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), (void*)offsetof(DrawVertex, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), (void*)offsetof(DrawVertex, u));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex), (void*)offsetof(DrawVertex, rgba));
  // The texture unit of each vertex, one byte, in a stream of its own: DrawVertex stays as
  // every submitter writes it, and the device fills the units once it has batched the frame.
  glBindBuffer(GL_ARRAY_BUFFER, unitVbo_);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR) {
    if (error) *error = "GL error while making buffers";
    return false;
  }
  return true;
}

void GlDevice::BindTexture(Texture* t, int unit) {
  if (!t) t = Textures::White().get();
  if (t->gpuContext != ctx_) {  // made in a context that is gone (or never uploaded)
    t->gpuId = 0;
    t->gpuVersion = 0;
  }
  bool upload = !t->gpuId || t->gpuVersion != t->version();
  if (!upload && tex_[unit] == t->gpuId) return;
  if (activeUnit_ != unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    activeUnit_ = unit;
  }
  if (!t->gpuId) glGenTextures(1, &t->gpuId);
  glBindTexture(GL_TEXTURE_2D, t->gpuId);
  tex_[unit] = t->gpuId;
  if (!upload) return;
  GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int w = std::max(1, t->width()), h = std::max(1, t->height());
  static const uint8_t kClear[4] = {0, 0, 0, 0};
  const void* data = t->pixels().size() >= size_t(w) * h * 4 ? t->pixels().data() : kClear;
  if (data == kClear) w = h = 1;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  t->gpuVersion = t->version();
  t->gpuContext = ctx_;
}

void GlDevice::Bind(const DrawList::Batch& b, uint32_t array, const DrawItem& it) {
  int kind = it.shader == ShaderKind::Mask ? 1 : it.shader == ShaderKind::Unknown ? 2 : 0;
  Program* P = ProgramFor(kind, array ? 0 : b.textureCount);
  if (P != prog_) {
    glUseProgram(P->id);
    glUniformMatrix4fv(P->mvp, 1, GL_FALSE, mvp_);
    prog_ = P;
    tint_ = {-1, -1, -1, -1};
  }
  if (array) {
    if (arrayTex_ != array) {
      if (activeUnit_ != 0) {
        glActiveTexture(GL_TEXTURE0);
        activeUnit_ = 0;
      }
      glBindTexture(GL_TEXTURE_2D_ARRAY, array);
      arrayTex_ = array;
    }
  } else {
    for (int u = 0; u < b.textureCount; ++u) BindTexture(b.textures[u], u);
  }
  Color tint = it.material ? it.material->color : Color::White();
  if (!(tint == tint_)) {
    glUniform4f(P->tint, tint.r, tint.g, tint.b, tint.a);
    tint_ = tint;
  }
  uint64_t sk = it.stencil.Key();
  if (sk != stencilKey_) {
    const StencilState& s = it.stencil;
    if (s.comp == StencilComp::Disabled) {
      glDisable(GL_STENCIL_TEST);
    } else {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GlComp(s.comp), s.ref, s.readMask);
      if (s.write) {
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilMask(s.writeMask);
      } else {
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0);
      }
    }
    bool cw = s.colorWrite;
    glColorMask(cw, cw, cw, cw);
    stencilKey_ = sk;
  }
  // Scissor only when it cuts something: a full-screen scissor still costs software renderers.
  Rect clip = it.clip.w > 0 ? it.clip : viewport_;
  bool full = clip.x <= 0 && clip.y <= 0 && clip.w >= viewW_ && clip.h >= viewH_;
  if (full) clip = {0, 0, 0, 0};
  if (!(clip.x == scissor_.x && clip.y == scissor_.y && clip.w == scissor_.w && clip.h == scissor_.h)) {
    if (full) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      glScissor(int(clip.x), int(clip.y), int(clip.w), int(clip.h));
    }
    scissor_ = clip;
  }
}

void GlDevice::DrawRange(const DrawList& list, DrawSpace space, uint32_t cullMask, DrawStats& st) {
  const auto& items = list.items();
  auto visible = [&](const DrawItem& it) {
    return it.key.space == space && it.indexCount > 0 &&
           (space == DrawSpace::Screen || ((cullMask >> (it.key.objectLayer & 31)) & 1u));
  };
  // Batches are the same for every camera; what a camera culls only splits a batch's draw.
  for (size_t k = 0; k < batches_.size(); ++k) {
    const DrawList::Batch& b = batches_[k];
    if (items[b.begin].key.space != space) continue;
    bool bound = false;
    size_t i = b.begin;
    while (i < b.end) {
      if (!visible(items[i])) {
        ++i;
        continue;
      }
      uint32_t start = items[i].firstIndex, end = start + items[i].indexCount;
      size_t j = i + 1;
      while (j < b.end && visible(items[j]) && items[j].firstIndex == end) {
        end += items[j].indexCount;
        ++j;
      }
      if (!bound) {
        Bind(b, batchArrays_[k], items[b.begin]);
        bound = true;
      }
      glDrawElements(GL_TRIANGLES, GLsizei(end - start), GL_UNSIGNED_INT, (void*)(uintptr_t(start) * 4));
      ++st.draws;
      i = j;
    }
  }
}

void GlDevice::DrawFrame(const DrawList& list, const std::vector<Camera*>& cameras, int w, int h, DrawStats& st) {
  if (!vao_ || w <= 0 || h <= 0) return;
  if (makeCurrent) makeCurrent();
  for (uint32_t id : GpuGarbage::Take(ctx_)) glDeleteTextures(1, &id);
  // Batch the frame, and make the programs its batches need; a GL that refuses a
  // several-texture program gets one texture a draw from then on. Items covering much of the
  // screen draw with one texture a draw: the several-texture programs test for the unit at
  // every pixel, which a software renderer pays as a sample of every unit (the main menu
  // shaded about four times slower in eight-texture draws), while a draw call more costs little.
  float worldPixels = 0;
  for (Camera* cam : cameras)
    if (cam->orthographicSize() > 0)
      worldPixels = std::max(worldPixels, cam->viewport().h * float(h) / (2 * cam->orthographicSize()));
  list.ItemPixels(worldPixels, itemPixels_);
  alone_.resize(itemPixels_.size());
  for (size_t i = 0; i < itemPixels_.size(); ++i) alone_[i] = itemPixels_[i] > kAlonePixels;
  list.Batches(std::min(maxUnits_, batchTextures), batches_, itemUnits_, &alone_);
  for (const DrawList::Batch& b : batches_) {
    const DrawItem& it = list.items()[b.begin];
    int kind = it.shader == ShaderKind::Mask ? 1 : it.shader == ShaderKind::Unknown ? 2 : 0;
    if (ProgramFor(kind, b.textureCount)) continue;
    Log::Error("GL: drawing one texture at a time: " + initError_);
    maxUnits_ = 1;
    list.Batches(maxUnits_, batches_, itemUnits_, &alone_);
    break;
  }
  ++frame_;
  prog_ = nullptr;
  activeUnit_ = -1;  // unknown until set: the arrays below may bind
  batchArrays_.resize(batches_.size());
  for (size_t k = 0; k < batches_.size(); ++k) {
    const DrawItem& it = list.items()[batches_[k].begin];
    int kind = it.shader == ShaderKind::Mask ? 1 : it.shader == ShaderKind::Unknown ? 2 : 0;
    batchArrays_[k] = ProgramFor(kind, 0) ? ArrayFor(list, batches_[k]) : 0;
  }
  // Arrays no batch has used for a while go (their textures may be long gone), and so do the
  // least recently used beyond a few dozen: a scene whose batches change every frame must not
  // pile up copies.
  constexpr size_t kMaxArrays = 32;
  for (;;) {
    auto oldest = arrays_.end();
    for (auto it = arrays_.begin(); it != arrays_.end(); ++it)
      if (oldest == arrays_.end() || it->second.lastFrame < oldest->second.lastFrame) oldest = it;
    if (oldest == arrays_.end() || (oldest->second.lastFrame + 120 >= frame_ && arrays_.size() <= kMaxArrays) ||
        oldest->second.lastFrame == frame_)
      break;
    if (arrayTex_ == oldest->second.id) arrayTex_ = 0;
    glDeleteTextures(1, &oldest->second.id);
    arrays_.erase(oldest);
  }
  const auto& verts = list.vertices();
  vertexUnits_.assign(verts.size(), 0);
  for (size_t i = 0; i < list.items().size(); ++i) {
    const DrawItem& it = list.items()[i];
    size_t end = std::min(verts.size(), size_t(it.firstVertex) + it.vertexCount);
    if (it.firstVertex < end)
      std::fill(vertexUnits_.begin() + it.firstVertex, vertexUnits_.begin() + end, itemUnits_[i]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, unitVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexUnits_.size()), vertexUnits_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(DrawVertex)), verts.data(), GL_STREAM_DRAW);
  // Steady scenes submit the same indices frame after frame (the draw order is kept); the
  // buffer is only refilled when they change.
  const auto& idx = list.indices();
  if (idx.size() != uploadedIndices_.size() || !std::equal(idx.begin(), idx.end(), uploadedIndices_.begin())) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    uploadedIndices_ = idx;
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  prog_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  activeUnit_ = 0;
  std::fill(std::begin(tex_), std::end(tex_), 0u);
  arrayTex_ = 0;
  stencilKey_ = ~0ull;
  tint_ = {-1, -1, -1, -1};
  scissor_ = {-1, -1, -1, -1};

  viewW_ = w;
  viewH_ = h;
  // The whole screen starts black (areas no camera covers stay black).
  viewport_ = {0, 0, float(w), float(h)};
  glViewport(0, 0, w, h);
  glScissor(0, 0, w, h);
  glColorMask(1, 1, 1, 1);
  glStencilMask(0xff);
  glClearStencil(0);
  bool covered = !cameras.empty() && cameras[0]->clearColor() && cameras[0]->viewport().x <= 0 &&
                 cameras[0]->viewport().y <= 0 && cameras[0]->viewport().w >= 1 && cameras[0]->viewport().h >= 1;
  if (!covered) {  // the first camera's clear would paint all of it anyway
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  for (Camera* cam : cameras) {
    Rect vp = cam->viewport();
    viewport_ = {vp.x * w, vp.y * h, vp.w * w, vp.h * h};
    glViewport(int(viewport_.x), int(viewport_.y), int(viewport_.w), int(viewport_.h));
    glScissor(int(viewport_.x), int(viewport_.y), int(viewport_.w), int(viewport_.h));
    scissor_ = viewport_;
    glColorMask(1, 1, 1, 1);
    glStencilMask(0xff);
    stencilKey_ = ~0ull;
    Color bg = cam->backgroundColor();
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear((cam->clearColor() ? GL_COLOR_BUFFER_BIT : 0) | GL_STENCIL_BUFFER_BIT);
    Vec3 c = cam->transform()->position();
    float halfH = cam->orthographicSize(), halfW = halfH * cam->aspect();
    Ortho(c.x - halfW, c.x + halfW, c.y - halfH, c.y + halfH, mvp_);
    prog_ = nullptr;  // the next Bind loads the matrix into its program
    DrawRange(list, DrawSpace::World, cam->cullingMask, st);
  }

  // Overlay (screen-pixel) items after every camera.
  viewport_ = {0, 0, float(w), float(h)};
  glViewport(0, 0, w, h);
  glStencilMask(0xff);
  glColorMask(1, 1, 1, 1);
  stencilKey_ = ~0ull;
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  scissor_ = {-1, -1, -1, -1};
  Ortho(0, float(w), 0, float(h), mvp_);
  prog_ = nullptr;
  DrawRange(list, DrawSpace::Screen, ~0u, st);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(1, 1, 1, 1);
  glStencilMask(0xff);
  glBindVertexArray(0);
  viewW_ = w;
  viewH_ = h;
}

bool GlDevice::ReadPixels(int w, int h, std::vector<uint8_t>& out) {
  if (!vao_ || w <= 0 || h <= 0) return false;
  if (makeCurrent) makeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  std::vector<uint8_t> raw(size_t(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.resize(raw.size());
  size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&out[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
  return true;
}

}  // namespace zs
