// Sprites (a rectangle of a texture with a pivot and a pixels-per-unit scale) and the
// SpriteRenderer component that draws one in the world.
//
// A sprite comes from an image file ("Sprites/Apple" -> assets/Sprites/Apple.png) or from a
// vector shape declared in content (see shape.h), so placeholder art needs no image editor.
#pragma once

#include <memory>
#include <string>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/render/draw.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace zs {

class Sprite {
 public:
  std::string name;
  TexturePtr texture;
  /// Region of the texture in pixels, origin bottom-left of the image.
  Rect rect;
  /// Pivot as a fraction of the rect (0.5, 0.5 is the centre).
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  /// Size in world units.
  Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  /// Local bounds in world units (relative to the pivot).
  Rect bounds() const;
  /// Texture coordinates of the rect: min (u0, v0) and max (u1, v1).
  Rect uv() const;

  /// A sprite showing the whole texture.
  static std::shared_ptr<Sprite> Create(TexturePtr tex, Vec2 pivot = {0.5f, 0.5f}, float ppu = 100,
                                        const std::string& name = {});
  /// Loads "Sprites/Apple" (path under the assets folder, ".png" added when missing), cached.
  /// Missing or refused images give a magenta placeholder and one warning.
  static std::shared_ptr<Sprite> Load(const std::string& path);
};
using SpritePtr = std::shared_ptr<Sprite>;

/// Sorting layers by name. Known names in draw order; unknown names map to kMissingLayer.
struct SortingLayers {
  static constexpr int kMissingLayer = -1;
  /// Unique id of a layer name ("Default" 0, ...); kMissingLayer for unknown names.
  static int NameToID(const std::string& name);
  /// Draw order of a layer id (lower first); the missing layer draws with "Default".
  static int Order(int id);
  static std::string IDToName(int id);
  /// Adds a layer at the end of the order (content may declare more); returns its id.
  static int Define(const std::string& name);
};

/// Base of components that submit geometry each frame. Registered with the RenderSystem
/// while enabled and active; Submit is called once per built frame.
class Renderer : public Component, public Drawable {
 public:
  Renderer();
  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  /// The material shared with others (changing it affects every renderer using it). Setting
  /// one gives up this renderer's own copy: the next material() clones the new one.
  MaterialPtr sharedMaterial() const { return material_; }
  void sharedMaterial(MaterialPtr m) {
    material_ = std::move(m);
    ownMaterial_ = false;
  }
  /// This renderer's own material: cloned from the shared one on first access.
  MaterialPtr material();
  void material(MaterialPtr m) { material_ = std::move(m); }

  const std::string& sortingLayerName() const { return layerName_; }
  void sortingLayerName(const std::string& n);
  int sortingLayerID() const { return layerId_; }
  int sortingOrder() const { return order_; }
  void sortingOrder(int o) { order_ = o; }
  /// Renderer switch: false hides the drawing; independent of the component's enabled flag.
  bool visible = true;

  /// Creation sequence number: at equal sorting and z, later renderers draw on top. Fixed for
  /// the renderer's life, so disabling and enabling it again does not move it.
  uint64_t serial() const { return serial_; }

  /// Sort keys for submissions (depth: the object's world z).
  DrawKey Key() const;
  /// The same with the world z already at hand.
  DrawKey Key(float depth) const;

  /// Fields shared by every renderer; derived types call it from their own Fields.
  template <class C>
  static void RendererFields(FieldList<C>& f) {
    f.add("material", &Renderer::material_)
        .add("sortingLayerName", &Renderer::layerName_)
        .add("sortingOrder", &Renderer::order_)
        .add("visible", &Renderer::visible);
  }

 protected:
  MaterialPtr material_;
  bool ownMaterial_ = false;
  std::string layerName_ = "Default";
  int layerId_ = 0;
  int order_ = 0;
  uint64_t serial_;
};

class SpriteRenderer : public Renderer {
 public:
  SpritePtr sprite() const { return sprite_; }
  void sprite(SpritePtr s) { sprite_ = std::move(s); }
  Color color() const { return color_; }
  void color(Color c) { color_ = c; }
  bool flipX = false, flipY = false;
  /// World-space bounds of the drawn sprite (empty when none).
  Rect bounds() const;

  void Submit(DrawList& list) override;
  static void Fields(FieldList<SpriteRenderer>& f);

 private:
  SpritePtr sprite_;
  Color color_ = Color::White();
};

/// Textured, vertex-coloured triangles in the object's local space (skeletons, mask quads).
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Color> colors;      ///< empty: white
  std::vector<uint32_t> indices;  ///< triangles
  void Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    indices.clear();
  }
};
using MeshPtr = std::shared_ptr<Mesh>;

class MeshRenderer : public Renderer {
 public:
  MeshPtr mesh;
  TexturePtr texture;  ///< null: the material's main texture, else white
  Color color = Color::White();
  void Submit(DrawList& list) override;
  static void Fields(FieldList<MeshRenderer>& f);
};

// Content codecs: a sprite is a path ("Sprites/Apple") or a shape object (see shape.h); a
// texture is a path; a material is a shared name (a shader name gives one shared material per
// name) or an object {"shader", "renderQueue", "floats": {...}, "texture"}.
template <>
struct FieldCodec<SpritePtr> {
  static bool Read(const Value& v, SpritePtr& out, ReadContext& ctx);
  static Value Write(const SpritePtr& s, const WriteContext&);
};
template <>
struct FieldCodec<TexturePtr> {
  static bool Read(const Value& v, TexturePtr& out, ReadContext& ctx);
  static Value Write(const TexturePtr& t, const WriteContext&);
};
template <>
struct FieldCodec<MaterialPtr> {
  static bool Read(const Value& v, MaterialPtr& out, ReadContext& ctx);
  static Value Write(const MaterialPtr& m, const WriteContext&);
};

}  // namespace zs
