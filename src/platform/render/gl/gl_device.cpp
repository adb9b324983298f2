#include "platform/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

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
uniform mat4 uMvp;
uniform vec4 uTint;
out vec2 vUv;
out vec4 vCol;
void main() {
  // Pixels are stored top row first; texture coordinates count from the bottom.
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  // The tint is per batch: applied per corner rather than per pixel, which software renderers
  // feel at every fragment.
  vCol = aCol * uTint;
  gl_Position = uMvp * vec4(aPos.xy, 0.0, 1.0);
})";

// One program per shader kind: branches in the fragment shader cost every pixel on software
// renderers.
const char* kFragHead = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vCol;
uniform sampler2D uTex;
out vec4 oCol;
)";
const char* kFragBody[3] = {
    // sprite
    "void main() { oCol = texture(uTex, vUv) * vCol; }",
    // stencil mask: transparent texels of a sprite mask write nothing
    "void main() { vec4 c = texture(uTex, vUv) * vCol; if (c.a < 0.1) discard; oCol = c; }",
    // unknown shader: visible magenta
    "void main() { float a = (texture(uTex, vUv) * vCol).a; oCol = vec4(1.0, 0.0, 1.0, a > 0.0 ? 1.0 : 0.0); }",
};

uint32_t Compile(GLenum type, const char* src, std::string* error) {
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

GLenum GlComp(StencilComp c) {
  switch (c) {
    case StencilComp::Never: return GL_NEVER;
    case StencilComp::Less: return GL_LESS;
    case StencilComp::Equal: return GL_EQUAL;
    case StencilComp::LessEqual: return GL_LEQUAL;
    case StencilComp::Greater: return GL_GREATER;
    case StencilComp::NotEqual: return GL_NOTEQUAL;
    case StencilComp::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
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

GlDevice::~GlDevice() {
  if (!prog_) return;
  if (makeCurrent) makeCurrent();
  for (auto& p : progs_)
    if (p.id) glDeleteProgram(p.id);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlDevice::AbandonContext() {
  prog_ = vao_ = vbo_ = ibo_ = 0;
  uploadedIndices_.clear();
  for (auto& p : progs_) p = {};
}

bool GlDevice::Init(std::string* error) {
  ctx_ = ++gContextGen;
  uploadedIndices_.clear();
  uint32_t vs = Compile(GL_VERTEX_SHADER, kVert, error);
  if (!vs) return false;
  for (int k = 0; k < 3; ++k) {
    std::string src = std::string(kFragHead) + kFragBody[k];
    uint32_t fs = Compile(GL_FRAGMENT_SHADER, src.c_str(), error);
    if (!fs) { glDeleteShader(vs); return false; }
    Program& P = progs_[k];
    P.id = glCreateProgram();
    glAttachShader(P.id, vs);
    glAttachShader(P.id, fs);
    glLinkProgram(P.id);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(P.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(P.id, sizeof log, nullptr, log);
      if (error) *error = std::string("shader link failed: ") + log;
      glDeleteShader(vs);
      return false;
    }
    P.mvp = glGetUniformLocation(P.id, "uMvp");
    P.tint = glGetUniformLocation(P.id, "uTint");
    glUseProgram(P.id);
    glUniform1i(glGetUniformLocation(P.id, "uTex"), 0);
  }
  glDeleteShader(vs);
  prog_ = progs_[0].id;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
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
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR) {
    if (error) *error = "GL error while making buffers";
    return false;
  }
  return true;
}

uint32_t GlDevice::TextureId(Texture* t) {
  if (!t) t = Textures::White().get();
  if (t->gpuContext != ctx_) {  // made in a context that is gone (or never uploaded)
    t->gpuId = 0;
    t->gpuVersion = 0;
  }
  if (t->gpuId && t->gpuVersion == t->version()) return t->gpuId;
  bool fresh = !t->gpuId;
  if (fresh) glGenTextures(1, &t->gpuId);
  glBindTexture(GL_TEXTURE_2D, t->gpuId);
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
  tex_ = t->gpuId;
  return t->gpuId;
}

void GlDevice::Bind(const DrawItem& it) {
  int mode = it.shader == ShaderKind::Mask ? 1 : it.shader == ShaderKind::Unknown ? 2 : 0;
  if (mode != mode_) {
    glUseProgram(progs_[mode].id);
    glUniformMatrix4fv(progs_[mode].mvp, 1, GL_FALSE, mvp_);
    mode_ = mode;
    tint_ = {-1, -1, -1, -1};
  }
  uint32_t id = TextureId(it.texture);
  if (id != tex_) { glBindTexture(GL_TEXTURE_2D, id); tex_ = id; }
  Color tint = it.material ? it.material->color : Color::White();
  if (!(tint == tint_)) { glUniform4f(progs_[mode].tint, tint.r, tint.g, tint.b, tint.a); tint_ = tint; }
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
  size_t i = 0, n = items.size();
  while (i < n) {
    if (!visible(items[i])) { ++i; continue; }
    const DrawItem& first = items[i];
    uint32_t start = first.firstIndex, end = first.firstIndex + first.indexCount;
    size_t j = i + 1;
    while (j < n && visible(items[j]) && items[j].firstIndex == end && DrawList::SameBatch(first, items[j])) {
      end += items[j].indexCount;
      ++j;
    }
    Bind(first);
    glDrawElements(GL_TRIANGLES, GLsizei(end - start), GL_UNSIGNED_INT, (void*)(uintptr_t(start) * 4));
    ++st.draws;
    i = j;
  }
}

void GlDevice::DrawFrame(const DrawList& list, const std::vector<Camera*>& cameras, int w, int h, DrawStats& st) {
  if (!prog_ || w <= 0 || h <= 0) return;
  if (makeCurrent) makeCurrent();
  for (uint32_t id : GpuGarbage::Take(ctx_)) glDeleteTextures(1, &id);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(DrawVertex)), list.vertices().data(),
               GL_STREAM_DRAW);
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
  mode_ = -1;
  tex_ = 0;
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
    mode_ = -1;  // the next Bind loads the matrix into its program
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
  mode_ = -1;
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
  if (!prog_ || w <= 0 || h <= 0) return false;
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
