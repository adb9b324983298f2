// The OpenGL ES 3 device: draws a sorted DrawList, one call per batch, into a framebuffer.
// Requires its context to be current while any method runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/draw.h"

namespace zs {

class GlDevice : public RenderDevice {
 public:
  ~GlDevice() override;
  /// Compiles the shaders and makes the buffers; false with `error` when GL refuses.
  bool Init(std::string* error);
  /// Forgets every GL name without deleting (the context is already gone).
  void AbandonContext();
  void DrawFrame(const DrawList& list, const std::vector<Camera*>& cameras, int w, int h, DrawStats& stats) override;
  bool ReadPixels(int w, int h, std::vector<uint8_t>& out) override;

  /// Framebuffer drawn into (0: the window).
  uint32_t framebuffer = 0;
  /// Called before drawing or reading (makes the owning context current).
  std::function<void()> makeCurrent;
  /// Generation of the context this device lives in; textures from older ones re-upload.
  uint64_t context() const { return ctx_; }

 private:
  void DrawRange(const DrawList& list, DrawSpace space, uint32_t cullMask, DrawStats& st);
  void Bind(const DrawItem& it);
  uint32_t TextureId(Texture* t);
  uint64_t ctx_ = 0;
  uint32_t prog_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  struct Program { uint32_t id = 0; int mvp = -1, tint = -1; };
  Program progs_[3];  // sprite, stencil mask, unknown shader
  float mvp_[16] = {};
  // Cached state, reset at the start of each frame.
  int mode_ = -1;
  uint32_t tex_ = 0;
  uint64_t stencilKey_ = ~0ull;
  Color tint_{-1, -1, -1, -1};
  Rect scissor_{-1, -1, -1, -1};
  int viewW_ = 0, viewH_ = 0;
  Rect viewport_{};
  std::vector<uint32_t> uploadedIndices_;  // what the index buffer holds
};

}  // namespace zs
