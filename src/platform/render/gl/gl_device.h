// The OpenGL ES 3 device: draws a sorted DrawList, one call per batch, into a framebuffer.
// Requires its context to be current while any method runs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw.h"

namespace zs {

/// Compiles one shader of `type` (a GLenum); 0 with the GL log in `error` (may be null) when it fails.
uint32_t GlCompileShader(uint32_t type, const char* src, std::string* error);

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
  /// Most textures one draw binds, 1..DrawList::kBatchTextures, and never more than GL's
  /// fragment texture units (1: a draw per texture switch).
  int batchTextures = DrawList::kBatchTextures;
  /// Generation of the context this device lives in; textures from older ones re-upload.
  uint64_t context() const { return ctx_; }

 private:
  struct Program {
    uint32_t id = 0;
    int mvp = -1, tint = -1;
  };
  void DrawRange(const DrawList& list, DrawSpace space, uint32_t cullMask, DrawStats& st);
  void Bind(const DrawList::Batch& b, uint32_t array, const DrawItem& first);
  /// Binds `t` (null: white) at `unit`, uploading it first when its pixels changed.
  void BindTexture(Texture* t, int unit);
  /// The program of a shader kind for batches of up to `units` textures, made on first use.
  Program* ProgramFor(int kind, int units);
  /// A texture array holding a batch's textures as layers in unit order when they all have one
  /// size and filter: one sample a pixel instead of a test per unit (0: none, draw by units).
  uint32_t ArrayFor(const DrawList& list, const DrawList::Batch& b);
  void DropArrays(bool deleteNames);
  struct TextureArray {
    uint32_t id = 0;
    std::vector<std::weak_ptr<Texture>> layers;  // a dead or changed layer means rebuilding
    std::vector<uint64_t> versions;
    uint64_t lastFrame = 0;
  };
  std::map<std::vector<Texture*>, TextureArray> arrays_;
  std::vector<uint32_t> batchArrays_;  // per batch of this frame
  uint64_t frame_ = 0;
  uint32_t arrayTex_ = 0;  // bound at unit 0
  uint64_t ctx_ = 0;
  uint32_t vs_ = 0, vao_ = 0, vbo_ = 0, unitVbo_ = 0, ibo_ = 0;
  // By shader kind (sprite, stencil mask, unknown shader) and texture units (1, 2, 4, 8, and a
  // texture array).
  Program progs_[3][5];
  std::string initError_;
  int maxUnits_ = 1;  // textures a draw binds: DrawList::kBatchTextures or fewer if GL has fewer
  float mvp_[16] = {};
  // This frame's batches and the texture unit of each vertex.
  std::vector<DrawList::Batch> batches_;
  std::vector<uint8_t> itemUnits_, vertexUnits_;
  std::vector<float> itemPixels_;  // screen pixels of each item
  std::vector<uint8_t> alone_;     // items drawn with one texture a draw
  // Cached state, reset at the start of each frame.
  Program* prog_ = nullptr;
  int activeUnit_ = 0;
  uint32_t tex_[DrawList::kBatchTextures] = {};
  uint64_t stencilKey_ = ~0ull;
  Color tint_{-1, -1, -1, -1};
  Rect scissor_{-1, -1, -1, -1};
  int viewW_ = 0, viewH_ = 0;
  Rect viewport_{};
  std::vector<uint32_t> uploadedIndices_;  // what the index buffer holds
};

}  // namespace zs
