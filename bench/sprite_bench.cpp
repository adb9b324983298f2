// Frame cost of N moving, individually coloured 64x64 sprites: (a) through the engine
// (objects, components, sorting, batching, GL device) against (b) a raw GLES3 loop drawing N
// quads from one buffer, in the same process and offscreen context. Both wait for the GPU
// (glFinish) so the times are whole frames, measured in wall-clock time (the GPU of a software
// renderer works on other threads), after a warm-up of the same length, over repetitions whose
// median is the figure to compare. BM_EngineTextures is (a) with the sprites spread over T
// textures, interleaved so that neighbours in draw order never share one (the worst case for
// batching). BM_EngineFrameCpu is (a) without a device: the engine's own share of the main thread.
#include <benchmark/benchmark.h>

#if !defined(ZS_HEADLESS_ONLY)
#include <GLES3/gl3.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_device.h"
#include "platform/render/gpu.h"
#include "platform/render/sprite.h"

using namespace zs;

namespace {

constexpr int kW = 1024, kH = 768;

// Each frame is split into its submission (main-thread work up to the last GL call) and the
// wait for the GPU, so a change in either shows apart.
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

OffscreenTarget* Target() {
  static std::unique_ptr<OffscreenTarget> t = [] {
    std::string err;
    return Offscreen::Create(kW, kH, &err);
  }();
  return t.get();
}

class Mover : public Component {
 public:
  float phase = 0;
  void Update() override {
    phase += Time::deltaTime();
    Vec3 p = transform()->localPosition();
    p.x += std::sin(phase) * 2;
    p.y += std::cos(phase) * 2;
    transform()->localPosition(p);
  }
};

Color Hue(int i) { return {float(i % 7) / 7, float(i % 11) / 11, float(i % 13) / 13, 1}; }

// Builds the moving-sprite scene in `w` with its sprites over `textures` textures; with `dev`
// null the frame is built but not drawn.
void MakeScene(World& w, RenderDevice* dev, int n, int textures = 1) {
  if (dev)
    w.Sys<RenderSystem>()->device(dev);
  else
    w.Sys<RenderSystem>()->alwaysBuild = true;
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize(kH / 2.f);
  std::vector<SpritePtr> sprites;
  for (int t = 0; t < textures; ++t) {
    auto tex = std::make_shared<Texture>("sprite64_" + std::to_string(t), 64, 64);
    // Nearly white, but each its own, so a wrong unit would show in a picture.
    Color c{1, 1 - float(t) / 64, 1 - float(t % 4) / 16, 1};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, c);
    sprites.push_back(Sprite::Create(tex, {0.5f, 0.5f}, 1));
  }
  for (int i = 0; i < n; ++i) {
    auto* go = GameObject::Create("s");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite(sprites[size_t(i % textures)]);
    r->color(Hue(i));
    r->sortingOrder(i % 3);
    go->transform()->position({float(i * 37 % kW) - kW / 2, float(i * 53 % kH) - kH / 2, 0});
    go->AddComponent<Mover>()->phase = float(i);
  }
  w.Step(1.f / 60);
}

WorldConfig Config() {
  WorldConfig cfg;
  cfg.screenWidth = kW;
  cfg.screenHeight = kH;
  return cfg;
}

void EngineFrames(benchmark::State& st, int n, int textures) {
  OffscreenTarget* t = Target();
  if (!t) {
    st.SkipWithError("no GL context");
    return;
  }
  World w(Config());
  MakeScene(w, &t->device(), n, textures);
  glFinish();  // the warm-up frame must not spill into the first timed one
  double submit = 0, wait = 0;
  for (auto _ : st) {
    auto a = Clock::now();
    w.Step(1.f / 60);
    auto b = Clock::now();
    glFinish();
    submit += Ms(b - a);
    wait += Ms(Clock::now() - b);
  }
  st.counters["submit_ms"] = submit / double(st.iterations());
  st.counters["gpu_wait_ms"] = wait / double(st.iterations());
  const auto& s = w.Sys<RenderSystem>()->lastStats();
  st.counters["draws"] = s.draws;
  st.counters["sprites_per_draw"] = s.draws ? double(s.items) / s.draws : 0;
}

void BM_EngineSprites(benchmark::State& st) { EngineFrames(st, int(st.range(0)), 1); }

// 1000 sprites over range(0) textures.
void BM_EngineTextures(benchmark::State& st) { EngineFrames(st, 1000, int(st.range(0))); }

// The main-thread share of (a): the same frame built (update, transforms, submit, sort) without
// a device, to see where engine time goes apart from the GPU.
void BM_EngineFrameCpu(benchmark::State& st) {
  World w(Config());
  MakeScene(w, nullptr, int(st.range(0)));
  for (auto _ : st) w.Step(1.f / 60);
  st.counters["batches"] = w.Sys<RenderSystem>()->lastStats().draws;
}

const char* kVs = R"(#version 300 es
layout(location=0) in vec2 p; layout(location=1) in vec2 uv; layout(location=2) in vec4 c;
uniform mat4 m; out vec2 vUv; out vec4 vC;
void main(){ vUv=uv; vC=c; gl_Position=m*vec4(p,0,1); })";
const char* kFs = R"(#version 300 es
precision mediump float; in vec2 vUv; in vec4 vC; uniform sampler2D t; out vec4 o;
void main(){ o=texture(t,vUv)*vC; })";

GLuint Program() {
  auto sh = [](GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  };
  GLuint p = glCreateProgram();
  glAttachShader(p, sh(GL_VERTEX_SHADER, kVs));
  glAttachShader(p, sh(GL_FRAGMENT_SHADER, kFs));
  glLinkProgram(p);
  return p;
}

struct V {
  float x, y, u, v;
  uint32_t c;
};

void BM_RawQuads(benchmark::State& st) {
  OffscreenTarget* t = Target();
  if (!t) {
    st.SkipWithError("no GL context");
    return;
  }
  auto* dev = dynamic_cast<GlDevice*>(&t->device());
  dev->makeCurrent();
  const int n = int(st.range(0));
  GLuint prog = Program(), vao, vbo, ibo, tex;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glGenTextures(1, &tex);
  std::vector<uint8_t> white(64 * 64 * 4, 255);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), (void*)0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), (void*)8);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), (void*)16);
  std::vector<uint32_t> idx(size_t(n) * 6);
  for (int i = 0; i < n; ++i) {
    uint32_t b = uint32_t(i) * 4;
    uint32_t q[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
    std::copy(q, q + 6, &idx[size_t(i) * 6]);
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  std::vector<float> px(n), py(n), phase(n);
  for (int i = 0; i < n; ++i) {
    px[i] = float(i * 37 % kW) - kW / 2;
    py[i] = float(i * 53 % kH) - kH / 2;
    phase[i] = float(i);
  }
  std::vector<V> verts(size_t(n) * 4);
  float m[16] = {2.f / kW, 0, 0, 0, 0, 2.f / kH, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
  double submit = 0, wait = 0;
  for (auto _ : st) {
    auto a = Clock::now();
    for (int i = 0; i < n; ++i) {
      phase[i] += 1.f / 60;
      px[i] += std::sin(phase[i]) * 2;
      py[i] += std::cos(phase[i]) * 2;
      uint32_t c = PackColor(Hue(i));
      V* q = &verts[size_t(i) * 4];
      q[0] = {px[i] - 32, py[i] - 32, 0, 0, c};
      q[1] = {px[i] + 32, py[i] - 32, 1, 0, c};
      q[2] = {px[i] + 32, py[i] + 32, 1, 1, c};
      q[3] = {px[i] - 32, py[i] + 32, 0, 1, c};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, dev->framebuffer);
    glViewport(0, 0, kW, kH);
    glClearColor(0.19f, 0.3f, 0.47f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(prog);
    glUniformMatrix4fv(glGetUniformLocation(prog, "m"), 1, GL_FALSE, m);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(V)), verts.data(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, tex);
    glDrawElements(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr);
    auto b = Clock::now();
    glFinish();
    submit += Ms(b - a);
    wait += Ms(Clock::now() - b);
  }
  glBindVertexArray(0);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &tex);
  glDeleteProgram(prog);
  st.counters["draws"] = 1;
  st.counters["submit_ms"] = submit / double(st.iterations());
  st.counters["gpu_wait_ms"] = wait / double(st.iterations());
}

}  // namespace

// Every GPU arm alike: wall-clock time, the same warm-up and the same repetitions.
void GpuArm(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(1.0)->Repetitions(5);
}

BENCHMARK(BM_EngineSprites)->Arg(1000)->Arg(5000)->Arg(20000)->Apply(GpuArm);
BENCHMARK(BM_EngineTextures)->Arg(1)->Arg(2)->Arg(8)->Arg(16)->Apply(GpuArm);
BENCHMARK(BM_EngineFrameCpu)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQuads)->Arg(1000)->Arg(5000)->Arg(20000)->Apply(GpuArm);
#endif

BENCHMARK_MAIN();
