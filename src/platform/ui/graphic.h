// UI graphics: everything a canvas draws and hit-tests. Positions and sizes are canvas units
// (the RectTransform's rect); colours 0..1.
//
//   Graphic          base: colour, raycastTarget, a state tint (buttons) on top of the colour
//   Image            a sprite (image file or content shape) or a plain rectangle
//   RawImage         a texture with a uv rectangle
//   Text             a text label rasterised through the render seam's text module
//   UILineRenderer   a polyline through points in the rect's space
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/render/draw.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "platform/tween/tween.h"

namespace zs {

class Camera;
class Canvas;

/// What a canvas hands each graphic while drawing.
struct UIDrawContext {
  DrawKey key;
  float alpha = 1;       ///< canvas-group alpha
  float pixelScale = 1;  ///< screen pixels per canvas unit (text is rasterised at this density)
};

class Graphic : public Component, public ColorTarget {
 public:
  bool WantsUpdate() const override { return false; }

  Color color() const { return color_; }
  void color(Color c) { color_ = c; }
  /// Multiplied onto the colour when drawn (state tints); not saved.
  Color tint() const { return tint_; }
  void tint(Color c) { tint_ = c; }
  /// Takes part in UI raycasts.
  bool raycastTarget = true;
  /// Null: Sprites/Default.
  MaterialPtr material;

  RectTransform* rectTransform() const;
  /// Nearest enabled canvas at or above this object; null outside a canvas.
  Canvas* canvas() const;
  /// True when the world point (canvas plane) lies in the rect.
  virtual bool HitTest(Vec3 world) const;
  /// Adds this graphic's geometry.
  virtual void Populate(DrawList& list, const UIDrawContext& ctx) = 0;

  // Colour tweens (DOColor, DOFade) drive the colour.
  Color GetColor() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }

  /// Adds the base fields to a subclass' list.
  template <class C>
  static void BaseFields(FieldList<C>& f);

 protected:
  /// Colour to draw with: colour x tint, alpha x group alpha.
  Color DrawColor(const UIDrawContext& ctx) const;
  /// The four world corners (bl, br, tr, tl) of a local rectangle.
  void Corners(const Rect& r, Vec3 out[4]) const;
  Color color_ = Color::White();
  Color tint_ = Color::White();
};

class Image : public Graphic {
 public:
  SpritePtr sprite() const { return sprite_; }
  void sprite(SpritePtr s) { sprite_ = std::move(s); }
  /// Fits the sprite inside the rect keeping its aspect (aligned by the pivot).
  bool preserveAspect = false;

  /// Resizes the rect to the sprite's pixel size.
  void SetNativeSize();
  void Populate(DrawList& list, const UIDrawContext& ctx) override;
  static void Fields(FieldList<Image>& f);

 private:
  SpritePtr sprite_;
};

class RawImage : public Graphic {
 public:
  TexturePtr texture;
  /// Texture coordinates shown (0..1).
  Rect uvRect{0, 0, 1, 1};
  void Populate(DrawList& list, const UIDrawContext& ctx) override;
  static void Fields(FieldList<RawImage>& f);
};

namespace ui_enums {
#define ZS_UI_TEXT_ANCHOR(X) \
  X(UpperLeft)               \
  X(UpperCenter) X(UpperRight) X(MiddleLeft) X(MiddleCenter) X(MiddleRight) X(LowerLeft) X(LowerCenter) X(LowerRight)
ZS_ENUM_NESTED(TextAnchor, ZS_UI_TEXT_ANCHOR)
}  // namespace ui_enums
using TextAnchor = ui_enums::TextAnchor;

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  void text(const std::string& s) { text_ = s; }
  /// Em height in canvas units.
  float fontSize = 32;
  std::string font = "DejaVuSans";
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  /// Wraps words at the rect's width.
  bool wrap = true;

  /// The rasterised block for the current text at `pixelScale` (cached between frames).
  const TextImage& Rasterize(float pixelScale);
  void Populate(DrawList& list, const UIDrawContext& ctx) override;
  static void Fields(FieldList<Text>& f);

 private:
  std::string text_;
  TextImage image_;
  std::string imageKey_;
};

class UILineRenderer : public Graphic {
 public:
  UILineRenderer() { raycastTarget = false; }
  /// The drawing points, in the rect's local space (canvas units, relative to the pivot).
  const std::vector<Vec2>& points() const { return points_; }
  void points(std::vector<Vec2> p) { points_ = std::move(p); }
  /// Line width in canvas units.
  float thickness = 4;
  bool loop = false;
  void Populate(DrawList& list, const UIDrawContext& ctx) override;
  static void Fields(FieldList<UILineRenderer>& f);

 private:
  std::vector<Vec2> points_;
};

}  // namespace zs

ZS_ENUM_TRAITS(zs::ui_enums::TextAnchor, ZS_UI_TEXT_ANCHOR)

// ---- template bodies ----
#include "platform/content/fields.h"

template <class C>
void zs::Graphic::BaseFields(FieldList<C>& f) {
  f.add("color", &Graphic::color_).add("raycastTarget", &Graphic::raycastTarget);
}
