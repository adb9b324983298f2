// The drawing seam: everything that shows on screen goes through a DrawList.
//
// Each frame the RenderSystem clears the list, asks every registered Drawable to Submit its
// quads and triangle meshes, sorts the items (render queue, sorting layer order, order in
// layer, z nearer the camera later, renderer creation, then submission order: the order the
// pointer ranks touches in, so what takes a press is what is drawn on top) and hands the list
// to the device. The device draws one call per run of items sharing material kind, stencil
// state, tint and clip, binding up to kBatchTextures textures at once: changing texture does
// not end a draw, and batching never reorders.
//
// Spaces: World vertices are in world units, seen by every camera whose culling mask holds
// the item's layer, cameras in increasing depth. Screen vertices are in screen pixels (origin
// bottom-left, y up) and are drawn after all cameras (overlay canvases).
//
// No GL here: headless runs build and sort lists without a device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace zs {

class Camera;

/// Vertex as the device consumes it: position, texture coordinate, colour (RGBA8).
struct DrawVertex {
  float x, y, z;
  float u, v;
  uint32_t rgba;  ///< r in the lowest byte
};
/// Packs a 0..1 colour to RGBA8 (r lowest byte).
uint32_t PackColor(Color c);
/// The bits of `f` as an unsigned number that orders as the floats do (-0 is 0, NaN is 0).
uint32_t SortableBits(float f);

enum class DrawSpace : uint8_t { World, Screen };

/// Sorting keys of a submission.
struct DrawKey {
  int renderQueue = RenderQueue::Transparent;
  int layerOrder = 0;  ///< SortingLayers::Order of the sorting layer
  int orderInLayer = 0;
  DrawSpace space = DrawSpace::World;
  int objectLayer = 0;  ///< GameObject layer, tested against camera culling masks
  /// World z of the submitter; at equal sorting the nearer one (smaller z: the camera looks
  /// along +z) draws later, on top.
  float depth = 0;
  /// Creation serial of the submitting renderer (Renderer::serial); at equal sorting and z the
  /// later-made one draws on top. UI canvases use the top half (see Canvas::Key), after every
  /// renderer; the default puts other submitters last, in submission order.
  uint64_t serial = ~0ull;
};

/// One submission: a range of vertices/indices drawn with one material and texture.
struct DrawItem {
  DrawKey key;
  uint32_t seq = 0;              ///< submission order
  Material* material = nullptr;  ///< null: Sprites/Default
  Texture* texture = nullptr;    ///< null: white
  StencilState stencil;
  ShaderKind shader = ShaderKind::Sprite;
  uint32_t firstIndex = 0, indexCount = 0;
  uint32_t firstVertex = 0, vertexCount = 0;  ///< the vertices the indices point at
  uint32_t kept = ~0u;                        ///< where the list keeps `texture` alive (DrawList::KeptTexture)
  Rect clip{0, 0, 0, 0};                      ///< screen-pixel scissor; w == 0: none
};

class DrawList {
 public:
  /// Axis-aligned-free quad: four corners in order bottom-left, bottom-right, top-right,
  /// top-left with their uvs and one colour.
  struct Quad {
    Vec3 p[4];
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color color = Color::White();
  };

  void Clear();
  /// Adds a quad. `material` and `texture` may be null (defaults); the list keeps them alive
  /// until the next Clear.
  void AddQuad(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture, const Quad& q);
  /// Adds a quad from four ready vertices in the same corner order (no colour packing).
  void AddQuad(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture, const DrawVertex (&v)[4]);
  /// Adds an indexed triangle mesh (indices relative to `verts`).
  void AddMesh(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture, const DrawVertex* verts,
               size_t vertCount, const uint32_t* indices, size_t indexCount);
  /// Reserves room for `verts` vertices; returns a pointer to fill and the base vertex index.
  /// Follow with AddIndices. For renderers that build vertices themselves.
  DrawVertex* BeginMesh(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture, size_t verts,
                        uint32_t* baseVertex);
  /// Appends absolute vertex indices (base vertex included) to the last submission.
  void AddIndices(const uint32_t* idx, size_t n);

  /// Sets a scissor rectangle (screen pixels) for following submissions; w == 0 clears it.
  void SetClip(Rect r) { clip_ = r; }

  /// Sorts items by the draw order. Stable on submission order.
  void Sort();

  const std::vector<DrawItem>& items() const { return items_; }
  /// The owning pointer of an item's texture (null for none).
  TexturePtr KeptTexture(const DrawItem& it) const {
    return it.kept < keepTextures_.size() ? keepTextures_[it.kept] : nullptr;
  }
  const std::vector<DrawVertex>& vertices() const { return verts_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  /// Most textures one draw binds (the device may bind fewer where GL allows fewer units).
  static constexpr int kBatchTextures = 8;
  /// Consecutive sorted items drawn in one call: the same state, at most `textures` textures.
  struct Batch {
    size_t begin = 0, end = 0;  ///< items [begin, end)
    int textureCount = 0;
    Texture* textures[kBatchTextures] = {};  ///< by unit; null: white
    bool single = false;                     ///< holds an item drawn alone: takes no other texture
  };
  /// Splits the sorted items into batches of at most `maxTextures` (1..kBatchTextures) textures;
  /// `unitOf[i]` is the unit of item i's texture within its batch. With `alone` (a flag per
  /// item), a flagged item shares a draw only with neighbours of its own texture.
  void Batches(int maxTextures, std::vector<Batch>& out, std::vector<uint8_t>& unitOf,
               const std::vector<uint8_t>* alone = nullptr) const;
  /// Screen pixels each item's triangles cover, world items at `worldPixels` pixels a world
  /// unit, overlaps and the screen's edges not taken off.
  void ItemPixels(float worldPixels, std::vector<float>& out) const;
  /// Number of draws for the sorted list with kBatchTextures textures a draw.
  size_t BatchCount() const;
  /// True when two items may share a draw apart from their textures.
  static bool SameState(const DrawItem& a, const DrawItem& b);

 private:
  DrawItem& Push(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture);
  std::vector<DrawItem> items_;
  std::vector<DrawVertex> verts_;
  std::vector<uint32_t> indices_;
  std::vector<MaterialPtr> keepMaterials_;
  std::vector<TexturePtr> keepTextures_;
  Rect clip_{0, 0, 0, 0};
  uint32_t seq_ = 0;
  // Sort state kept across frames: last frame's keys and order, and scratch buffers whose
  // capacity is reused so a steady frame allocates nothing.
  struct SortKey {
    uint64_t hi, mid, lo;
  };
  std::vector<SortKey> keys_, lastKeys_;
  std::vector<uint32_t> order_;
  bool identity_ = true;
  std::vector<DrawItem> sortedItems_;
  std::vector<uint32_t> sortedIndices_;
  mutable std::vector<Batch> countBatches_;  // BatchCount's scratch
  mutable std::vector<uint8_t> countUnits_;
};

/// Anything that submits geometry. Components register with the RenderSystem while enabled.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Submit(DrawList& list) = 0;
};

/// Per-frame figures.
struct DrawStats {
  int draws = 0;  ///< draw calls
  int items = 0;  ///< submissions (sprites, meshes)
  int cameras = 0;
};

/// Where a built frame goes: the GL device (or nothing, headless).
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  /// Draws the sorted list for the given cameras (sorted by depth) at a screen of w x h pixels.
  virtual void DrawFrame(const DrawList& list, const std::vector<Camera*>& cameras, int w, int h, DrawStats& stats) = 0;
  /// Reads the last drawn frame as RGBA8, top row first. False when nothing can be read.
  virtual bool ReadPixels(int w, int h, std::vector<uint8_t>& out) = 0;
};

/// Builds and draws the frame in the world's Render phase.
class RenderSystem : public System {
 public:
  int Order() const override { return 100; }
  void Render() override;

  void Register(Drawable* d);
  void Unregister(Drawable* d);
  /// Adds a one-frame submitter called after the registered drawables (UI canvases...).
  /// Kept while its owner lives.
  void AddSubmitter(Callback<DrawList&> cb);

  /// Builds (collects and sorts) this frame's list without drawing; Render calls it.
  void BuildFrame();
  const DrawList& list() const { return list_; }
  DrawList& mutableList() { return list_; }
  const DrawStats& lastStats() const { return stats_; }

  /// Sets the device (the backend does); null: frames are built only when `alwaysBuild`.
  void device(RenderDevice* d) { device_ = d; }
  RenderDevice* device() const { return device_; }
  bool alwaysBuild = false;
  /// Enabled cameras sorted by depth (stable).
  static std::vector<Camera*> SortedCameras();

 private:
  std::vector<Drawable*> drawables_;
  std::vector<Callback<DrawList&>> submitters_;
  DrawList list_;
  DrawStats stats_;
  RenderDevice* device_ = nullptr;
};

}  // namespace zs
