// Vector shapes rasterised on the CPU into textures, so placeholder art needs no image editor.
// Content declares a sprite as an object instead of a path, e.g.
//   {"shape": "roundrect", "size": [200, 120], "radius": 24, "fill": [1, 0.8, 0.2, 1],
//    "outline": [0.4, 0.2, 0, 1], "outlineWidth": 4, "label": "Play", "labelColor": [0,0,0,1],
//    "labelSize": 40, "pivot": [0.5, 0.5], "ppu": 100}
// Kinds: "circle", "ellipse", "rect", "roundrect", "polygon" (with "points": [[x,y],...] in
// pixels, origin bottom-left of the size box). Identical descriptions share one texture, drawn
// once per world (cached in the world's asset service by the description).
#pragma once

#include <string>
#include <vector>

#include "platform/render/sprite.h"

namespace zs {

class Value;

struct ShapeDesc {
  enum class Kind { Circle, Ellipse, Rect, RoundRect, Polygon };
  Kind kind = Kind::Rect;
  Vec2 size{100, 100};       ///< pixels
  float radius = 0;          ///< corner radius of RoundRect, pixels
  std::vector<Vec2> points;  ///< Polygon corners, pixels, origin bottom-left
  Color fill = Color::White();
  Color outline = Color::Clear();
  float outlineWidth = 0;  ///< pixels; 0: none
  std::string label;
  Color labelColor = Color::Black();
  float labelSize = 0;  ///< pixels; 0: fits the shape
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  /// Canonical text of the description (the cache key).
  std::string Key() const;
  /// Reads a content description; false with `error` naming the bad field.
  static bool FromValue(const Value& v, ShapeDesc& out, std::string* error);
};

struct Shapes {
  /// The texture of a shape, antialiased, RGBA8: drawn on the first request and then taken
  /// from the current world's assets (key "shape:" + Key()).
  static TexturePtr Rasterize(const ShapeDesc& d);
  /// A sprite showing the shape, with the description's pivot and pixels per unit; identical
  /// descriptions share one sprite. Its name is its key, which Sprite::Load also finds.
  static SpritePtr MakeSprite(const ShapeDesc& d);
};

}  // namespace zs
